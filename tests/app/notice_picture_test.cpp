// A notice laid out in pixels: a band of centred white text over the
// picture, which leaves the rest of the picture as it was, and allocates
// nothing when laid out or shown.
#include "app/notice_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/surface.h"
#include "support/counting_allocator.h"

namespace pakumo {
namespace {

constexpr std::uint32_t Picture = 0x3080C0;  // the game's picture under the notice
constexpr std::uint32_t White = 0xFFFFFF;

class NoticeOverPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_.canvas().SetBrush(Rgb{0x30, 0x80, 0xC0});
    surface_.canvas().FillSurface();
  }
  // Lays the notice out and shows it over the picture.
  void Show(const Notice& notice) {
    picture_.Lay(notice);
    picture_.Over(surface_, shown_.data());
  }
  std::uint32_t At(int x, int y) const { return shown_[y * SurfaceWidth + x]; }
  // The first and last rows that are no longer the picture; -1 when none.
  std::pair<int, int> ChangedRows() const {
    int first = -1;
    int last = -1;
    for (int y = 0; y < SurfaceHeight; ++y)
      for (int x = 0; x < SurfaceWidth; ++x)
        if (At(x, y) != Picture) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }

  Surface surface_;
  NoticePicture picture_;
  std::vector<std::uint32_t> shown_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight);
};

TEST_F(NoticeOverPicture, ABandOfCentredTextAcrossTheMiddleAndThePictureElsewhere) {
  Show({{"paused", 3}, {"P: go on", 1}});
  // Band: padding 10, the two lines' boxes (13 x 3 and 13) with a gap of 4.
  const int band_height = 10 + 39 + 4 + 13 + 10;
  const int band_top = (SurfaceHeight - band_height) / 2;
  EXPECT_EQ(ChangedRows(), std::make_pair(band_top, band_top + band_height - 1));
  EXPECT_EQ(picture_.band_top(), band_top);
  EXPECT_EQ(picture_.band_bottom(), band_top + band_height);
  // Over the band the picture shows through, darkened to three quarters:
  // 0x30 * 63/255 + 0x10 * 192/255, and so on, rounded.
  EXPECT_EQ(At(0, band_top), 0x18324Eu);
  int left = SurfaceWidth;
  int right = -1;
  for (int y = band_top; y < band_top + band_height; ++y)
    for (int x = 0; x < SurfaceWidth; ++x)
      if (At(x, y) == White) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, 0) << "no text drawn";
  // The widest line, "paused" at 3 times 8 pixels a character, is centred.
  EXPECT_NEAR(left + right, SurfaceWidth - 1, 3 * 8);
  EXPECT_GT(right - left, 6 * 8 * 3 - 3 * 8);
}

TEST_F(NoticeOverPicture, AtTheFootItStands24PixelsAboveTheBottom) {
  Show(Notice({{"press C to start", 2}}, NoticePlace::Bottom));
  const int band_height = 10 + 26 + 10;
  EXPECT_EQ(ChangedRows(), std::make_pair(SurfaceHeight - 24 - band_height, SurfaceHeight - 25));
}

// Over the title's prompt the band covers the prompt's rows whole, opaque:
// the prompt's own words can't show through.
TEST_F(NoticeOverPicture, OverTheTitlesPromptItCoversItsRowsWhole) {
  Show(Notice({{"press C to start", 2}}, NoticePlace::TitlePrompt));
  EXPECT_EQ(ChangedRows(), std::make_pair(250, 299));
  for (int y = 250; y < 300; ++y) {
    for (int x = 0; x < SurfaceWidth; ++x) {
      const std::uint32_t p = At(x, y);
      ASSERT_TRUE(p == 0x101828u || p == White) << x << "," << y;
    }
  }
}

TEST_F(NoticeOverPicture, AnEmptyNoticeLeavesThePictureAsItWas) {
  Show({{"volume 80 %", 2}});
  Show({});
  EXPECT_TRUE(picture_.empty());
  EXPECT_EQ(ChangedRows(), std::make_pair(-1, -1));
  EXPECT_EQ(std::count(picture_.pixels().begin(), picture_.pixels().end(), 0u),
            SurfaceWidth * SurfaceHeight);
}

TEST(NoticePicture, ANewNoticeReplacesTheOldOneWhole) {
  NoticePicture laid_twice;
  laid_twice.Lay({{"paused", 3}, {"", 1}, {"P, Pause or Start: go on", 1}, {"quit", 1}});
  laid_twice.Lay({{"sound off", 2}});
  NoticePicture laid_once;
  laid_once.Lay({{"sound off", 2}});
  EXPECT_EQ(laid_twice.pixels(), laid_once.pixels());
}

TEST(NoticePicture, TooManyLinesForThePictureStayInsideIt) {
  NoticePicture notice;
  // Far taller than the picture: the band is cut at its edges, nothing more.
  notice.Lay({{"A", 16}, {"B", 16}, {"C", 16}});
  EXPECT_EQ(notice.pixels().front(), NoticePicture::Band) << "the band reaches the top";
  EXPECT_EQ(notice.pixels().back(), NoticePicture::Band) << "and the bottom";
}

TEST(Blend, WeighsBothColoursByTheAlphaAndRounds) {
  EXPECT_EQ(Blend(0xFFFFFFFF, 0x123456), 0xFFFFFFu) << "opaque";
  EXPECT_EQ(Blend(0x00FFFFFF, 0x123456), 0x123456u) << "clear";
  EXPECT_EQ(Blend(0x80FF0000, 0x000000), 0x800000u) << "255 * 128 / 255";
  // (0x10 * 192 + 0xFF * 63) / 255 = 75.5, and so on: rounded to the nearest.
  EXPECT_EQ(Blend(0xC0101828, 0xFFFFFF), 0x4B515Du);
}

// Text running over every edge writes only inside the pixels it is given.
TEST(NoticeText, IsClippedToItsPixels) {
  constexpr int Width = 16;
  constexpr int Height = 8;
  constexpr std::uint32_t Guard = 0x12345678;
  std::vector<std::uint32_t> memory(3 * Width * Height, Guard);
  std::uint32_t* pixels = memory.data() + Width * Height;
  std::fill(pixels, pixels + Width * Height, 0u);
  for (const auto& [x, y] : {std::pair{-20, -5}, std::pair{10, 4}, std::pair{-3, 6}})
    DrawNoticeText(pixels, Width, Height, x, y, "WWWWWW", 4, NoticePicture::Ink);
  for (int i = 0; i < Width * Height; ++i) {
    EXPECT_EQ(memory[i], Guard) << "before, at " << i;
    EXPECT_EQ(memory[2 * Width * Height + i], Guard) << "after, at " << i;
  }
  EXPECT_NE(std::count(pixels, pixels + Width * Height, NoticePicture::Ink), 0);
}

// The notices come and go while the game is played (the volume keys), so
// laying one out and showing it must not allocate.
TEST_F(NoticeOverPicture, LayingOutAndShowingAllocateNothing) {
  Show({{"paused", 3}});
  testing::allocations.Start();
  for (int volume = 0; volume <= 100; volume += 10) {
    char level[24];
    std::snprintf(level, sizeof level, "volume %d %%", volume);
    Show({{level, 2}, {"- and =: down and up, M: off", 1}});
  }
  Show({});
  testing::allocations.Stop();
  EXPECT_EQ(testing::allocations.count, 0)
      << "first of " << testing::allocations.first_sizes[0] << " bytes";
}

}  // namespace
}  // namespace pakumo
