#include "engine/image_list.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

namespace pakumo {
namespace {

using i64 = std::int64_t;

// One turn of the sine in 256 steps.
const std::array<double, 256> SineTable = [] {
  std::array<double, 256> table{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k] = std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 256.0);
  }
  return table;
}();

// The item and pattern to draw, or nullptr when there is nothing to draw
// (item or pattern out of range, or a picture whose pixels are missing).
const Picture* Usable(const ImageList& list, int index, int pattern) {
  if (index < 0 || index >= list.count()) return nullptr;
  const Picture& picture = list.item(index);
  if (pattern < 0 || pattern >= picture.PatternCount()) return nullptr;
  if (picture.pixels.size() <
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    return nullptr;
  return &picture;
}

// What starting a run costs, in pixels copied down a column.
constexpr std::size_t RunCost = 4;

// Copies n pixels of a row. Most runs of the game's pictures are a few
// pixels long, where a call to memcpy costs more than the copy.
inline void CopyRun(std::uint32_t* dst, const std::uint32_t* src, i64 n) {
  if (n <= 4) {
    for (i64 i = 0; i < n; ++i) dst[i] = src[i];
  } else {
    std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
  }
}

// Copies n pixels of a column of a picture `width` pixels wide.
inline void CopyColumn(std::uint32_t* dst, const std::uint32_t* src, i64 n, i64 width) {
  for (i64 i = 0; i < n; ++i) dst[i * SurfaceWidth] = src[i * width];
}

}  // namespace

void ImageList::Add(Picture picture) {
  for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFFu;
  layouts_.push_back(MakeLayout(picture));
  items_.push_back(std::move(picture));
}

ImageList::Layout ImageList::MakeLayout(const Picture& picture) {
  Layout layout;
  if (picture.pixels.size() <
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    return layout;
  layout.patterns = picture.PatternCount();
  const int pw = picture.PatternWidth();
  const int ph = picture.PatternHeight();
  for (int p = 0; p < layout.patterns; ++p) {
    const i64 sx = i64{p % picture.Columns()} * pw;
    const i64 sy = i64{p / picture.Columns()} * ph;
    layout.origins.push_back(sy * picture.width + sx);
  }
  if (!picture.key) return layout;

  const std::uint32_t key = picture.key->packed();
  // The runs of pixels other than the key among `count` pixels from `from`,
  // `step` apart, which sit at (column, row) + i * (d_column, d_row).
  auto find_runs = [key](const std::uint32_t* from, i64 step, int count, int column, int row,
                         int d_column, int d_row, std::vector<Run>& runs) {
    int i = 0;
    while (i < count) {
      while (i < count && from[i * step] == key) ++i;
      const int start = i;
      while (i < count && from[i * step] != key) ++i;
      if (i > start) runs.push_back(Run{row + start * d_row, column + start * d_column, i - start});
    }
  };
  std::vector<Run> along, down;
  for (int p = 0; p < layout.patterns; ++p) {
    const std::uint32_t* origin =
        picture.pixels.data() + layout.origins[static_cast<std::size_t>(p)];
    along.clear();
    down.clear();
    for (int r = 0; r < ph; ++r)
      find_runs(origin + i64{r} * picture.width, 1, pw, 0, r, 1, 0, along);
    for (int c = 0; c < pw; ++c) find_runs(origin + c, picture.width, ph, c, 0, 0, 1, down);
    // Starting a run costs about as much as copying four pixels down a
    // column one by one (which is slower than along a row), so columns win
    // only for narrow patterns such as the stamina bar's.
    std::size_t opaque = 0;
    for (const Run& run : along) opaque += static_cast<std::size_t>(run.length);
    const bool columns = RunCost * down.size() + opaque < RunCost * along.size();
    layout.first_run.push_back(static_cast<std::uint32_t>(layout.runs.size()));
    layout.down.push_back(columns ? 1 : 0);
    const std::vector<Run>& chosen = columns ? down : along;
    layout.runs.insert(layout.runs.end(), chosen.begin(), chosen.end());
  }
  layout.first_run.push_back(static_cast<std::uint32_t>(layout.runs.size()));
  return layout;
}

int ImageList::PatternCount(int index) const {
  return index >= 0 && index < count() ? item(index).PatternCount() : 0;
}

void ImageList::Draw(Surface& surface, int index, int pattern, int x, int y) const {
  if (surface.log()) surface.log()->Pic(index, pattern, x, y);
  if (index < 0 || index >= count()) return;
  const Layout& layout = layouts_[static_cast<std::size_t>(index)];
  if (pattern < 0 || pattern >= layout.patterns) return;
  const Picture& picture = items_[static_cast<std::size_t>(index)];

  const i64 pw = picture.PatternWidth();
  const i64 ph = picture.PatternHeight();
  const i64 x0 = std::max<i64>(x, 0), x1 = std::min<i64>(x + pw, SurfaceWidth);
  const i64 y0 = std::max<i64>(y, 0), y1 = std::min<i64>(y + ph, SurfaceHeight);
  if (x0 >= x1 || y0 >= y1) return;

  const std::uint32_t* src =
      picture.pixels.data() + layout.origins[static_cast<std::size_t>(pattern)];
  const i64 width = picture.width;

  if (!picture.key) {
    // Whole rows of the surface about to be covered need no earlier fill.
    const bool whole_rows = x0 == 0 && x1 == SurfaceWidth;
    std::uint32_t* out = whole_rows
                             ? surface.PixelsToCover(static_cast<int>(y0), static_cast<int>(y1))
                             : surface.pixels();
    const std::uint32_t* from = src + (y0 - y) * width + (x0 - x);
    std::uint32_t* to = out + y0 * SurfaceWidth + x0;
    if (whole_rows && width == SurfaceWidth) {  // one block
      std::memcpy(to, from,
                  static_cast<std::size_t>((y1 - y0) * SurfaceWidth) * sizeof(std::uint32_t));
      return;
    }
    for (i64 dy = y0; dy < y1; ++dy, from += width, to += SurfaceWidth)
      std::memcpy(to, from, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
    return;
  }

  std::uint32_t* out = surface.pixels();
  const auto p = static_cast<std::size_t>(pattern);
  const Run* const runs = layout.runs.data() + layout.first_run[p];
  const Run* const runs_end = layout.runs.data() + layout.first_run[p + 1];
  const bool down = layout.down[p] != 0;
  if (x0 == x && x1 == x + pw && y0 == y && y1 == y + ph) {  // all of it shows
    std::uint32_t* to = out + y * i64{SurfaceWidth} + x;
    for (const Run* run = runs; run != runs_end; ++run) {
      const i64 at = i64{run->row} * SurfaceWidth + run->column;
      const i64 from = i64{run->row} * width + run->column;
      if (down) {
        CopyColumn(to + at, src + from, run->length, width);
      } else {
        CopyRun(to + at, src + from, run->length);
      }
    }
    return;
  }
  // Clipped: each run cut to the visible rows and columns of the pattern.
  const i64 r0 = y0 - y, r1 = y1 - y, c0 = x0 - x, c1 = x1 - x;
  for (const Run* run = runs; run != runs_end; ++run) {
    i64 row = run->row, column = run->column, n = 0;
    if (down) {
      if (column < c0 || column >= c1) continue;
      row = std::max(row, r0);
      n = std::min<i64>(i64{run->row} + run->length, r1) - row;
    } else {
      if (row < r0 || row >= r1) continue;
      column = std::max(column, c0);
      n = std::min<i64>(i64{run->column} + run->length, c1) - column;
    }
    if (n <= 0) continue;
    std::uint32_t* to = out + (y + row) * SurfaceWidth + (x + column);
    const std::uint32_t* from = src + row * width + column;
    if (down) {
      CopyColumn(to, from, n, width);
    } else {
      CopyRun(to, from, n);
    }
  }
}

int ImageList::WaveShift(int row, int amplitude, int wavelength, int phase) {
  i64 step = 0;  // growth of the 16.16 phase per row: floor(2^24 / wavelength)
  if (wavelength != 0) {
    step = (i64{1} << 24) / wavelength;
    if ((i64{1} << 24) % wavelength != 0 && wavelength < 0) --step;
  }
  const i64 fixed = i64{phase} * 65536 + i64{row} * step;
  const auto k = static_cast<std::size_t>((fixed >> 16) & 255);  // floor, then mod 256
  // std::lround takes halves away from zero.
  const long shift = std::lround(static_cast<double>(amplitude) * SineTable[k]);
  return static_cast<int>(std::clamp<long>(shift, INT_MIN, INT_MAX));
}

void ImageList::DrawWave(Surface& surface, int index, int pattern, int x, int y, int w, int h,
                         int amplitude, int wavelength, int phase) const {
  if (surface.log()) surface.log()->Wave(index, pattern, x, y, w, h, amplitude, wavelength, phase);
  const Picture* picture = Usable(*this, index, pattern);
  if (!picture || w <= 0 || h <= 0) return;

  const i64 pw = picture->PatternWidth();
  const i64 ph = picture->PatternHeight();
  const i64 sx = (pattern % picture->Columns()) * pw;
  const i64 sy = (pattern / picture->Columns()) * ph;
  const bool keyed = picture->key.has_value();
  const std::uint32_t key = keyed ? picture->key->packed() : 0;
  std::uint32_t* out = surface.pixels();

  // Rows above the surface are skipped, but each row's phase comes from its
  // own number, so they still count.
  const i64 r_from = std::max<i64>(0, -i64{y});
  const i64 r_to = std::min<i64>(h, i64{SurfaceHeight} - y);
  for (i64 r = r_from; r < r_to; ++r) {
    const i64 dy = y + r;
    const i64 src_row = sy + (2 * r + 1) * ph / (2 * i64{h});  // nearest source row
    const i64 left = i64{x} + WaveShift(static_cast<int>(r), amplitude, wavelength, phase);
    const i64 c_from = std::max<i64>(0, -left);
    const i64 c_to = std::min<i64>(w, i64{SurfaceWidth} - left);
    const std::uint32_t* src = picture->pixels.data() + src_row * picture->width + sx;
    std::uint32_t* row_out = out + dy * SurfaceWidth;
    for (i64 c = c_from; c < c_to; ++c) {
      const std::uint32_t p = src[(2 * c + 1) * pw / (2 * i64{w})];
      if (!keyed || p != key) row_out[left + c] = p;
    }
  }
}

}  // namespace pakumo
