// The core's save states, as RetroArch's save states, rewind and run-ahead
// use them: a state saved at any frame and read back, into the same core or
// in another process, gives exactly the pictures and sound of the run that
// went on; run-ahead's save, run and read back every frame leaves the sound
// the player hears untouched; and a state that is not this game's is refused
// with a message while the game goes on as if nothing had been read.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/state_bytes.h"
#include "frontends/libretro/core_host.h"
#include "frontends/libretro/core_test_support.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

using testing::CoreHost;
using Trail = std::vector<std::string>;  // a frame's picture and sound, one line each

std::string Seen(const CoreHost& host) {
  const auto* sound = reinterpret_cast<const std::uint8_t*>(host.audio.data());
  char line[40];
  std::snprintf(line, sizeof line, "%016llx %016llx",
                static_cast<unsigned long long>(host.FrameDigest()),
                static_cast<unsigned long long>(StateDigest({sound, host.audio.size() * 2})));
  return line;
}

Trail RunOn(CoreHost& host, long frames) {
  Trail trail;
  for (long i = 0; i < frames; ++i) {
    host.Run();
    trail.push_back(Seen(host));
  }
  return trail;
}

class CoreStateTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.save_directory = (scratch_.path() / "saves").string(); }
  testing::ScratchFolder scratch_{"pakumo-core-state"};
  CoreHost host_;
};

// Saved on the title, mid-iris, at a frame between two ticks, in the stage
// and at the results, then read back after the game went on: the same
// frames and sound again, in this process and in another.
TEST_F(CoreStateTest, AStateReadBackGivesTheFramesAndSoundOfTheRunThatWentOn) {
  ASSERT_TRUE(host_.Load(testing::ReplayText("clear.txt")));
  const std::size_t size = host_.StateSize();
  constexpr long After = 400;
  for (const long at : {3L, 130L, 488L, 490L, 1600L, 10850L}) {
    host_.Run(static_cast<int>(at - static_cast<long>(host_.sample_counts.size())));
    const std::vector<std::uint8_t> state = host_.Save();
    ASSERT_EQ(state.size(), size) << "a state is the same size at every frame";
    const Trail went_on = RunOn(host_, After);
    ASSERT_TRUE(host_.Read(state)) << at;
    EXPECT_EQ(RunOn(host_, After), went_on) << "read back at frame " << at;

    // In another process, from a file.
    const auto file = scratch_.path() / ("state-" + std::to_string(at));
    testing::WriteAll(file, std::string(state.begin(), state.end()));
    const auto out = scratch_.path() / ("trail-" + std::to_string(at));
    const testing::RunResult other = testing::Shell(
        testing::Quote(PAKUMO_CORE_RUNNER) + " " + testing::Quote(host_.save_directory) + " " +
        testing::Quote(testing::ReplayPath("clear.txt")) + " " + testing::Quote(file.string()) +
        " " + std::to_string(After) + " " + testing::Quote(out.string()));
    ASSERT_EQ(other.status, 0) << other.out;
    std::string expected;
    for (const std::string& line : went_on) expected += line + "\n";
    EXPECT_EQ(testing::ReadAll(out), expected) << "read in another process at frame " << at;
  }
}

// A game played on the pad: the moment holds what the pad latched, and a
// read-back game plays on with the player's input as before.
TEST_F(CoreStateTest, APlayedGameReadBackPlaysOnAsBefore) {
  ASSERT_TRUE(host_.Load());
  const std::vector<std::uint8_t> inputs = testing::ReplayInputs("clear.txt");
  auto play = [&](long from, long frames) {
    Trail trail;
    for (long frame = from; frame < from + frames; ++frame) {
      const std::uint8_t input = inputs[static_cast<std::size_t>(frame / 3)];
      host_.pad = {};
      host_.pad[retro::JoypadUp] = (input & 0x01) != 0;
      host_.pad[retro::JoypadDown] = (input & 0x02) != 0;
      host_.pad[retro::JoypadLeft] = (input & 0x04) != 0;
      host_.pad[retro::JoypadRight] = (input & 0x08) != 0;
      host_.pad[retro::JoypadB] = (input & 0x10) != 0;
      host_.pad[retro::JoypadA] = (input & 0x20) != 0;
      host_.Run();
      trail.push_back(Seen(host_));
    }
    return trail;
  };
  play(0, 700);
  const std::vector<std::uint8_t> state = host_.Save();
  const Trail went_on = play(700, 300);
  ASSERT_TRUE(host_.Read(state));
  EXPECT_EQ(play(700, 300), went_on);
}

// Run-ahead as RetroArch does it with one instance: each frame is run, saved,
// run once more ahead and read back. The sound the player hears (each first
// run's) is the plain run's, sample for sample, and the picture shown is the
// frame after it.
TEST_F(CoreStateTest, RunAheadLeavesTheSoundAsItWasAndShowsTheNextFrame) {
  ASSERT_TRUE(host_.Load(testing::ReplayText("gameover.txt")));
  host_.Run(450);  // into the stage, the game's tune playing
  const std::vector<std::uint8_t> start = host_.Save();
  constexpr long Frames = 600;
  std::vector<std::vector<std::int16_t>> plain_sound;
  std::vector<std::uint64_t> plain_pictures;
  for (long i = 0; i <= Frames; ++i) {
    host_.Run();
    plain_sound.push_back(host_.audio);
    plain_pictures.push_back(host_.FrameDigest());
  }
  ASSERT_TRUE(host_.Read(start));
  for (long i = 0; i < Frames; ++i) {
    host_.Run();
    ASSERT_EQ(host_.audio, plain_sound[static_cast<std::size_t>(i)]) << "frame " << i;
    const std::vector<std::uint8_t> state = host_.Save();
    host_.Run();
    ASSERT_EQ(host_.FrameDigest(), plain_pictures[static_cast<std::size_t>(i) + 1]) << i;
    ASSERT_TRUE(host_.Read(state));
  }
}

// What is not a state of this very game is refused with a message, and the
// game goes on exactly as if nothing had been read.
TEST_F(CoreStateTest, AStateThatIsNotThisGamesIsRefusedAndTheGameGoesOn) {
  ASSERT_TRUE(host_.Load(testing::ReplayText("clear.txt")));
  host_.Run(200);
  const std::vector<std::uint8_t> good = host_.Save();
  const Trail went_on = RunOn(host_, 60);
  ASSERT_TRUE(host_.Read(good));

  std::vector<std::uint8_t> damaged = good;
  damaged[damaged.size() / 2] ^= 0x40;
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad{
      {"damaged", damaged}, {"cut short", cut}, {"empty", {}}, {"one byte more", longer}};
  for (const auto& [name, state] : bad) {
    host_.messages.clear();
    EXPECT_FALSE(host_.Read(state)) << name;
    EXPECT_EQ(host_.messages.size(), 1u) << name;
  }
  EXPECT_EQ(RunOn(host_, 60), went_on);
}

TEST(CoreState, AWatchedGamesStateIsNotAPlayedGames) {
  testing::ScratchFolder scratch("pakumo-core-state");
  std::vector<std::uint8_t> watched;
  {
    CoreHost first;
    first.save_directory = scratch.path().string();
    ASSERT_TRUE(first.Load(testing::ReplayText("clear.txt")));
    first.Run(100);
    watched = first.Save();
  }
  CoreHost played;
  played.save_directory = scratch.path().string();
  ASSERT_TRUE(played.Load());
  EXPECT_FALSE(played.Read(watched));
  ASSERT_EQ(played.messages.size(), 1u);
  EXPECT_EQ(played.messages[0], "pakumo: the state can't be loaded: it was saved in another game");
}

}  // namespace
}  // namespace pakumo
