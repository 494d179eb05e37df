// Nothing may allocate inside a game tick. This program counts every
// allocation (it replaces the global allocation functions) and plays whole
// games through a session with the real pictures and the headless port, tick
// by tick, with the frame-rate text drawn too.
// A tick's sounds and tunes are carried out through the port inside the tick,
// so they are counted with it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/call_log.h"
#include "engine/frame_timer.h"
#include "engine/replay_file.h"
#include "frontends/headless/headless_port.h"
#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "support/counting_allocator.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// The headless port, counting what the session asked of the speakers, so
// that the test knows the sounds and tunes were carried out in its ticks.
class CountingPort : public HeadlessPort {
 public:
  void PlaySound(int sound) override {
    ++sounds;
    if (sound == SoundExplosion) ++explosions;
  }
  bool OpenTune(const char*) override {
    ++tunes_opened;
    return true;
  }
  int sounds = 0;
  int explosions = 0;
  int tunes_opened = 0;
};

struct AllocatingTick {
  long tick;
  int scene;
  long allocations;
  std::array<std::size_t, 8> sizes;
};

struct WholeGame {
  const char* name;
  const char* replay;
  bool traced;     // a call log attached, as a traced headless run has
  int explosions;  // the explosion sound is played at least this often
};

void PrintTo(const WholeGame& game, std::ostream* os) {
  *os << game.replay << (game.traced ? " traced" : "");
}

// Runs in a folder of its own, whose score file holds 0 and whose frame-rate
// switch is on.
class NoAllocation : public ::testing::TestWithParam<WholeGame> {
 protected:
  void SetUp() override {
    fs::create_directories("data");
    std::ofstream("data/ranking.pkm", std::ios::binary) << "0\r\n";
    std::ofstream("data/fps.txt", std::ios::binary) << "";
  }

  testing::InScratchFolder scratch_{"pakumo-alloc"};
};

TEST_P(NoAllocation, NoTickAllocates) {
  ReplayParseResult replay =
      LoadReplayFile(std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/" + GetParam().replay);
  ASSERT_TRUE(replay.ok()) << replay.error;

  CountingPort port;
  CallLog log;
  std::uint32_t clock_ms = 0;
  FrameTimer timer(clock_ms);
  Session session(port, LoadPictureList(), timer, GetParam().traced ? &log : nullptr);
  session.Start();
  ASSERT_EQ(session.game().s.ShowFps, 1) << "the frame-rate text is drawn too";

  ReplayCursor cursor(std::move(replay.runs));
  std::vector<AllocatingTick> allocating;
  allocating.reserve(static_cast<std::size_t>(cursor.total_ticks()));
  long play_ticks = 0;
  long tick = 0;
  while (!cursor.finished()) {
    ++tick;
    clock_ms += FrameTimer::Interval;
    timer.Poll(clock_ms);
    const std::uint8_t input = cursor.Next();
    log.Clear();  // as the trace writer empties it after every tick

    testing::allocations.Start();
    session.Tick(input);
    testing::allocations.Stop();

    const int scene = session.game().s.Scene;
    if (scene == ScenePlay) ++play_ticks;
    if (testing::allocations.count != 0)
      allocating.push_back(
          {tick, scene, testing::allocations.count, testing::allocations.first_sizes});
  }
  session.Escape();

  // The replay really plays: a long stage, its sounds and both tunes.
  EXPECT_GT(play_ticks, 1000);
  EXPECT_GT(port.sounds, 0);
  EXPECT_GE(port.explosions, GetParam().explosions);
  EXPECT_GE(port.tunes_opened, 2);

  for (const AllocatingTick& t : allocating) {
    std::string what;
    for (long i = 0; i < t.allocations && i < static_cast<long>(t.sizes.size()); ++i)
      what += (i == 0 ? "" : ", ") + std::to_string(t.sizes[static_cast<std::size_t>(i)]);
    ADD_FAILURE() << "tick " << t.tick << " (scene " << t.scene << ") made " << t.allocations
                  << " allocations, of " << what << (t.allocations > 8 ? ", ..." : "") << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Replays, NoAllocation,
                         ::testing::Values(WholeGame{"clear", "clear.txt", false, 2},
                                           WholeGame{"clear_traced", "clear.txt", true, 2},
                                           WholeGame{"gameover", "gameover.txt", false, 0},
                                           WholeGame{"gameover_traced", "gameover.txt", true, 0}),
                         [](const ::testing::TestParamInfo<WholeGame>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pakumo
