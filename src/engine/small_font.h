// The small built-in font the canvas writes text with: 5 x 8 glyphs (the
// eighth row holds the descenders) in cells 8 pixels wide and 13 tall.
#pragma once

#include <cstdint>

namespace pakumo {

constexpr int FontAdvance = 8;     // cell width: one character to the next
constexpr int FontBoxHeight = 13;  // height of the opaque box behind a line
constexpr int FontGlyphLeft = 1;   // glyph position inside its cell
constexpr int FontGlyphTop = 3;
constexpr int FontGlyphWidth = 5;
constexpr int FontGlyphRows = 8;

// The rows of the glyph for `c`, top first; bit 4 of each row is the
// left-most column. Characters outside printable ASCII show a hollow box.
const std::uint8_t* GlyphRows(char c);

}  // namespace pakumo
