// A picture of 32-bit pixels (0x00RRGGBB) shown at another size, sharp and
// smooth ("sharp bilinear"): as if first enlarged a whole number of times
// with nearest pixels, then brought to the size wanted smoothly, each pixel
// of the result the mean of the two (or four) nearest pixels of the
// enlarged picture, weighted by nearness. A picture's pixel stays one square
// of even size whose edges are at most one pixel of the result soft.
//
// What a graphics card does in two passes (a render target, then a linear
// filter), done by the processor in one: each row of the picture is scaled
// across once, and each row of the result is one such row or a mix of two.
//
//   SharpScaler scaler;
//   scaler.Prepare(400, 440, 727, 800, 2);   // once for each size
//   scaler.Scale(pixels, out, out_pitch);    // each frame
#pragma once

#include <cstdint>
#include <vector>

namespace pakumo {

class SharpScaler {
 public:
  // For a picture of `from_width` x `from_height` shown at `to_width` x
  // `to_height`, first enlarged `enlarge` times (at least 1) with nearest
  // pixels. The enlarged picture must be at least as large as the result:
  // the smooth step only ever makes it smaller.
  void Prepare(int from_width, int from_height, int to_width, int to_height, int enlarge);
  // Writes the picture `from` (rows of from_width pixels) into `to`, rows of
  // `to_pitch` pixels. Allocates nothing.
  void Scale(const std::uint32_t* from, std::uint32_t* to, int to_pitch);

  int to_width() const { return static_cast<int>(columns_.size()); }
  int to_height() const { return static_cast<int>(rows_.size()); }

 private:
  // Where one pixel of the result takes its colour from, along one side:
  // the picture's pixel `index`, mixed with pixel `other` by `next`/256;
  // `other` is `index` itself where nothing is mixed in.
  struct Tap {
    int index = 0;
    int other = 0;
    std::uint32_t next = 0;
  };
  static std::vector<Tap> Taps(int from, int to, int enlarge);
  // Row `row` of the picture scaled across, kept while the rows of the
  // result need it: in one of two slots, as a row of the result mixes at
  // most two neighbouring rows.
  const std::uint32_t* Across(const std::uint32_t* from, int row);

  int from_width_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> across_[2];
  int row_in_[2] = {-1, -1};
};

}  // namespace pakumo
