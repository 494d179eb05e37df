// The core as a player plays it in a frontend: a tap of the pad or a key
// that comes and goes between two ticks still counts; Start pauses with the
// loop's notice, every sound held, and Select then quits, the frontend asked
// to end the core; the options turn the music off and the volume down; and
// no frame allocates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontends/libretro/core_host.h"
#include "frontends/libretro/core_test_support.h"
#include "support/counting_allocator.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

using testing::CoreHost;
using Digests = std::vector<std::uint64_t>;

class CorePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { save_directory_ = scratch_.path().string(); }
  // A played game's frames, with `between` run before each frame.
  Digests Frames(long frames, const std::function<void(CoreHost&, long)>& between) {
    CoreHost host;
    host.save_directory = save_directory_;
    EXPECT_TRUE(host.Load());
    Digests digests;
    for (long frame = 0; frame < frames; ++frame) {
      between(host, frame);
      host.Run();
      digests.push_back(host.FrameDigest());
    }
    return digests;
  }
  testing::ScratchFolder scratch_{"pakumo-core-play"};
  std::string save_directory_;
};

// The title shows from the second tick; a tap lasting one frame between the
// 34th and 35th ticks starts the game at the 35th, as a tap does in the
// window.
TEST_F(CorePlayTest, ATapBetweenTwoTicksCountsInTheNext) {
  constexpr long Tap = 100;  // a frame between two ticks
  static_assert(Tap % 3 == 1);
  const Digests still = Frames(200, [](CoreHost&, long) {});
  const Digests pad =
      Frames(200, [](CoreHost& host, long frame) { host.pad[retro::JoypadB] = frame == Tap; });
  const Digests key = Frames(200, [](CoreHost& host, long frame) {
    if (frame == Tap) {
      host.Key(true, 'z');
      host.Key(false, 'z');
    }
  });
  for (const Digests* tapped : {&pad, &key}) {
    EXPECT_TRUE(std::equal(still.begin(), still.begin() + Tap + 2, tapped->begin()));
    EXPECT_NE((*tapped)[Tap + 2], still[Tap + 2]) << "the tick after the tap starts the game";
  }
  EXPECT_EQ(pad, key);
}

TEST_F(CorePlayTest, StartPausesWithTheNoticeAndSelectThenQuits) {
  CoreHost host;
  host.save_directory = save_directory_;
  ASSERT_TRUE(host.Load());
  host.Run(90);
  const std::vector<std::uint32_t> title = host.frame;
  host.pad[retro::JoypadSelect] = 1;  // Select alone does nothing
  host.Run(2);
  host.pad = {};
  host.pad[retro::JoypadStart] = 1;
  host.Run();
  host.pad = {};
  const std::vector<std::uint32_t> paused = host.frame;
  EXPECT_NE(testing::FirstDifference(paused, title), "") << "the pause notice shows";
  host.Run(60);
  EXPECT_EQ(host.frame, paused) << "no tick runs while paused";
  EXPECT_TRUE(std::all_of(host.audio.begin(), host.audio.end(), [](std::int16_t s) {
    return s == 0;
  })) << "every sound holds";
  EXPECT_FALSE(host.asked_to_end);

  host.pad[retro::JoypadSelect] = 1;
  host.Run();
  EXPECT_TRUE(host.asked_to_end) << "Select while paused quits";
  host.Run(10);  // a frontend may run a frame or two more
}

double Loudness(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The title's tune, with the options as a player set them.
std::vector<std::int16_t> TitleSound(const std::string& save_directory,
                                     const std::map<std::string, std::string>& options) {
  CoreHost host;
  host.save_directory = save_directory;
  host.options = options;
  EXPECT_TRUE(host.Load());
  host.Run(30);
  std::vector<std::int16_t> sound;
  for (int i = 0; i < 120; ++i) {
    host.Run();
    sound.insert(sound.end(), host.audio.begin(), host.audio.end());
  }
  return sound;
}

TEST_F(CorePlayTest, TheOptionsTurnTheMusicOffAndTheVolumeDown) {
  const std::vector<std::int16_t> full = TitleSound(save_directory_, {});
  ASSERT_GT(Loudness(full), 500) << "the title's tune is heard";
  EXPECT_EQ(Loudness(TitleSound(save_directory_, {{"pakumo_music", "off"}})), 0.0);
  // Half the volume is a quarter of the amplitude, as in the window.
  EXPECT_NEAR(Loudness(TitleSound(save_directory_, {{"pakumo_volume", "50"}})) / Loudness(full),
              0.25, 0.005);
  // A value the core never offered keeps the default.
  EXPECT_EQ(TitleSound(save_directory_, {{"pakumo_volume", "55"}, {"pakumo_music", "loud"}}), full);
}

// Of the loop's own keys, those RetroArch leaves free work as in the window:
// - and = step the volume (held, they repeat), Pause pauses. P, Esc and M
// are RetroArch's hotkeys, and do nothing in the core.
TEST_F(CorePlayTest, TheLoopsKeysRetroArchLeavesFreeWorkAsInTheWindow) {
  struct Heard {
    Digests frames;
    std::vector<std::vector<std::int16_t>> sound;
    bool asked_to_end = false;
  };
  auto play = [&](const std::function<void(CoreHost&, long)>& keys) {
    CoreHost host;
    host.save_directory = save_directory_;
    EXPECT_TRUE(host.Load());
    Heard heard;
    for (long frame = 0; frame < 300; ++frame) {
      keys(host, frame);
      host.Run();
      heard.frames.push_back(host.FrameDigest());
      heard.sound.push_back(host.audio);
    }
    heard.asked_to_end = host.asked_to_end;
    return heard;
  };
  auto press = [](CoreHost& host, unsigned key) {
    host.Key(true, key);
    host.Key(false, key);
  };
  auto loudness = [](const Heard& heard, long from, long to) {
    std::vector<std::int16_t> all;
    for (long f = from; f < to; ++f)
      all.insert(all.end(), heard.sound[static_cast<std::size_t>(f)].begin(),
                 heard.sound[static_cast<std::size_t>(f)].end());
    return Loudness(all);
  };
  const Heard still = play([](CoreHost&, long) {});
  const Heard keyed = play([&](CoreHost& host, long frame) {
    if (frame == 30) {
      host.Key(true, '-');
      host.Key(true, '-');  // held: it repeats
      host.Key(false, '-');
      for (const unsigned key : {unsigned{'m'}, unsigned{'p'}, unsigned{retro::KeyEscape}})
        press(host, key);
    }
    if (frame == 120) press(host, '=');
    if (frame == 200) press(host, retro::KeyPause);
  });
  // Two steps down: 80 %, 0.64 of the amplitude; one up: 90 %, 0.81.
  EXPECT_NEAR(loudness(keyed, 40, 110) / loudness(still, 40, 110), 0.64, 0.005);
  EXPECT_NEAR(loudness(keyed, 130, 195) / loudness(still, 130, 195), 0.81, 0.005);
  // Once the volume's notice has gone, the same game as untouched: M did
  // not mute, P did not pause, Esc did not quit.
  EXPECT_TRUE(std::equal(still.frames.begin() + 105, still.frames.begin() + 120,
                         keyed.frames.begin() + 105));
  EXPECT_FALSE(keyed.asked_to_end);
  // From the Pause key on, nothing moves.
  for (long f = 202; f < 300; ++f)
    EXPECT_EQ(keyed.frames[static_cast<std::size_t>(f)], keyed.frames[201]) << "frame " << f;
  EXPECT_NE(still.frames[299], keyed.frames[299]);
}

TEST_F(CorePlayTest, AnOptionChangedWhilePlayingShowsTheNewVolume) {
  CoreHost host;
  host.save_directory = save_directory_;
  ASSERT_TRUE(host.Load());
  EXPECT_EQ(host.option_keys, (std::vector<std::string>{"pakumo_music", "pakumo_volume"}));
  host.Run(91);  // just after a tick
  const std::vector<std::uint32_t> before = host.frame;
  host.SetOption("pakumo_volume", "70");
  host.Run();
  EXPECT_NE(testing::FirstDifference(host.frame, before), "") << "the volume notice shows";
}

// No frame allocates: not a tick, not the picture, not the sound. The one
// frame of a played game that puts a new best score on disk writes a file,
// which does; making the game again does too, and is counted.
TEST(CoreAllocations, NoFrameAllocatesButTheOneThatSavesABestScore) {
  testing::ScratchFolder scratch("pakumo-core-allocations");
  const std::vector<std::uint8_t> inputs = testing::ReplayInputs("clear.txt");
  const long frames = 3 * static_cast<long>(inputs.size());
  {
    CoreHost watched;
    watched.save_directory = scratch.path().string();
    ASSERT_TRUE(watched.Load(testing::ReplayText("clear.txt")));
    watched.sample_counts.reserve(static_cast<std::size_t>(frames) + 10);
    watched.audio.reserve(4096);
    testing::allocations.Start();
    watched.Run(static_cast<int>(frames));
    testing::allocations.Stop();
    EXPECT_EQ(testing::allocations.count, 0)
        << "first size " << testing::allocations.first_sizes[0];
    testing::allocations.Start();
    watched.Reset();
    testing::allocations.Stop();
    EXPECT_GT(testing::allocations.count, 0) << "the core's allocations are not counted";
  }
  CoreHost played;
  played.save_directory = scratch.path().string();
  ASSERT_TRUE(played.Load());
  played.sample_counts.reserve(static_cast<std::size_t>(frames) + 10);
  played.audio.reserve(4096);
  std::vector<long> allocating;
  for (long frame = 0; frame < frames; ++frame) {
    const std::uint8_t input = inputs[static_cast<std::size_t>(frame / 3)];
    played.pad = {};
    played.pad[retro::JoypadUp] = (input & 0x01) != 0;
    played.pad[retro::JoypadLeft] = (input & 0x04) != 0;
    played.pad[retro::JoypadRight] = (input & 0x08) != 0;
    played.pad[retro::JoypadB] = (input & 0x10) != 0;
    played.pad[retro::JoypadA] = (input & 0x20) != 0;
    testing::allocations.Start();
    played.Run();
    testing::allocations.Stop();
    if (testing::allocations.count != 0) allocating.push_back(frame);
  }
  ASSERT_EQ(allocating.size(), 1u) << "frames that allocate";
  EXPECT_NE(testing::ReadAll(scratch.path() / "pakumo/data/ranking.pkm"), "0\r\n");
}

}  // namespace
}  // namespace pakumo
