// Pictures cut into patterns, drawn onto the surface with a key colour.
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
  // The pixels' top bytes are cleared here, once, so that drawing can copy.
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
  std::vector<Picture> items_;
};

}  // namespace pakumo
