// The pictures as the game sees them after loading: sizes and patterns, key
// colours where the game relies on them, the exact colours of the stamina
// bar, and the backdrops that must line up with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/assets/assets.h"

namespace pakumo {
namespace {

const ImageList& List() {
  static const ImageList list = LoadPictureList();
  return list;
}

Rgb At(const Picture& p, int x, int y) {
  return Rgb::FromPacked(p.pixels[static_cast<std::size_t>(y * p.width + x)]);
}

int Distance(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool IsKey(const Picture& p, Rgb c) { return p.key && *p.key == c; }

struct Expected {
  int index;
  int width, height;
  int patterns;
  std::optional<Rgb> key;
};

constexpr Rgb White = colours::White, Black = colours::Black, Lime = colours::Lime;
const Expected Catalogue[] = {
    {PicBackground, 400, 400, 1, std::nullopt},
    {PicPacken, 160, 80, 8, White},
    {PicStaminaBar, 3, 40, 3, White},
    {PicFruit, 90, 15, 6, White},
    {PicGetSign, 100, 50, 1, Black},
    {PicLives, 40, 20, 2, White},
    {PicResultHeadings, 213, 60, 2, Lime},
    {PicDigits, 200, 20, 10, Black},
    {PicScoreLabels, 120, 40, 2, Black},
    {PicTitle, 400, 100, 1, Lime},
    {PicPrompt, 400, 50, 1, Lime},
    {PicWarning, 120, 40, 1, White},
    {PicShutter, 400, 440, 1, std::nullopt},
    {PicPikori, 60, 30, 1, White},
    {PicSachan, 60, 80, 1, Lime},
    {PicExplosion, 160, 80, 8, Black},
    {PicWiv, 40, 40, 1, White},
    {PicHeart, 25, 24, 1, White},
    {PicTallBackground, 400, 600, 1, colours::Sky},
};

TEST(Pictures, EveryItemHasItsSizePatternsAndKey) {
  ASSERT_EQ(List().count(), PictureCount);
  for (const Expected& e : Catalogue) {
    SCOPED_TRACE(e.index);
    const Picture& p = List().item(e.index);
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
    EXPECT_EQ(static_cast<int>(p.pixels.size()), e.width * e.height);
    EXPECT_EQ(p.PatternCount(), e.patterns);
    EXPECT_EQ(List().PatternCount(e.index), e.patterns);
    EXPECT_EQ(p.key, e.key);
  }
}

// A keyed picture is transparent somewhere, and shows nothing that is almost
// but not quite the key: such pixels would show as a fringe around it.
TEST(Pictures, KeyedPicturesUseTheKeyExactlyAndHaveNoFringes) {
  for (const Expected& e : Catalogue) {
    if (!e.key) continue;
    SCOPED_TRACE(e.index);
    const Picture& p = List().item(e.index);
    int keyed = 0, near = 0;
    for (std::uint32_t px : p.pixels) {
      const Rgb c = Rgb::FromPacked(px);
      if (c == *e.key)
        ++keyed;
      else if (Distance(c, *e.key) <= 24)
        ++near;
    }
    EXPECT_GT(keyed, 0);
    EXPECT_EQ(near, 0);
  }
}

// Every pattern shows something, and no two patterns of a picture are the same.
TEST(Pictures, PatternsAreDistinctAndNotEmpty) {
  for (const Expected& e : Catalogue) {
    SCOPED_TRACE(e.index);
    const Picture& p = List().item(e.index);
    std::vector<std::vector<std::uint32_t>> cells;
    for (int i = 0; i < p.PatternCount(); ++i) {
      const int x0 = (i % p.Columns()) * p.PatternWidth(),
                y0 = (i / p.Columns()) * p.PatternHeight();
      std::vector<std::uint32_t> cell;
      int drawn = 0;
      for (int y = y0; y < y0 + p.PatternHeight(); ++y)
        for (int x = x0; x < x0 + p.PatternWidth(); ++x) {
          cell.push_back(p.pixels[static_cast<std::size_t>(y * p.width + x)]);
          if (!IsKey(p, At(p, x, y))) ++drawn;
        }
      EXPECT_GT(drawn, 0) << "pattern " << i;
      for (std::size_t j = 0; j < cells.size(); ++j)
        EXPECT_NE(cells[j], cell) << "patterns " << j << ", " << i;
      cells.push_back(std::move(cell));
    }
  }
}

TEST(Pictures, BarColumnsHaveTheirExactColours) {
  const Picture& bar = List().item(PicStaminaBar);
  const Rgb magenta{255, 0, 255}, green{0, 255, 0}, maroon{128, 0, 0};
  EXPECT_EQ(At(bar, 0, 0), White);
  EXPECT_EQ(At(bar, 0, 39), White);
  for (int x = 1; x <= 2; ++x) {
    EXPECT_EQ(At(bar, x, 0), magenta) << x;
    EXPECT_EQ(At(bar, x, 39), magenta) << x;
  }
  for (int y = 1; y <= 38; ++y) {
    EXPECT_EQ(At(bar, 0, y), magenta) << y;
    EXPECT_EQ(At(bar, 1, y), green) << y;
    EXPECT_EQ(At(bar, 2, y), maroon) << y;
  }
}

TEST(Pictures, OpaqueBackdropsHaveNoWhite) {
  for (int index : {PicBackground, PicShutter}) {
    const Picture& p = List().item(index);
    const auto whites = std::count(p.pixels.begin(), p.pixels.end(), White.packed());
    EXPECT_EQ(whites, 0) << index;
  }
}

TEST(Pictures, ShutterIsGreyWithTheCreatureInTheMiddle) {
  const Picture& s = List().item(PicShutter);
  const Rgb light{192, 192, 192}, dark{128, 128, 128};
  EXPECT_EQ(At(s, 0, 0), dark);
  EXPECT_EQ(At(s, 399, 439), dark);
  EXPECT_EQ(At(s, 100, 50), light);
  EXPECT_EQ(At(s, 200, 100), dark);  // centre cross
  EXPECT_EQ(At(s, 100, 220), dark);
  // The creature fills its box: its top, bottom, left and right rims are not grey.
  int creature = 0, outside = 0;
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 400; ++x) {
      const Rgb c = At(s, x, y);
      const bool yellow = c.r > 200 && c.g > 140 && c.b < 120;
      if (!yellow) continue;
      (x >= 180 && x < 220 && y >= 200 && y < 240 ? creature : outside)++;
    }
  EXPECT_GT(creature, 600);
  EXPECT_EQ(outside, 0);
}

TEST(Pictures, SachanIsBlackOnALimeKey) {
  const Picture& p = List().item(PicSachan);
  EXPECT_GT(std::count(p.pixels.begin(), p.pixels.end(), Black.packed()), 500);
}

// Lettering keyed on black has no black inside its glyphs (it would show the
// screen through them).
TEST(Pictures, BlackKeyedPicturesHaveNoDarkPixels) {
  for (int index : {PicGetSign, PicDigits, PicScoreLabels, PicExplosion}) {
    const Picture& p = List().item(index);
    for (std::uint32_t px : p.pixels) {
      const Rgb c = Rgb::FromPacked(px);
      if (c == Black) continue;
      ASSERT_GT(std::max({c.r, c.g, c.b}), 60) << index;
    }
  }
}

// The tall backdrop of the ending continues the play field's backdrop: its
// rows 200..599 are the same sky and streaks (the hills may differ), and its
// sky is its key.
TEST(Pictures, TallBackgroundContinuesTheBackground) {
  const Picture& bg = List().item(PicBackground);
  const Picture& tall = List().item(PicTallBackground);
  int sky = 0;
  for (int y = 0; y < 315; ++y)
    for (int x = 0; x < 400; ++x) {
      ASSERT_EQ(At(tall, x, y + 200), At(bg, x, y)) << x << "," << y;
      if (At(bg, x, y) == colours::Sky) ++sky;
    }
  EXPECT_GT(sky, 315 * 400 / 2);
  // Streaks continue above the part they share.
  int streaks = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (At(tall, x, y) != colours::Sky) ++streaks;
  EXPECT_GT(streaks, 1000);
  // Both have hills along the bottom rows.
  for (int x = 0; x < 400; x += 40) {
    EXPECT_NE(At(bg, x, 399), colours::Sky);
    EXPECT_NE(At(tall, x, 599), colours::Sky);
  }
}

// Red mouth pixels of a 40 x 40 creature pattern, in the upper and lower half.
struct MouthCount {
  int upper = 0, lower = 0;
  int total() const { return upper + lower; }
};
MouthCount Mouth(const Picture& p, int pattern) {
  MouthCount m;
  const int x0 = (pattern % 4) * 40, y0 = (pattern / 4) * 40;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const Rgb c = At(p, x0 + x, y0 + y);
      if (c.r > 120 && c.g < 60 && c.b < 80) (y < 20 ? m.upper : m.lower)++;
    }
  return m;
}

TEST(Pictures, CreaturePosesOpenTheMouthInOrderAndMirror) {
  const Picture& p = List().item(PicPacken);
  EXPECT_LT(Mouth(p, 0).total(), Mouth(p, 1).total());
  EXPECT_LT(Mouth(p, 1).total(), Mouth(p, 2).total());
  // The eating pose opens upward.
  EXPECT_GT(Mouth(p, 3).upper, 4 * Mouth(p, 3).lower);
  // The second row is the first one mirrored.
  for (int i = 0; i < 4; ++i)
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(At(p, 40 * i + x, y), At(p, 40 * i + 39 - x, 40 + y)) << i;
}

TEST(Pictures, DamagedPictureDataIsRejectedWithAReason) {
  const PictureEntry& item = PictureCatalogue[PicPacken];
  const std::span<const std::uint8_t> good = PictureFile(PicPacken);
  ASSERT_FALSE(good.empty());
  std::string error;
  EXPECT_TRUE(DecodePicture(item, good, &error).has_value());

  const std::vector<std::uint8_t> truncated(good.begin(),
                                            good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_FALSE(DecodePicture(item, truncated, &error).has_value());
  EXPECT_FALSE(error.empty());

  error.clear();
  const std::vector<std::uint8_t> garbage(100, 0x5a);
  EXPECT_FALSE(DecodePicture(item, garbage, &error).has_value());
  EXPECT_FALSE(error.empty());

  // A good PNG of another picture's size is not taken either.
  error.clear();
  EXPECT_FALSE(DecodePicture(item, PictureFile(PicStaminaBar), &error).has_value());
  EXPECT_NE(error.find("160x80"), std::string::npos) << error;

  EXPECT_FALSE(DecodePicture(item, {}, &error).has_value());
  EXPECT_TRUE(PictureFile(-1).empty());
  EXPECT_TRUE(PictureFile(PictureCount).empty());
}

}  // namespace
}  // namespace pakumo
