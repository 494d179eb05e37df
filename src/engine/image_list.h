// Pictures cut into patterns, drawn onto the surface with a key colour.
//
// A keyed picture is read once when it is added: each pattern becomes the
// runs of pixels that are not the key colour, and a draw copies those runs
// and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/colour.h"
#include "engine/surface.h"

namespace pakumo {

struct Picture {
  int width = 0;
  int height = 0;
  int pattern_width = 0;              // 0: the whole picture's width
  int pattern_height = 0;             // 0: the whole picture's height
  std::optional<Rgb> key;             // pixels of exactly this colour are not drawn
  std::vector<std::uint32_t> pixels;  // width * height, 0x00RRGGBB, row by row

  int PatternWidth() const { return pattern_width > 0 ? pattern_width : width; }
  int PatternHeight() const { return pattern_height > 0 ? pattern_height : height; }
  int Columns() const { return PatternWidth() > 0 ? width / PatternWidth() : 0; }
  int Rows() const { return PatternHeight() > 0 ? height / PatternHeight() : 0; }
  int PatternCount() const { return Columns() * Rows(); }
};

class ImageList {
 public:
  // The pixels' top bytes are cleared here, once, so that drawing can copy,
  // and a keyed picture's runs are found.
  void Add(Picture picture);
  int count() const { return static_cast<int>(items_.size()); }
  const Picture& item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  int PatternCount(int index) const;

  // Pattern `pattern` of item `index` with its top-left corner at (x, y), key
  // colour skipped, clipped to the surface. A pattern (or item) out of range
  // draws nothing, but is still recorded.
  void Draw(Surface& surface, int index, int pattern, int x, int y) const;

  // The pattern scaled to w x h (nearest pixel; at its own size an exact
  // copy), each destination row r shifted right by the nearest integer to
  // amplitude * sin(2 pi k / 256), halves rounded away from zero, with
  // k = floor((phase * 65536 + r * floor(16777216 / wavelength)) / 65536) mod 256
  // in 64 bits; wavelength 0 keeps every row at the phase. Rows above the
  // surface still count, key colour skipped, clipped; a pattern (or item) out
  // of range draws nothing, but is still recorded.
  void DrawWave(Surface& surface, int index, int pattern, int x, int y, int w, int h, int amplitude,
                int wavelength, int phase) const;

  // The shift DrawWave gives row r.
  static int WaveShift(int row, int amplitude, int wavelength, int phase);

 private:
  // `length` pixels of a pattern from (column, row), rightwards along the
  // row or downwards along the column: none of them is the key colour, and
  // the pixels either end are (or lie outside the pattern).
  struct Run {
    std::int32_t row;
    std::int32_t column;
    std::int32_t length;
  };

  // What drawing an item needs, worked out when it is added.
  struct Layout {
    int patterns = 0;                   // 0 when there is nothing to draw
    std::vector<std::int64_t> origins;  // each pattern's top-left pixel in `pixels`
    // A keyed item's runs, pattern after pattern: those of pattern p are
    // [first_run[p], first_run[p + 1]). A pattern's runs go along its rows,
    // or down its columns where that makes far fewer runs (a pattern one
    // pixel wide, say).
    std::vector<Run> runs;
    std::vector<std::uint32_t> first_run;
    std::vector<std::uint8_t> down;
  };

  static Layout MakeLayout(const Picture& picture);

  std::vector<Picture> items_;
  std::vector<Layout> layouts_;
};

}  // namespace pakumo
