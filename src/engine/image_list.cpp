#include "engine/image_list.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/wide_loops.h"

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

}  // namespace

void ImageList::Add(Picture picture) {
  for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFFu;
  items_.push_back(std::move(picture));
}

int ImageList::PatternCount(int index) const {
  return index >= 0 && index < count() ? item(index).PatternCount() : 0;
}

PAKUMO_WIDE_LOOPS
void ImageList::Draw(Surface& surface, int index, int pattern, int x, int y) const {
  if (surface.log()) surface.log()->Pic(index, pattern, x, y);
  const Picture* picture = Usable(*this, index, pattern);
  if (!picture) return;

  const int pw = picture->PatternWidth();
  const int ph = picture->PatternHeight();
  const int sx = (pattern % picture->Columns()) * pw;
  const int sy = (pattern / picture->Columns()) * ph;
  const i64 x0 = std::max<i64>(x, 0), x1 = std::min<i64>(i64{x} + pw, SurfaceWidth);
  const i64 y0 = std::max<i64>(y, 0), y1 = std::min<i64>(i64{y} + ph, SurfaceHeight);
  if (x0 >= x1 || y0 >= y1) return;

  const bool keyed = picture->key.has_value();
  const std::uint32_t key = keyed ? picture->key->packed() : 0;
  std::uint32_t* out = surface.pixels();
  for (i64 dy = y0; dy < y1; ++dy) {
    const std::uint32_t* src =
        picture->pixels.data() + (sy + (dy - y)) * i64{picture->width} + sx + (x0 - x);
    std::uint32_t* dst = out + dy * SurfaceWidth + x0;
    const i64 n = x1 - x0;
    // Every pixel of a keyed row is stored (a keyed one gets its old value
    // back) through a mask rather than a choice, so the loop vectorises for
    // every target (Clang's WebAssembly cost model refuses the choice).
    if (keyed) {
      for (i64 i = 0; i < n; ++i) {
        const std::uint32_t keep = 0u - static_cast<std::uint32_t>(src[i] == key);
        dst[i] = (dst[i] & keep) | (src[i] & ~keep);
      }
    } else {
      std::copy_n(src, n, dst);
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
