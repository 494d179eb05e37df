#include "engine/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace pakumo {
namespace {

// a and b mixed, b by `next`/256 (0 to 255), each channel rounded.
inline std::uint32_t MixDifferent(std::uint32_t a, std::uint32_t b, std::uint32_t next) {
  const std::uint32_t keep = 256 - next;
  const std::uint32_t red_blue =
      (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * next + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0xFF00u) * keep + (b & 0xFF00u) * next + 0x8000u) >> 8) & 0xFF00u;
  return red_blue | green;
}

// The same, quicker where both are one colour, as most neighbours in a
// picture of flat colours are, and as they always are where nothing is
// mixed in.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t next) {
  return a == b ? a : MixDifferent(a, b, next);
}

// Two pixels of a and two of b at once, each channel in a 16-bit lane of
// its own (red and blue, then green and the unused top byte): the same
// sums as MixDifferent's, in half the steps.
inline std::uint64_t MixTwo(std::uint64_t a, std::uint64_t b, std::uint64_t next) {
  if (a == b) return a;
  constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFu;
  constexpr std::uint64_t Half = 0x0080008000800080u;
  const std::uint64_t keep = 256 - next;
  const std::uint64_t low = (((a & Lanes) * keep + (b & Lanes) * next + Half) >> 8) & Lanes;
  const std::uint64_t high =
      (((a >> 8) & Lanes) * keep + ((b >> 8) & Lanes) * next + Half) & ~Lanes;
  return low | high;
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::Taps(int from, int to, int enlarge) {
  // Pixel i of the result samples the enlarged picture (from * enlarge
  // pixels) at its middle: pixel centres on both sides line up, and a
  // sample between two centres mixes those two pixels by nearness. In
  // 256ths of an enlarged pixel, from the middle of the first.
  const std::int64_t enlarged = static_cast<std::int64_t>(from) * enlarge;
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(to, 0)));
  for (int i = 0; i < to; ++i) {
    const std::int64_t at =
        std::max<std::int64_t>(0, (2 * i + 1) * enlarged * 256 / (2 * std::int64_t{to}) - 128);
    const std::int64_t pixel = std::min(at >> 8, enlarged - 1);
    const std::int64_t next_pixel = std::min(pixel + 1, enlarged - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.index = static_cast<int>(pixel / enlarge);
    tap.other = static_cast<int>(next_pixel / enlarge);
    // Within one of the picture's pixels, both enlarged pixels are its own.
    if (tap.other != tap.index) tap.next = static_cast<std::uint32_t>(at & 255);
  }
  return taps;
}

void SharpScaler::Prepare(int from_width, int from_height, int to_width, int to_height,
                          int enlarge) {
  enlarge = std::max(enlarge, 1);
  from_width_ = from_width;
  columns_ = Taps(from_width, to_width, enlarge);
  rows_ = Taps(from_height, to_height, enlarge);
  for (std::vector<std::uint32_t>& row : across_) row.assign(columns_.size(), 0);
}

const std::uint32_t* SharpScaler::Across(const std::uint32_t* from, int row) {
  const int slot = row & 1;
  std::uint32_t* out = across_[slot].data();
  if (row_in_[slot] == row) return out;
  row_in_[slot] = row;
  const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(row) * from_width_;
  // A row like the one above it (many are, in a picture of flat colours)
  // is scaled already, in the other slot.
  const std::size_t width = columns_.size();
  if (row > 0 && row_in_[1 - slot] == row - 1 &&
      std::memcmp(in, in - from_width_, static_cast<std::size_t>(from_width_) * sizeof *in) == 0) {
    std::memcpy(out, across_[1 - slot].data(), width * sizeof *out);
    return out;
  }
  for (std::size_t x = 0; x < width; ++x) {
    const Tap& c = columns_[x];
    out[x] = Mix(in[c.index], in[c.other], c.next);
  }
  return out;
}

void SharpScaler::Scale(const std::uint32_t* from, std::uint32_t* to, int to_pitch) {
  row_in_[0] = row_in_[1] = -1;  // a new picture
  const std::size_t width = columns_.size();
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Tap& r = rows_[y];
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(y) * to_pitch;
    const std::uint32_t* a = Across(from, r.index);
    if (r.next == 0) {
      std::memcpy(out, a, width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* b = Across(from, r.other);
    std::size_t x = 0;
    for (; x + 2 <= width; x += 2) {
      std::uint64_t two_a, two_b;
      std::memcpy(&two_a, a + x, sizeof two_a);
      std::memcpy(&two_b, b + x, sizeof two_b);
      const std::uint64_t mixed = MixTwo(two_a, two_b, r.next);
      std::memcpy(out + x, &mixed, sizeof mixed);
    }
    if (x < width) out[x] = Mix(a[x], b[x], r.next);
  }
}

}  // namespace pakumo
