// The core's clock of frontend frames: a tick every third frame exactly,
// and each frame's share of 22050 samples a second.
#include "frontends/libretro/frame_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame_timer.h"

namespace pakumo {
namespace {

TEST(FrameClock, CountsFramesInWholeMilliseconds) {
  FrameClock clock;
  std::vector<std::uint32_t> ms;
  for (int frame = 0; frame < 7; ++frame, clock.Step()) ms.push_back(clock.NowMs());
  EXPECT_EQ(ms, (std::vector<std::uint32_t>{0, 16, 33, 50, 66, 83, 100}));
}

// The frame timer fires on every third frame and never between, a whole day
// of frames long.
TEST(FrameClock, GivesATickEveryThirdFrame) {
  FrameClock clock;
  FrameTimer timer(clock.NowMs() - FrameTimer::Interval);
  for (long frame = 0; frame < 60L * 86400; ++frame, clock.Step())
    ASSERT_EQ(timer.Poll(clock.NowMs()), frame % 3 == 0) << "frame " << frame;
}

TEST(FrameClock, SharesOutTheSamplesOfASecondExactly) {
  FrameClock clock;
  std::uint32_t second = 0;
  for (int frame = 0; frame < 600; ++frame, clock.Step()) {
    const std::uint32_t samples = clock.SamplesThisFrame();
    EXPECT_EQ(samples, frame % 2 == 0 ? 367u : 368u) << frame;
    second += samples;
    if (frame % 60 == 59) {
      EXPECT_EQ(second, 22050u);
      second = 0;
    }
  }
}

}  // namespace
}  // namespace pakumo
