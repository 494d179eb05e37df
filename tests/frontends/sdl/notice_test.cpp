// The presenter's notice: a band of text laid over the shown picture, which
// leaves the rest of the picture as it was and allocates nothing when shown.
#include "frontends/sdl/notice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "engine/surface.h"
#include "support/allocation_counter.h"

namespace pakumo {
namespace {

constexpr std::uint32_t Picture = 0xFF3080C0;  // the game's picture under the notice
constexpr std::uint32_t White = 0xFFFFFFFF;

// A software renderer drawing into a picture of the play surface's size, as
// the window's renderer draws into the window.
class NoticeOverPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_FillRect(target_.get(), nullptr, Picture);
  }

  std::uint32_t At(int x, int y) const {
    return static_cast<const std::uint32_t*>(target_->pixels)[y * target_->pitch / 4 + x];
  }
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

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target_{
      SDL_CreateRGBSurfaceWithFormat(0, SurfaceWidth, SurfaceHeight, 32, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_{
      target_ ? SDL_CreateSoftwareRenderer(target_.get()) : nullptr, SDL_DestroyRenderer};
};

TEST_F(NoticeOverPicture, ABandOfCentredTextAcrossTheMiddleAndThePictureElsewhere) {
  NoticeLayer notice(renderer_.get());
  notice.Show({{"paused", 3}, {"P: go on", 1}});
  ASSERT_TRUE(notice.visible());
  notice.Render(renderer_.get());
  SDL_RenderPresent(renderer_.get());

  // Band: padding 10, the two lines' boxes (13 x 3 and 13) with a gap of 4.
  const int band_height = 10 + 39 + 4 + 13 + 10;
  const int band_top = (SurfaceHeight - band_height) / 2;
  EXPECT_EQ(ChangedRows(), std::make_pair(band_top, band_top + band_height - 1));
  // Over the band, the picture shows through darkened; the text is white.
  const std::uint32_t band = At(0, band_top);
  EXPECT_NE(band, Picture);
  EXPECT_LT(band & 0xFF, Picture & 0xFF) << "darker than the picture";
  EXPECT_GT(band & 0xFF, 0u) << "the picture still shows through";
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

TEST_F(NoticeOverPicture, HiddenItLeavesThePictureAsItWas) {
  NoticeLayer notice(renderer_.get());
  notice.Show({{"volume 80 %", 2}});
  notice.Hide();
  EXPECT_FALSE(notice.visible());
  notice.Render(renderer_.get());
  SDL_RenderPresent(renderer_.get());
  EXPECT_EQ(ChangedRows(), std::make_pair(-1, -1));
}

TEST(NoticeLayer, ANewNoticeReplacesTheOldOneWhole) {
  NoticeLayer shown_twice(nullptr);
  shown_twice.Show({{"paused", 3}, {"", 1}, {"P, Pause or Start: go on", 1}, {"quit", 1}});
  shown_twice.Show({{"sound off", 2}});
  NoticeLayer shown_once(nullptr);
  shown_once.Show({{"sound off", 2}});
  EXPECT_EQ(shown_twice.pixels(), shown_once.pixels());
}

TEST(NoticeLayer, TooManyLinesForThePictureStayInsideIt) {
  NoticeLayer notice(nullptr);
  // Far taller than the picture: the band is cut at its edges, nothing more.
  notice.Show({{"A", 16}, {"B", 16}, {"C", 16}});
  EXPECT_NE(notice.pixels().front(), 0u) << "the band reaches the top";
  EXPECT_NE(notice.pixels().back(), 0u) << "and the bottom";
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
    DrawNoticeText(pixels, Width, Height, x, y, "WWWWWW", 4, White);
  for (int i = 0; i < Width * Height; ++i) {
    EXPECT_EQ(memory[i], Guard) << "before, at " << i;
    EXPECT_EQ(memory[2 * Width * Height + i], Guard) << "after, at " << i;
  }
  EXPECT_NE(std::count(pixels, pixels + Width * Height, White), 0);
}

// The notices come and go while the game is played (the volume keys), so
// showing and drawing one must not allocate.
TEST_F(NoticeOverPicture, ShowingAndDrawingAllocateNothing) {
  NoticeLayer notice(renderer_.get());
  notice.Show({{"paused", 3}});  // the first upload may set the texture up
  notice.Render(renderer_.get());
  testing::allocations.Start();
  for (int volume = 0; volume <= 100; volume += 10) {
    char level[24];
    std::snprintf(level, sizeof level, "volume %d %%", volume);
    notice.Show({{level, 2}, {"- and =: down and up, M: off", 1}});
    notice.Render(renderer_.get());
  }
  notice.Hide();
  testing::allocations.Stop();
  EXPECT_EQ(testing::allocations.count, 0)
      << "first of " << testing::allocations.first_sizes[0] << " bytes";
}

}  // namespace
}  // namespace pakumo
