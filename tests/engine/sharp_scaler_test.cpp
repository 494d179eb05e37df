// Sharp scaling: small pictures at sizes worked out by hand, where every
// pixel of the result is either one of the picture's own colours or the mix
// that straddles an edge.
#include "engine/sharp_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pakumo {
namespace {

using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t K = 0x000000, W = 0xFFFFFF;
constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

struct ScaleCase {
  const char* name;
  int from_width, from_height;
  Pixels from;
  int to_width, to_height, enlarge;
  Pixels to;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name << ": " << c.from_width << "x" << c.from_height << " to " << c.to_width << "x"
      << c.to_height << ", first " << c.enlarge << " times";
}

class SharpScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SharpScaling, GivesThesePixels) {
  const ScaleCase& c = GetParam();
  SharpScaler scaler;
  scaler.Prepare(c.from_width, c.from_height, c.to_width, c.to_height, c.enlarge);
  ASSERT_EQ(scaler.to_width(), c.to_width);
  ASSERT_EQ(scaler.to_height(), c.to_height);
  Pixels to(c.to.size(), 0x123456);
  scaler.Scale(c.from.data(), to.data(), c.to_width);
  EXPECT_EQ(to, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharpScaling,
    ::testing::Values(
        // A whole multiple is nearest pixels, exactly.
        ScaleCase{"Twice", 3, 1, {K, W, Red}, 6, 1, 2, {K, K, W, W, Red, Red}},
        ScaleCase{"ThreeTimesDown", 1, 2, {Red, Blue}, 1, 6, 3, {Red, Red, Red, Blue, Blue, Blue}},
        // 1.5 times, from twice: the middle pixel of the result straddles
        // the edge, half and half; the outer ones are the picture's own.
        ScaleCase{"OneAndAHalf", 2, 1, {K, W}, 3, 1, 2, {K, 0x808080, W}},
        // 1.75 times, from twice: each pixel keeps one of its own colour,
        // and each edge one mix, by how far into the screen pixel it lies
        // (54, 128, 200 of 255).
        ScaleCase{"OneAndThreeQuarters",
                  4,
                  1,
                  {K, W, K, W},
                  7,
                  1,
                  2,
                  {K, 0x363636, W, 0x808080, K, 0xC8C8C8, W}},
        // Both ways: the edges' middles mix two colours, the centre all four.
        ScaleCase{"CornersAndCentre",
                  2,
                  2,
                  {Red, Green, Blue, W},
                  3,
                  3,
                  2,
                  {Red, 0x808000, Green, 0x800080, 0x808080, 0x80FF80, Blue, 0x8080FF, W}},
        // Smaller than the picture: plain smooth shrinking.
        ScaleCase{"Half", 4, 1, {K, W, Red, Blue}, 2, 1, 1, {0x808080, 0x800080}}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

// Rows of the result are written `pitch` pixels apart, and nothing between
// them is touched; a second picture through the same scaler is scaled anew.
TEST(SharpScaler, WritesRowsAtThePitchAndEachPictureAnew) {
  SharpScaler scaler;
  scaler.Prepare(2, 2, 3, 3, 2);
  constexpr std::uint32_t Untouched = 0x123456;
  Pixels to(3 * 5, Untouched);
  const Pixels first{K, K, K, K};
  scaler.Scale(first.data(), to.data(), 5);
  const Pixels second{W, W, W, W};
  scaler.Scale(second.data(), to.data(), 5);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(to[static_cast<std::size_t>(y * 5 + x)], x < 3 ? W : Untouched)
          << "(" << x << "," << y << ")";
    }
  }
}

// A row like the one above it is scaled once; the first row has none above
// it, whatever lies before the picture in memory (here, a row like it).
TEST(SharpScaler, ScalesRowsLikeTheOneAboveAndTheFirstRow) {
  SharpScaler scaler;
  scaler.Prepare(2, 3, 3, 3, 2);
  const Pixels memory{Red, Blue, Red, Blue, Red, Blue, K, W};
  Pixels to(9, 0x123456);
  scaler.Scale(memory.data() + 2, to.data(), 3);
  EXPECT_EQ(to, (Pixels{Red, 0x800080, Blue, Red, 0x800080, Blue, K, 0x808080, W}));
}

}  // namespace
}  // namespace pakumo
