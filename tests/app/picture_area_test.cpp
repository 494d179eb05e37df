// Where the picture goes on screens and windows of common sizes, filling
// them or at whole multiples: worked out by hand for each.
#include "app/picture_area.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pakumo {

void PrintTo(const PictureArea& a, std::ostream* os) {
  *os << a.width << "x" << a.height << " at " << a.x << "," << a.y
      << (a.smooth ? ", smooth from " + std::to_string(a.enlarge) + "x" : ", nearest");
}

namespace {

struct AreaCase {
  const char* name;
  Scaling scaling;
  int width;
  int height;
  PictureArea area;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << c.name << ": " << (c.scaling == Scaling::Fill ? "fill " : "whole ") << c.width << "x"
      << c.height;
}

class PictureOnAScreenOrWindow : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PictureOnAScreenOrWindow, GoesHere) {
  const AreaCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.scaling, c.width, c.height), c.area);
}

// A smooth area is made from `enlarge` times the picture.
PictureArea Smooth(int x, int y, int width, int height, int enlarge) {
  return {x, y, width, height, true, enlarge};
}
PictureArea Nearest(int x, int y, int width, int height) { return {x, y, width, height, false, 1}; }

INSTANTIATE_TEST_SUITE_P(
    Table, PictureOnAScreenOrWindow,
    ::testing::Values(
        // 800 / 440 = 1.82 times: 727.3 wide, from twice the picture.
        AreaCase{"Laptop1280x800", Scaling::Fill, 1280, 800, Smooth(276, 0, 727, 800, 2)},
        AreaCase{"Laptop1280x800Whole", Scaling::Whole, 1280, 800, Nearest(440, 180, 400, 440)},
        AreaCase{"Laptop1366x768", Scaling::Fill, 1366, 768, Smooth(334, 0, 698, 768, 2)},
        // 1080 / 440 = 2.45 times: 981.8 wide.
        AreaCase{"FullHd", Scaling::Fill, 1920, 1080, Smooth(469, 0, 982, 1080, 3)},
        AreaCase{"FullHdWhole", Scaling::Whole, 1920, 1080, Nearest(560, 100, 800, 880)},
        // 2160 / 440 = 4.91 times: 1963.6 wide.
        AreaCase{"Uhd", Scaling::Fill, 3840, 2160, Smooth(938, 0, 1964, 2160, 5)},
        AreaCase{"UhdWhole", Scaling::Whole, 3840, 2160, Nearest(1120, 200, 1600, 1760)},
        // A portrait screen: the width limits, 1080 / 400 = 2.7 times.
        AreaCase{"Portrait", Scaling::Fill, 1080, 1920, Smooth(0, 366, 1080, 1188, 3)},
        // A window a little taller than the picture's shape: 900 / 400 = 2.25.
        AreaCase{"TallWindow", Scaling::Fill, 900, 1000, Smooth(0, 5, 900, 990, 3)},
        AreaCase{"TallWindowWhole", Scaling::Whole, 900, 1000, Nearest(50, 60, 800, 880)},
        // Whole multiples that fill are shown exactly, either way.
        AreaCase{"WindowAtScale1", Scaling::Fill, 400, 440, Nearest(0, 0, 400, 440)},
        AreaCase{"WindowAtScale2", Scaling::Fill, 800, 880, Nearest(0, 0, 800, 880)},
        AreaCase{"TwiceAndWider", Scaling::Fill, 1280, 880, Nearest(240, 0, 800, 880)},
        AreaCase{"TwiceAndTaller", Scaling::Fill, 800, 1024, Nearest(0, 72, 800, 880)},
        // A pixel short of twice: no longer a whole multiple.
        AreaCase{"JustUnderTwice", Scaling::Fill, 800, 879, Smooth(0, 0, 799, 879, 2)},
        // Too small for the picture once: shrunk to fit, smoothly only when filling.
        AreaCase{"Small", Scaling::Fill, 320, 240, Smooth(51, 0, 218, 240, 1)},
        AreaCase{"SmallWhole", Scaling::Whole, 320, 240, Nearest(51, 0, 218, 240)},
        AreaCase{"NarrowWhole", Scaling::Whole, 300, 1000, Nearest(0, 335, 300, 330)},
        AreaCase{"NoSizeYet", Scaling::Fill, 0, 0, Nearest(0, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<AreaCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pakumo
