// The 400 x 440 play surface: an off-screen RGB buffer that keeps its
// contents from one tick to the next, with the canvas the transitions and the
// frame-rate text draw through.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/call_log.h"
#include "engine/colour.h"

namespace pakumo {

constexpr int SurfaceWidth = 400;
constexpr int SurfaceHeight = 440;

class Surface;

// Brush and pen keep their settings from one use to the next.
class Canvas {
 public:
  // Reserves everything the flood fill needs, so no fill allocates.
  explicit Canvas(Surface& surface);

  void SetBrush(Rgb colour) { brush_ = colour; }
  void SetPen(Rgb colour) { pen_ = colour; }
  Rgb brush() const { return brush_; }
  Rgb pen() const { return pen_; }

  // Fills the rectangle [left, right) x [top, bottom) with the brush, clipped.
  void FillRect(int left, int top, int right, int bottom);
  // The whole surface filled with the brush (recorded as a fill).
  void FillSurface();
  // One-pixel outline in the pen colour of the ellipse inscribed in the box
  // with corners (x1, y1) and (x2, y2), given in any order; the larger bounds
  // are exclusive. Consecutive outline pixels touch at least diagonally, so a
  // 4-way fill never leaks through. A box one or two pixels wide or tall is
  // drawn solid; an empty box draws nothing; coordinates beyond 2^28 pixels
  // from the origin are pulled in to that distance.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Paints with the brush every pixel 4-way reachable from (x, y) through
  // pixels that are not the border colour. A start outside the surface or on
  // the border colour paints nothing.
  void FloodFill(int x, int y, Rgb border);
  // A line of text in the small built-in font, top-left corner at (x, y), in
  // black on an opaque box of the brush colour (8 pixels a character wide,
  // 13 tall).
  void TextOut(int x, int y, std::string_view text);

 private:
  // Pixels [left, right] of row `row` were painted; row + step is next.
  struct FloodSpan {
    std::int16_t row, left, right, step;
  };

  template <bool Marked>
  void Flood(int x, int y, std::uint32_t border);

  Surface& surface_;
  Rgb brush_ = colours::White;
  Rgb pen_ = colours::Black;
  std::vector<FloodSpan> flood_stack_;    // reused between fills
  std::vector<std::uint8_t> flood_seen_;  // pixels painted by the running fill
};

// A fill is recorded at once but written only when the pixels are next
// needed, so that a fill followed by a picture covering whole rows writes
// those rows once; whoever reads or writes the pixels sees the fill done.
class Surface {
 public:
  Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void Fill(Rgb colour);
  Canvas& canvas() { return canvas_; }

  std::uint32_t* pixels() {
    Settle();
    return pixels_.data();
  }
  const std::uint32_t* pixels() const {
    Settle();
    return pixels_.data();
  }
  // The pixels, for a caller that is about to write every pixel of the rows
  // [top, bottom) (0 <= top <= bottom <= SurfaceHeight): a waiting fill is
  // written only outside them.
  std::uint32_t* PixelsToCover(int top, int bottom);
  Rgb At(int x, int y) const { return Rgb::FromPacked(pixels()[Index(x, y)]); }
  void Put(int x, int y, Rgb colour) { pixels()[Index(x, y)] = colour.packed(); }
  static bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < SurfaceWidth && y < SurfaceHeight;
  }

  // Drawing calls are written down here while a log is attached.
  void set_log(CallLog* log) { log_ = log; }
  CallLog* log() const { return log_; }

 private:
  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * SurfaceWidth + static_cast<std::size_t>(x);
  }
  void Settle() const {
    if (!fill_waiting_) return;
    FillRows(0, SurfaceHeight);
    fill_waiting_ = false;
  }
  // Writes the waiting fill's colour into rows [top, bottom).
  void FillRows(int top, int bottom) const;

  // Reading the pixels may write a waiting fill, so they change under const.
  mutable std::vector<std::uint32_t> pixels_;
  mutable bool fill_waiting_ = false;
  std::uint32_t fill_colour_ = 0;
  Canvas canvas_;
  CallLog* log_ = nullptr;
};

}  // namespace pakumo
