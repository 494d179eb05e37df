// Drawing patterns: cutting, key colour, clipping, patterns out of range, and
// the wave-distorted draw.
#include "engine/image_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/call_log.h"

namespace pakumo {
namespace {

constexpr std::uint32_t Backdrop = 0x123456;

// Every pixel holds its own position in the picture, so a drawn pixel tells
// where it came from: 0x01XXYY (x and y below 256).
Picture Numbered(int width, int height, int pattern_width, int pattern_height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pattern_width = pattern_width;
  p.pattern_height = pattern_height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.pixels.push_back(0x010000u | static_cast<std::uint32_t>(x) << 8 |
                         static_cast<std::uint32_t>(y));
  return p;
}

std::uint32_t Source(int x, int y) {
  return 0x010000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.Add(Numbered(160, 80, 40, 40));   // 0: eight 40 x 40 patterns, four a row
    Picture keyed = Numbered(6, 4, 0, 0);  // 1: one pattern, white pixels see-through
    keyed.key = colours::White;
    keyed.pixels[1] = keyed.pixels[8] = keyed.pixels[23] = colours::White.packed();
    list.Add(keyed);
    Picture open = keyed;  // 2: the same without a key
    open.key.reset();
    list.Add(open);
    list.Add(Numbered(200, 20, 20, 20));  // 3: ten patterns in one row
    surface->Fill(Rgb::FromPacked(Backdrop));
  }

  std::vector<std::uint32_t> Pixels() const {
    return {surface->pixels(), surface->pixels() + SurfaceWidth * SurfaceHeight};
  }

  // The surface as drawing pattern `pattern` of item 0 at (x, y) should leave it.
  std::vector<std::uint32_t> Expected(int pattern, int x, int y) const {
    std::vector<std::uint32_t> out(SurfaceWidth * SurfaceHeight, Backdrop);
    const int sx = pattern % 4 * 40, sy = pattern / 4 * 40;
    for (int dy = 0; dy < 40; ++dy)
      for (int dx = 0; dx < 40; ++dx) {
        const long long px = static_cast<long long>(x) + dx, py = static_cast<long long>(y) + dy;
        if (px >= 0 && px < SurfaceWidth && py >= 0 && py < SurfaceHeight)
          out[py * SurfaceWidth + px] = Source(sx + dx, sy + dy);
      }
    return out;
  }

  ImageList list;
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
};

TEST_F(ImageListTest, PatternsAreCutRowByRow) {
  EXPECT_EQ(list.PatternCount(0), 8);
  EXPECT_EQ(list.PatternCount(1), 1);
  EXPECT_EQ(list.PatternCount(3), 10);
  EXPECT_EQ(list.PatternCount(-1), 0);
  EXPECT_EQ(list.PatternCount(4), 0);
  struct Case {
    int pattern, sx, sy;
  };
  // 3 is the right-most of the top row, 4 the left-most of the second.
  for (const Case c :
       {Case{0, 0, 0}, Case{1, 40, 0}, Case{3, 120, 0}, Case{4, 0, 40}, Case{7, 120, 40}}) {
    surface->Fill(Rgb::FromPacked(Backdrop));
    list.Draw(*surface, 0, c.pattern, 100, 200);
    EXPECT_EQ(surface->pixels()[200 * SurfaceWidth + 100], Source(c.sx, c.sy)) << c.pattern;
    EXPECT_EQ(Pixels(), Expected(c.pattern, 100, 200)) << c.pattern;
  }
}

TEST_F(ImageListTest, KeyColourLeavesTheSurfaceBeneath) {
  list.Draw(*surface, 1, 0, 10, 20);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const int i = y * 6 + x;
      const bool see_through = i == 1 || i == 8 || i == 23;
      EXPECT_EQ(surface->pixels()[(20 + y) * SurfaceWidth + 10 + x],
                see_through ? Backdrop : Source(x, y))
          << x << "," << y;
    }
  list.Draw(*surface, 2, 0, 10, 20);  // no key: white is drawn like any colour
  EXPECT_EQ(surface->At(11, 20), colours::White);
  EXPECT_EQ(surface->At(12, 21), colours::White);
}

// Only the low 24 bits of a pixel word are its colour: stray top bytes are
// never copied onto the surface and don't hide the key colour.
TEST_F(ImageListTest, StrayTopBytesAreNotColour) {
  Picture picture;
  picture.width = 2;
  picture.height = 1;
  picture.pixels = {0xAB000000u | colours::White.packed(), 0xFF000000u | 0x654321u};
  ImageList stray;
  stray.Add(picture);  // 0: plain
  picture.key = colours::White;
  stray.Add(picture);  // 1: white see-through
  stray.Draw(*surface, 0, 0, 10, 20);
  EXPECT_EQ(surface->pixels()[20 * SurfaceWidth + 10], colours::White.packed());
  EXPECT_EQ(surface->pixels()[20 * SurfaceWidth + 11], 0x654321u);
  stray.Draw(*surface, 1, 0, 30, 20);
  EXPECT_EQ(surface->pixels()[20 * SurfaceWidth + 30], Backdrop);
  EXPECT_EQ(surface->pixels()[20 * SurfaceWidth + 31], 0x654321u);
}

TEST_F(ImageListTest, ClipsAtEveryEdge) {
  struct Case {
    int x, y;
  };
  for (const Case c :
       {Case{-10, -10}, Case{-39, 100}, Case{100, -39}, Case{390, 100}, Case{399, 439},
        Case{100, 430}, Case{-40, 0}, Case{0, -40}, Case{400, 0}, Case{0, 440},
        Case{INT_MIN, INT_MIN}, Case{INT_MAX, INT_MAX}, Case{INT_MAX - 10, 5}}) {
    surface->Fill(Rgb::FromPacked(Backdrop));
    list.Draw(*surface, 0, 5, c.x, c.y);
    EXPECT_EQ(Pixels(), Expected(5, c.x, c.y)) << c.x << "," << c.y;
  }
}

TEST_F(ImageListTest, OutOfRangeDrawsNothingButIsRecorded) {
  CallLog log;
  surface->set_log(&log);
  const std::vector<std::uint32_t> before = Pixels();
  struct Case {
    int index, pattern;
    const char* pic;   // what Draw records
    const char* wave;  // what DrawWave records
  };
  const Case cases[] = {
      {0, -1, R"(["pic",0,-1,0,0])", R"(["wave",0,-1,0,0,40,40,5,20,1])"},
      {0, 8, R"(["pic",0,8,0,0])", R"(["wave",0,8,0,0,40,40,5,20,1])"},
      {3, 10, R"(["pic",3,10,0,0])", R"(["wave",3,10,0,0,40,40,5,20,1])"},
      {3, 11, R"(["pic",3,11,0,0])", R"(["wave",3,11,0,0,40,40,5,20,1])"},
      {1, 1, R"(["pic",1,1,0,0])", R"(["wave",1,1,0,0,40,40,5,20,1])"},
      {-1, 0, R"(["pic",-1,0,0,0])", R"(["wave",-1,0,0,0,40,40,5,20,1])"},
      {4, 0, R"(["pic",4,0,0,0])", R"(["wave",4,0,0,0,40,40,5,20,1])"},
      {INT_MAX, 0, R"(["pic",2147483647,0,0,0])", R"(["wave",2147483647,0,0,0,40,40,5,20,1])"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    list.Draw(*surface, c.index, c.pattern, 0, 0);
    list.DrawWave(*surface, c.index, c.pattern, 0, 0, 40, 40, 5, 20, 1);
    expected.insert(expected.end(), {c.pic, c.wave});
  }
  surface->set_log(nullptr);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(CallLog::Items(log.draw()), expected);
}

TEST_F(ImageListTest, OddPicturesDrawNothing) {
  ImageList odd;
  odd.Add(Numbered(30, 30, 40, 40));  // pattern larger than the picture: no patterns
  Picture empty;                      // 0 x 0
  odd.Add(empty);
  Picture short_pixels = Numbered(10, 10, 0, 0);  // pixels missing
  short_pixels.pixels.resize(50);
  odd.Add(short_pixels);
  const std::vector<std::uint32_t> before = Pixels();
  for (int i = 0; i < odd.count(); ++i) {
    odd.Draw(*surface, i, 0, 5, 5);
    odd.DrawWave(*surface, i, 0, 5, 5, 10, 10, 3, 20, 0);
  }
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(odd.PatternCount(0), 0);
}

// The plainest way to draw a pattern: pixel by pixel, each one tested for
// the key colour and for lying on the surface.
void DrawByPixels(std::vector<std::uint32_t>& out, const Picture& p, int pattern, int x, int y) {
  if (pattern < 0 || pattern >= p.PatternCount()) return;
  const int pw = p.PatternWidth(), ph = p.PatternHeight();
  const int sx = pattern % p.Columns() * pw, sy = pattern / p.Columns() * ph;
  for (int r = 0; r < ph; ++r)
    for (int c = 0; c < pw; ++c) {
      const std::uint32_t colour = p.pixels[(sy + r) * p.width + sx + c] & 0xFFFFFFu;
      if (p.key && colour == p.key->packed()) continue;
      const long long px = static_cast<long long>(x) + c, py = static_cast<long long>(y) + r;
      if (px >= 0 && px < SurfaceWidth && py >= 0 && py < SurfaceHeight)
        out[py * SurfaceWidth + px] = colour;
    }
}

// Pictures of every shape the drawing handles apart: one pixel, one column,
// wider or taller than the surface, exactly as wide as it, cut into patterns;
// keyed in ways that make no run, one run, many short runs, or runs down the
// columns rather than along the rows.
TEST(ImageListByPixels, EveryShapeKeyAndEdgeMatchesAPixelByPixelDraw) {
  struct Size {
    int width, height, pattern_width, pattern_height;
  };
  const Size sizes[] = {{1, 1, 0, 0},   {3, 40, 1, 40},    {6, 4, 0, 0},
                        {17, 9, 0, 0},  {160, 80, 40, 40}, {400, 20, 0, 0},
                        {401, 3, 0, 0}, {7, 450, 0, 0},    {33, 20, 11, 10}};
  using KeyAt = bool (*)(int x, int y);
  struct Keying {
    const char* name;
    bool keyed;
    KeyAt key_at;
  };
  const Keying keyings[] = {
      {"no key", false, [](int x, int y) { return (x + y) % 3 == 0; }},
      {"key never used", true, [](int, int) { return false; }},
      {"all key", true, [](int, int) { return true; }},
      {"checkerboard", true, [](int x, int y) { return (x + y) % 2 == 0; }},
      {"every third column", true, [](int x, int) { return x % 3 == 1; }},
      {"every third row", true, [](int, int y) { return y % 3 == 1; }},
      {"scattered", true, [](int x, int y) { return (x * 7 + y * 13) % 5 < 2; }},
  };
  constexpr std::uint32_t Ground = 0x123456;
  auto surface = std::make_unique<Surface>();
  // Made once: a fresh surface-sized buffer for each of the 12,600 draws
  // would cost more than the draws.
  std::vector<std::uint32_t> expected(SurfaceWidth * SurfaceHeight);
  for (const Size size : sizes) {
    for (const Keying& keying : keyings) {
      Picture picture;
      picture.width = size.width;
      picture.height = size.height;
      picture.pattern_width = size.pattern_width;
      picture.pattern_height = size.pattern_height;
      if (keying.keyed) picture.key = colours::White;
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
          picture.pixels.push_back(keying.key_at(x, y) ? colours::White.packed()
                                                       : 0xAB000000u | Source(x & 255, y & 255));
      ImageList list;
      list.Add(picture);
      const int pw = picture.PatternWidth(), ph = picture.PatternHeight();
      // Off each edge, one pixel on, straddling, inside, and far away.
      const int xs[] = {INT_MIN,          -pw,          -pw + 1, -1, 0, 100, SurfaceWidth - pw,
                        SurfaceWidth - 1, SurfaceWidth, INT_MAX};
      const int ys[] = {INT_MIN,           -ph,           -ph + 1, -1, 0, 200, SurfaceHeight - ph,
                        SurfaceHeight - 1, SurfaceHeight, INT_MAX};
      for (const int pattern : {0, picture.PatternCount() - 1}) {
        for (const int x : xs) {
          for (const int y : ys) {
            surface->Fill(Rgb::FromPacked(Ground));
            list.Draw(*surface, 0, pattern, x, y);
            std::fill(expected.begin(), expected.end(), Ground);
            DrawByPixels(expected, picture, pattern, x, y);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), surface->pixels()))
                << size.width << "x" << size.height << " cut " << pw << "x" << ph << ", "
                << keying.name << ", pattern " << pattern << " at (" << x << ", " << y << ")";
          }
        }
      }
    }
  }
}

TEST(WaveShift, RowOffsets) {
  struct Case {
    int row, amplitude, wavelength, phase, shift;
  };
  const Case cases[] = {
      {0, 62, 20, 31, 43},    // k = 31: 42.75
      {5, 62, 20, 31, 46},    // k = 94
      {10, 62, 20, 31, -42},  // k = 158
      {29, 62, 20, 31, -27},  // k = 146: -26.51
      {0, 2, 20, 1, 0},       // the first ripple step
      {7, 2, 20, 1, 2},       // k = 90: 1.61
      {0, 10, 0, 64, 10},     // wavelength 0: every row at the phase
      {100, 10, 0, 64, 10},
      {0, 100, 20, -1, -2},     // phase -1 is k = 255: -2.45
      {3, 40, -20, 0, -33},     // negative wavelength: k = 217
      {15, 40, 20, 0, -40},     // k = 191: -39.99
      {1, 100, 7, 0, 77},       // k = 36
      {2, 100, 7, 0, 98},       // k = 73
      {0, -30, 20, 64, -30},    // negative amplitude flips the shift
      {1, 1000, 20, 256, 290},  // phase 256 is phase 0: k = 12
      // Big rows and phases work in 64 bits.
      {INT_MAX, 10, 1, 0, 0},            // k = 256 * INT_MAX mod 256 = 0
      {INT_MAX, 100, 20, 0, -31},        // k = 243: -31.37
      {INT_MAX, 100, 7, 0, -79},         // k = 219: -78.83
      {0, 100, 20, INT_MAX, -2},         // k = 255
      {INT_MAX, 100, 20, INT_MAX, -34},  // k = 242: -33.69
      {0, 10, 20, INT_MIN, 0},           // k = 0
  };
  for (const Case c : cases)
    EXPECT_EQ(ImageList::WaveShift(c.row, c.amplitude, c.wavelength, c.phase), c.shift)
        << c.row << " " << c.amplitude << " " << c.wavelength << " " << c.phase;
}

class DrawWaveTest : public ImageListTest {
 protected:
  void SetUp() override {
    ImageListTest::SetUp();
    Picture stripe;  // 60 x 30, all white but column 0
    stripe.width = 60;
    stripe.height = 30;
    stripe.key = colours::White;
    stripe.pixels.assign(60 * 30, colours::White.packed());
    for (int y = 0; y < 30; ++y)
      stripe.pixels[y * 60] = 0x0000FFu + static_cast<std::uint32_t>(y << 8);
    list.Add(stripe);  // 4
  }

  // The column where row y of the surface shows the stripe, or -1.
  int StripeAt(int y) const {
    for (int x = 0; x < SurfaceWidth; ++x)
      if (surface->pixels()[y * SurfaceWidth + x] != Backdrop) return x;
    return -1;
  }
};

// Row r of a wave with amplitude 62, wavelength 20 and phase 31 is shifted by
// 62 sin(2 pi k / 256), k = 31 + floor(r * 838860 / 65536) = 31 + 12.8 r.
constexpr int RippleShift[30] = {43,  54,  61,  62,  56,  46,  31,  12,  -8, -27,
                                 -42, -54, -61, -62, -56, -46, -31, -12, 8,  27,
                                 42,  54,  61,  62,  56,  46,  31,  12,  -8, -27};

TEST_F(DrawWaveTest, EachRowIsShiftedByItsOwnPhase) {
  list.DrawWave(*surface, 4, 0, 180, 20, 60, 30, 62, 20, 31);
  for (int r = 0; r < 30; ++r) {
    EXPECT_EQ(StripeAt(20 + r), 180 + RippleShift[r]) << r;
    EXPECT_EQ(surface->pixels()[(20 + r) * SurfaceWidth + StripeAt(20 + r)],
              0x0000FFu + static_cast<std::uint32_t>(r << 8));
  }
  EXPECT_EQ(StripeAt(19), -1);
  EXPECT_EQ(StripeAt(50), -1);
}

TEST_F(DrawWaveTest, RowsAboveTheSurfaceStillAdvanceThePhase) {
  list.DrawWave(*surface, 4, 0, 100, -7, 60, 30, 40, 20, 3);
  // Rows 7 to 29 of the wave land on surface rows 0 to 22, shifted by
  // 40 sin(2 pi k / 256), k = 3 + 12.8 r: row 7 is k = 92, not row 0's k = 3.
  const int column[23] = {131, 121, 110, 98,  86,  75,  66,  61,  60,  63,  69, 79,
                          90,  102, 114, 125, 134, 139, 140, 137, 131, 121, 110};
  for (int y = 0; y < 23; ++y) EXPECT_EQ(StripeAt(y), column[y]) << y;
  EXPECT_EQ(StripeAt(23), -1);
}

TEST_F(DrawWaveTest, RowsPushedPastTheSidesAreClipped) {
  list.DrawWave(*surface, 4, 0, 2, 0, 60, 30, 62, 20, 31);  // stripe leaves on the left
  for (int r = 0; r < 30; ++r) {
    const int x = 2 + RippleShift[r];
    EXPECT_EQ(StripeAt(r), x >= 0 ? x : -1) << r;
  }
  list.DrawWave(*surface, 0, 0, 380, 430, 60, 30, 62, 20, 31);  // off the right and bottom
  list.DrawWave(*surface, 0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, INT_MAX);
  list.DrawWave(*surface, 0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, -1, INT_MIN);
}

TEST_F(DrawWaveTest, UnscaledWithoutRippleIsAPlainDraw) {
  list.DrawWave(*surface, 0, 6, -13, 417, 40, 40, 0, 20, 9);
  EXPECT_EQ(Pixels(), Expected(6, -13, 417));
  surface->Fill(Rgb::FromPacked(Backdrop));
  list.DrawWave(*surface, 0, 6, 50, 60, 40, 40, 7, 0, 0);  // phase 0, no growth: no shift
  EXPECT_EQ(Pixels(), Expected(6, 50, 60));
}

TEST_F(DrawWaveTest, ScalesToTheGivenSize) {
  list.DrawWave(*surface, 3, 2, 10, 10, 40, 10, 0, 0, 0);  // 20 x 20 pattern to 40 x 10
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x)
      EXPECT_EQ(surface->pixels()[(10 + y) * SurfaceWidth + 10 + x], Source(40 + x / 2, 2 * y + 1))
          << x << "," << y;
  EXPECT_EQ(surface->pixels()[20 * SurfaceWidth + 10], Backdrop);
  EXPECT_EQ(surface->pixels()[10 * SurfaceWidth + 50], Backdrop);
  const std::vector<std::uint32_t> before = Pixels();
  list.DrawWave(*surface, 3, 2, 10, 10, 0, 10, 0, 0, 0);
  list.DrawWave(*surface, 3, 2, 10, 10, 10, -1, 0, 0, 0);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(DrawWaveTest, KeyColourIsSkipped) {
  list.DrawWave(*surface, 1, 0, 0, 0, 6, 4, 0, 0, 0);
  EXPECT_EQ(surface->pixels()[1], Backdrop);
  EXPECT_EQ(surface->pixels()[0], Source(0, 0));
}

}  // namespace
}  // namespace pakumo
