#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/small_font.h"
#include "engine/wide_loops.h"

namespace pakumo {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr i64 PixelCount = i64{SurfaceWidth} * SurfaceHeight;
// A fill pushes at most three spans for every run of pixels it paints (the
// row beyond, and the parts of the row it came from that stick out on the
// left and on the right), plus the two it starts with; every run has a pixel.
constexpr std::size_t FloodStackCapacity = static_cast<std::size_t>(3 * PixelCount + 2);
// Pixels looked at together by the flood fill: a loop over them without a
// branch inside, which compilers turn into a few wide compares.
constexpr i64 FloodChunk = 16;
// Ellipse corners further out than this are pulled in, which keeps all the
// squared terms of the outline inside 128 bits.
constexpr i64 FarLimit = i64{1} << 28;
// Doubled half-axes below this keep every squared term of the outline, and
// their products, inside 64 bits.
constexpr i64 SmallAxis = i64{1} << 15;

u64 ISqrt(u64 n) {
  auto r = static_cast<u64>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The outline of an ellipse through pixel centres, worked out a quarter at a
// time in doubled coordinates about the box centre: column offset u and row
// offset v run over values of the parity of the doubled half-axes a and b
// (both at least 2). A pixel is on the outline where it is the nearest grid
// value to the curve: along each column where the curve is flat (slope at most
// 1), along each row where it is steep. Each column or row also draws the
// short run back to its neighbour, so consecutive pixels always touch.
// `Wide` holds the squared terms: 64 bits are enough while both half-axes are
// below 2^15 (every box on the surface), 128 bits for any box.
template <typename Wide>
class Outline {
 public:
  Outline(i64 a, i64 b) : a_(a), b_(b), pu_(a & 1), pv_(b & 1) {
    const Wide a2 = static_cast<Wide>(a) * static_cast<Wide>(a);
    const Wide b2 = static_cast<Wide>(b) * static_cast<Wide>(b);
    // The curve's slope is 1 at u = a^2 / sqrt(a^2 + b^2).
    i64 split = static_cast<i64>(ISqrt(static_cast<u64>(a2 * a2 / (a2 + b2))));
    if (((split - pu_) & 1) != 0) --split;
    flat_end_ = split;  // last column of the flat part, below pu_ if none
    join_row_ = HasFlat() ? ColumnHeight(flat_end_) : b_;
  }

  bool HasFlat() const { return flat_end_ >= pu_; }
  i64 flat_end() const { return flat_end_; }
  i64 join_row() const { return join_row_; }

  // Height of the outline in column u (0 <= u <= a).
  i64 ColumnHeight(i64 u) const { return Nearest(b_, a_, u, pv_); }
  // Reach of the outline in row v (0 <= v <= b).
  i64 RowReach(i64 v) const { return Nearest(a_, b_, v, pu_); }

  // The run [lo, hi] of rows column u draws (u in the flat part).
  void ColumnRun(i64 u, i64& lo, i64& hi) const {
    lo = ColumnHeight(u);
    hi = std::max(lo, ColumnHeight(u >= 2 ? u - 2 : 2 - u) - 2);
  }

  // The run [lo, hi] of columns row v draws (v <= join_row); empty if lo > hi.
  void RowRun(i64 v, i64& lo, i64& hi) const {
    hi = RowReach(v);
    if (v == join_row_) {
      lo = HasFlat() ? flat_end_ + 2 : hi;
      return;
    }
    i64 above = RowReach(v + 2);
    if (v + 2 == join_row_ && HasFlat()) above = std::max(above, flat_end_);
    lo = std::min(above + 2, hi);
  }

 private:
  // The grid value of parity `parity` nearest to r * sqrt(1 - t^2 / s^2),
  // a tie going outward.
  static i64 Nearest(i64 r, i64 s, i64 t, i64 parity) {
    const Wide r2 = static_cast<Wide>(r) * static_cast<Wide>(r);
    const Wide s2 = static_cast<Wide>(s) * static_cast<Wide>(s);
    const Wide t2 = static_cast<Wide>(t) * static_cast<Wide>(t);
    const Wide rest = t2 >= s2 ? 0 : r2 * (s2 - t2) / s2;
    i64 m = static_cast<i64>(ISqrt(static_cast<u64>(rest))) + 1;  // smallest above the curve
    if (((m - parity) & 1) == 0) ++m;
    return m - 1;
  }

  i64 a_, b_, pu_, pv_;
  i64 flat_end_ = 0;
  i64 join_row_ = 0;
};

// Paints an outline into the part of the surface a box covers: runs of
// pixels mirrored about the box's centre, in doubled coordinates where pixel
// (x, y) sits at u = 2x - cx, v = 2y - cy.
struct OutlinePainter {
  std::uint32_t* pixels;
  std::uint32_t colour;
  i64 col_from, col_to, row_from, row_to;  // the visible part, ends exclusive
  i64 cx, cy;

  void Put(i64 x, i64 y) const { pixels[y * SurfaceWidth + x] = colour; }

  void FillVisible() const {
    for (i64 y = row_from; y < row_to; ++y)
      for (i64 x = col_from; x < col_to; ++x) Put(x, y);
  }
  // A run of offsets [lo, hi] drawn above and below the centre, clipped.
  void VerticalRun(i64 x, i64 lo, i64 hi) const {
    for (i64 y = std::max((cy + lo) / 2, row_from); y <= std::min((cy + hi) / 2, row_to - 1); ++y)
      Put(x, y);
    for (i64 y = std::max((cy - hi) / 2, row_from); y <= std::min((cy - lo) / 2, row_to - 1); ++y)
      Put(x, y);
  }
  // A run of offsets [lo, hi] drawn right and left of the centre, clipped.
  void HorizontalRun(i64 y, i64 lo, i64 hi) const {
    for (i64 x = std::max((cx + lo) / 2, col_from); x <= std::min((cx + hi) / 2, col_to - 1); ++x)
      Put(x, y);
    for (i64 x = std::max((cx - hi) / 2, col_from); x <= std::min((cx - lo) / 2, col_to - 1); ++x)
      Put(x, y);
  }
  // The flat top and bottom, column by column.
  template <typename AnyOutline>
  void Flats(const AnyOutline& outline) const {
    for (i64 x = col_from; x < col_to; ++x) {
      const i64 u = 2 * x > cx ? 2 * x - cx : cx - 2 * x;
      if (u > outline.flat_end()) continue;
      i64 lo = 0, hi = 0;
      outline.ColumnRun(u, lo, hi);
      if (hi != lo) {
        VerticalRun(x, lo, hi);
        continue;
      }
      const i64 y_top = (cy - lo) / 2, y_bottom = (cy + lo) / 2;
      if (y_top >= row_from && y_top < row_to) Put(x, y_top);
      if (y_bottom >= row_from && y_bottom < row_to) Put(x, y_bottom);
    }
  }
  // The steep sides, row by row.
  template <typename AnyOutline>
  void Sides(const AnyOutline& outline) const {
    for (i64 y = row_from; y < row_to; ++y) {
      const i64 v = 2 * y > cy ? 2 * y - cy : cy - 2 * y;
      if (v > outline.join_row()) continue;
      i64 lo = 0, hi = 0;
      outline.RowRun(v, lo, hi);
      if (lo <= hi) HorizontalRun(y, lo, hi);
    }
  }
};

// The pixels a flood fill works on: open ones are painted and so closed.
// The chunk loops have no branch inside and are kept rolled, so that GCC and
// Clang both turn them into a few wide compares.
template <bool Marked>
struct FloodPixels {
  std::uint32_t* pixels;
  std::uint8_t* seen;  // with Marked: pixels painted by this fill
  std::uint32_t border;
  std::uint32_t colour;

  // With the brush in the border colour a painted pixel stops the fill by
  // itself; otherwise painted pixels are marked.
  bool Open(i64 i) const {
    if (pixels[i] == border) return false;
    if constexpr (Marked) return seen[i] == 0;
    return true;
  }
  void Paint(i64 i) const {
    pixels[i] = colour;
    if constexpr (Marked) seen[i] = 1;
  }
  bool ChunkOpen(i64 i) const {
    std::uint32_t closed = 0;
#pragma GCC unroll 1
    for (i64 k = 0; k < FloodChunk; ++k)
      closed |= -static_cast<std::uint32_t>(pixels[i + k] == border);
    if constexpr (Marked)
      for (i64 k = 0; k < FloodChunk; ++k) closed |= seen[i + k];
    return closed == 0;
  }
  bool ChunkClosed(i64 i) const {
    std::uint32_t open = 0;
#pragma GCC unroll 1
    for (i64 k = 0; k < FloodChunk; ++k) {
      std::uint32_t o = -static_cast<std::uint32_t>(pixels[i + k] != border);
      if constexpr (Marked) o &= -static_cast<std::uint32_t>(seen[i + k] == 0);
      open |= o;
    }
    return open == 0;
  }
  void PaintChunk(i64 i) const {
    for (i64 k = 0; k < FloodChunk; ++k) pixels[i + k] = colour;
    if constexpr (Marked)
      for (i64 k = 0; k < FloodChunk; ++k) seen[i + k] = 1;
  }
  // Paints columns c, c + 1, ... of the row starting at `base` while they
  // are open; gives the first column not painted.
  i64 PaintRight(i64 base, i64 c) const {
    while (c + FloodChunk <= SurfaceWidth && ChunkOpen(base + c)) {
      PaintChunk(base + c);
      c += FloodChunk;
    }
    while (c < SurfaceWidth && Open(base + c)) Paint(base + c++);
    return c;
  }
  // Paints columns c, c - 1, ... while they are open; gives the last column
  // not painted (-1 past the left edge).
  i64 PaintLeft(i64 base, i64 c) const {
    while (c + 1 >= FloodChunk && ChunkOpen(base + c + 1 - FloodChunk)) {
      PaintChunk(base + c + 1 - FloodChunk);
      c -= FloodChunk;
    }
    while (c >= 0 && Open(base + c)) Paint(base + c--);
    return c;
  }
  // The first open column in [c, last], or last + 1.
  i64 SkipClosed(i64 base, i64 c, i64 last) const {
    while (c + FloodChunk - 1 <= last && ChunkClosed(base + c)) c += FloodChunk;
    while (c <= last && !Open(base + c)) ++c;
    return c;
  }
};

}  // namespace

Canvas::Canvas(Surface& surface) : surface_(surface) {
  flood_stack_.reserve(FloodStackCapacity);
  flood_seen_.assign(static_cast<std::size_t>(PixelCount), 0);
}

Surface::Surface() : pixels_(SurfaceWidth * SurfaceHeight, 0), canvas_(*this) {}

void Surface::Fill(Rgb colour) {
  if (log_) log_->Fill(colour);
  fill_colour_ = colour.packed();
  fill_waiting_ = true;
}

std::uint32_t* Surface::PixelsToCover(int top, int bottom) {
  if (fill_waiting_) {
    FillRows(0, top);
    FillRows(bottom, SurfaceHeight);
    fill_waiting_ = false;
  }
  return pixels_.data();
}

PAKUMO_WIDE_LOOPS
void Surface::FillRows(int top, int bottom) const {
  std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(top) * SurfaceWidth,
            pixels_.begin() + static_cast<std::ptrdiff_t>(bottom) * SurfaceWidth, fill_colour_);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0);
  const int x1 = std::min(right, SurfaceWidth);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, SurfaceHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t colour = brush_.packed();
  std::uint32_t* pixels = surface_.pixels();
  for (int y = y0; y < y1; ++y) {
    std::fill(pixels + y * SurfaceWidth + x0, pixels + y * SurfaceWidth + x1, colour);
  }
}

void Canvas::FillSurface() { surface_.Fill(brush_); }

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (CallLog* log = surface_.log()) log->Ellipse(x1, y1, x2, y2, pen_);

  auto pull_in = [](int c) { return std::clamp<i64>(c, -FarLimit, FarLimit); };
  const i64 left = std::min(pull_in(x1), pull_in(x2));
  const i64 right = std::max(pull_in(x1), pull_in(x2));
  const i64 top = std::min(pull_in(y1), pull_in(y2));
  const i64 bottom = std::max(pull_in(y1), pull_in(y2));
  if (left == right || top == bottom) return;

  const OutlinePainter painter{surface_.pixels(),      pen_.packed(),
                               std::max<i64>(left, 0), std::min<i64>(right, SurfaceWidth),
                               std::max<i64>(top, 0),  std::min<i64>(bottom, SurfaceHeight),
                               left + right - 1,       top + bottom - 1};
  if (painter.col_from >= painter.col_to || painter.row_from >= painter.row_to) return;
  if (right - left <= 2 || bottom - top <= 2) {  // nothing inside: the box itself
    painter.FillVisible();
    return;
  }
  auto paint = [&painter](const auto& outline) {
    if (outline.HasFlat()) painter.Flats(outline);
    painter.Sides(outline);
  };
  const i64 a = right - left - 1, b = bottom - top - 1;
  if (a < SmallAxis && b < SmallAxis) {
    paint(Outline<u64>(a, b));
  } else {
    paint(Outline<u128>(a, b));
  }
}

// A scanline fill: each span taken from the stack is a run of row `row` that
// was painted; the row beyond it (row + step) is explored under that run,
// each open stretch there is painted out to its ends, and whatever sticks out
// past the run on either side is explored back in the row it came from. A
// pixel is looked at about once from each side, a chunk at a time.
template <bool Marked>
void Canvas::Flood(int x, int y, std::uint32_t border) {
  const FloodPixels<Marked> f{surface_.pixels(), flood_seen_.data(), border, brush_.packed()};
  auto push = [&](i64 row, i64 left, i64 right, int step) {
    if (row + step < 0 || row + step >= SurfaceHeight) return;
    flood_stack_.push_back(
        FloodSpan{static_cast<std::int16_t>(row), static_cast<std::int16_t>(left),
                  static_cast<std::int16_t>(right), static_cast<std::int16_t>(step)});
  };

  if (!f.Open(i64{y} * SurfaceWidth + x)) return;
  flood_stack_.clear();
  push(y, x, x, 1);
  push(y + 1, x, x, -1);  // taken first: the start's own row
  while (!flood_stack_.empty()) {
    const FloodSpan span = flood_stack_.back();
    flood_stack_.pop_back();
    const int step = span.step;
    const i64 row = span.row + step;
    const i64 base = row * SurfaceWidth;
    const i64 x1 = span.left, x2 = span.right;

    i64 c = f.PaintLeft(base, x1);
    i64 left = c + 1;
    bool painting = c < x1;
    if (painting) {
      if (left < x1) push(row, left, x1 - 1, -step);
      c = x1 + 1;
    } else {
      c = x1;
    }
    while (true) {
      if (painting) {
        c = f.PaintRight(base, c);
        push(row, left, c - 1, step);
        if (c > x2 + 1) push(row, x2 + 1, c - 1, -step);
      }
      c = f.SkipClosed(base, c + 1, x2);
      if (c > x2) break;
      left = c;
      painting = true;
    }
  }
}

void Canvas::FloodFill(int x, int y, Rgb border) {
  if (CallLog* log = surface_.log()) log->Flood(x, y, brush_);
  if (!Surface::Inside(x, y)) return;
  const std::uint32_t border_colour = border.packed();
  if (brush_ == border) {
    Flood<false>(x, y, border_colour);
  } else {
    std::fill(flood_seen_.begin(), flood_seen_.end(), std::uint8_t{0});
    Flood<true>(x, y, border_colour);
  }
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (CallLog* log = surface_.log()) log->Text(x, y, text);
  const i64 width = static_cast<i64>(text.size()) * FontAdvance;
  const i64 box_left = x;
  const i64 box_top = y;
  const i64 x0 = std::max<i64>(box_left, 0);
  const i64 x1 = std::min<i64>(box_left + width, SurfaceWidth);
  const i64 y0 = std::max<i64>(box_top, 0);
  const i64 y1 = std::min<i64>(box_top + FontBoxHeight, SurfaceHeight);
  if (x0 >= x1 || y0 >= y1) return;

  std::uint32_t* pixels = surface_.pixels();
  const std::uint32_t box = brush_.packed();
  const std::uint32_t ink = colours::Black.packed();
  for (i64 py = y0; py < y1; ++py) {
    const i64 glyph_row = py - box_top - FontGlyphTop;
    const bool has_ink = glyph_row >= 0 && glyph_row < FontGlyphRows;
    for (i64 px = x0; px < x1; ++px) {
      std::uint32_t c = box;
      if (has_ink) {
        const i64 offset = px - box_left;
        const i64 column = offset % FontAdvance - FontGlyphLeft;
        if (column >= 0 && column < FontGlyphWidth) {
          const std::uint8_t bits =
              GlyphRows(text[static_cast<std::size_t>(offset / FontAdvance)])[glyph_row];
          if ((bits >> (FontGlyphWidth - 1 - column)) & 1) c = ink;
        }
      }
      pixels[py * SurfaceWidth + px] = c;
    }
  }
}

}  // namespace pakumo
