// The core as a frontend runs it, a recorded game as its content: the
// frames it hands over are the native headless run's, byte for byte, one
// tick every third frame; its sound comes 22050 samples a second in frames
// of 367 and 368, never at full scale; and when the game ends its last
// picture stays, in silence, and the frontend is not asked to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/libretro/core_host.h"
#include "frontends/libretro/core_test_support.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

using testing::CoreHost;

struct RecordedGame {
  const char* name;
  const char* file;
  std::vector<long> ticks;  // compared with the headless run's frames
};

void PrintTo(const RecordedGame& game, std::ostream* os) { *os << game.name; }

class CoreReplayTest : public ::testing::TestWithParam<RecordedGame> {
 protected:
  testing::ScratchFolder scratch_{"pakumo-core-replay"};
};

TEST_P(CoreReplayTest, DrawsTheHeadlessRunsFramesAndKeepsTheLastOne) {
  const RecordedGame& game = GetParam();
  const long total = static_cast<long>(testing::ReplayInputs(game.file).size());
  std::vector<long> ticks = game.ticks;
  ticks.push_back(total);  // the last tick's frame stays
  const std::vector<std::vector<std::uint32_t>> headless =
      testing::HeadlessFrames(testing::ReplayPath(game.file), ticks, scratch_.path() / "headless");
  ASSERT_EQ(headless.size(), ticks.size()) << "the headless run failed";

  CoreHost host;
  host.save_directory = (scratch_.path() / "saves").string();
  ASSERT_TRUE(host.Load(testing::ReplayText(game.file)));
  std::size_t next = 0;
  std::vector<std::uint32_t> before;
  for (long frame = 0; frame < 3 * total; ++frame) {
    host.Run();
    ASSERT_EQ(host.frames_shown, frame + 1) << "a frame every run";
    if (frame % 3 != 0) {
      // No tick runs between the third frames: the picture stands.
      ASSERT_EQ(host.frame, before) << "frame " << frame;
      continue;
    }
    before = host.frame;
    const long tick = frame / 3 + 1;
    if (next < ticks.size() && ticks[next] == tick) {
      EXPECT_EQ(testing::FirstDifference(host.frame, headless[next]), "") << "tick " << tick;
      ++next;
    }
  }
  EXPECT_EQ(next, ticks.size());

  // The game is over: its last picture stays, silent, and the frontend goes on.
  host.Run(120);
  EXPECT_EQ(testing::FirstDifference(host.frame, headless.back()), "");
  EXPECT_TRUE(
      std::all_of(host.audio.begin(), host.audio.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_FALSE(host.asked_to_end);
}

INSTANTIATE_TEST_SUITE_P(
    Games, CoreReplayTest,
    ::testing::Values(RecordedGame{"Clear",
                                   "clear.txt",
                                   {1, 2, 40, 41, 100, 162, 163, 600, 1500, 2400, 3300, 3520, 3560,
                                    3613, 3650, 3760, 3900, 4100}},
                      RecordedGame{"GameOver",
                                   "gameover.txt",
                                   {1, 2, 35, 90, 170, 400, 900, 1400, 1800, 2100, 2200}}),
    [](const ::testing::TestParamInfo<RecordedGame>& p) { return std::string(p.param.name); });

// 22050 samples a second in 60 frames: 367 and 368 in turn, every second
// exactly; the busiest stretch of a game (the explosions, the tunes) never
// reaches full scale, and the game is heard.
TEST(CoreSoundOut, ComesInFramesOfItsShareAndNeverAtFullScale) {
  testing::ScratchFolder scratch("pakumo-core-sound");
  CoreHost host;
  host.save_directory = scratch.path().string();
  ASSERT_TRUE(host.Load(testing::ReplayText("clear.txt")));
  const retro::SystemAvInfo av = host.AvInfo();
  EXPECT_EQ(av.timing.fps, 60.0);
  EXPECT_EQ(av.timing.sample_rate, 22050.0);
  EXPECT_EQ(av.geometry.base_width, 400u);
  EXPECT_EQ(av.geometry.base_height, 440u);

  std::int16_t loudest = 0;
  long heard = 0;
  const long frames = 3 * static_cast<long>(testing::ReplayInputs("clear.txt").size());
  for (long frame = 0; frame < frames; ++frame) {
    host.Run();
    for (const std::int16_t s : host.audio) {
      loudest = std::max<std::int16_t>(loudest, static_cast<std::int16_t>(std::abs(s)));
      if (s != 0) ++heard;
    }
  }
  ASSERT_EQ(host.sample_counts.size(), static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < host.sample_counts.size(); ++i)
    ASSERT_EQ(host.sample_counts[i], i % 2 == 0 ? 367u : 368u) << "frame " << i;
  EXPECT_LT(loudest, 32767) << "a sample at full scale";
  EXPECT_GT(loudest, 3000) << "the game is hardly heard";
  EXPECT_GT(heard, frames * 367 / 2) << "silent more than half the time";
}

}  // namespace
}  // namespace pakumo
