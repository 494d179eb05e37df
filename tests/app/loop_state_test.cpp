// A moment of the player's loop saved as bytes and read back: the frames
// and sounds that follow are those of the run that simply went on, into the
// same loop or a new one; a state that is not right is refused without
// touching anything; the player's own settings stay as they are now.
#include "app/loop_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/player_loop.h"
#include "app/saved_state.h"
#include "app/settings.h"
#include "engine/replay_file.h"
#include "engine/state_bytes.h"
#include "game/assets/assets.h"
#include "support/recording_port.h"
#include "support/recording_sound.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The clear game's input, tick by tick.
const std::vector<std::uint8_t>& ClearInputs() {
  static const std::vector<std::uint8_t> inputs = [] {
    const ReplayParseResult parsed =
        LoadReplayFile(std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/clear.txt");
    std::vector<std::uint8_t> all;
    for (const ReplayRun& run : parsed.runs) all.insert(all.end(), run.count, run.input);
    return all;
  }();
  return inputs;
}

std::uint64_t Digest(const Surface& surface) {
  const std::uint32_t* p = surface.pixels();
  return StateDigest({reinterpret_cast<const std::uint8_t*>(p),
                      static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight * 4});
}

// A player's loop fed the clear game through its keyboard, one tick every
// 50 ms of a clock set by hand, with what it drew and played after each
// tick written down.
struct Player {
  explicit Player(testing::RecordingPort& port) : loop(port, clock, LoadPictureList(), Settings{}) {
    loop.Start();
    loop.ConnectSound(&sound);
    loop.Shown(true);
  }
  // The loop's moment and the clock it keeps its times by, as a frontend
  // saves them together.
  template <typename Fields>
  void Visit(Fields& fields) {
    loop.VisitState(fields);
    fields(clock.now);
  }
  SavedState Saved() {
    return SavedState([this](auto& fields) { Visit(fields); });
  }
  Bytes Save(SavedState& saved, std::uint64_t game = 0) {
    Bytes bytes(saved.size());
    EXPECT_TRUE(saved.Save(bytes, game, [this](auto& fields) { Visit(fields); }));
    return bytes;
  }
  StateRefusal Read(SavedState& saved, const Bytes& bytes, std::uint64_t game = 0) {
    const StateRefusal refusal = saved.Read(bytes, game, [this](auto& fields) { Visit(fields); });
    if (refusal == StateRefusal::None) loop.StateRead();
    return refusal;
  }
  // Runs the ticks up to `tick` (the tick count after it), returning what
  // each tick drew and played.
  std::vector<std::string> RunTo(long tick) {
    std::vector<std::string> seen;
    while (loop.ticks() < tick) {
      const std::uint8_t input = ClearInputs()[static_cast<std::size_t>(loop.ticks())];
      loop.Hold(InputSource::Keyboard, input);
      clock.now += 50;
      sound.calls.clear();
      EXPECT_TRUE(loop.Advance());
      std::string line =
          std::to_string(loop.ticks()) + " " + std::to_string(Digest(loop.surface()));
      for (const std::string& call : sound.calls) line += ", " + call;
      seen.push_back(line);
    }
    return seen;
  }

  SetClock clock{5000};
  testing::RecordingSound sound;
  PlayerLoop loop;
};

class LoopStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("data");
    testing::WriteAll("data/ranking.pkm", "0\r\n");
    // The tunes, so that their clock plays, holds and ends as in a game.
    for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
      fs::copy_file(fs::path(PAKUMO_SOURCE_DIR) / "assets/music" / tune, tune);
  }
  testing::InScratchFolder scratch_{"pakumo-loop-state"};
  testing::RecordingPort port_;
};

// Saved on the title, in the iris, at the stage's start and deep in it: read
// back into the loop that went on past it, or into a new one, each gives
// the frames, sounds and tunes of the run that was never interrupted.
TEST_F(LoopStateTest, AMomentReadBackGivesTheFramesAndSoundsOfTheRunThatWentOn) {
  Player first(port_);
  SavedState saved = first.Saved();
  constexpr long End = 700;
  std::vector<std::string> went_on;
  std::vector<std::pair<long, Bytes>> moments;
  for (const long at : {1L, 60L, 123L, 124L, 450L}) {
    const std::vector<std::string> part = first.RunTo(at);
    went_on.insert(went_on.end(), part.begin(), part.end());
    moments.emplace_back(at, first.Save(saved));
  }
  const std::vector<std::string> rest = first.RunTo(End);
  went_on.insert(went_on.end(), rest.begin(), rest.end());

  for (const auto& [at, bytes] : moments) {
    const std::vector<std::string> expected(went_on.begin() + at, went_on.end());
    ASSERT_EQ(first.Read(saved, bytes), StateRefusal::None) << at;
    EXPECT_EQ(first.RunTo(End), expected) << "read back into the same loop at " << at;

    Player second(port_);
    SavedState theirs = second.Saved();
    ASSERT_EQ(second.Read(theirs, bytes), StateRefusal::None) << at;
    EXPECT_EQ(second.RunTo(End), expected) << "read into a new loop at " << at;
  }
}

// Each state that is not right is refused, and the loop is left exactly as
// it was.
TEST_F(LoopStateTest, AStateThatIsNotRightIsRefusedAndChangesNothing) {
  Player player(port_);
  SavedState saved = player.Saved();
  player.RunTo(130);
  const Bytes good = player.Save(saved, 7);
  player.RunTo(140);
  const Bytes now = player.Save(saved, 7);

  struct Case {
    const char* name;
    Bytes bytes;
    std::uint64_t game;
    StateRefusal refusal;
  };
  Bytes damaged = good;
  damaged[SavedState::HeaderSize + 1000] ^= 1;
  Bytes cut(good.begin(), good.begin() + 20);
  Bytes longer = good;
  longer.push_back(0);
  Bytes longer_shape;
  {
    std::uint8_t extra = 0;
    SavedState other([&](auto& fields) {
      player.Visit(fields);
      fields(extra);
    });
    longer_shape.resize(other.size());
    other.Save(longer_shape, 7, [&](auto& fields) {
      player.Visit(fields);
      fields(extra);
    });
  }
  Bytes no_such_scene;
  {
    Player odd(port_);
    odd.RunTo(130);
    odd.loop.session().game().s.Scene = static_cast<SceneId>(200);
    SavedState theirs = odd.Saved();
    no_such_scene = odd.Save(theirs, 7);
  }
  const std::vector<Case> cases{
      {"damaged", damaged, 7, StateRefusal::Damaged},
      {"cut short", cut, 7, StateRefusal::NotAState},
      {"empty", {}, 7, StateRefusal::NotAState},
      {"one byte more", longer, 7, StateRefusal::NotAState},
      {"another shape", longer_shape, 7, StateRefusal::OtherShape},
      {"another game", good, 8, StateRefusal::OtherGame},
      {"a scene that does not exist", no_such_scene, 7, StateRefusal::BadValue},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player.Read(saved, c.bytes, c.game), c.refusal) << c.name;
    EXPECT_EQ(player.Save(saved, 7), now) << c.name << ": something changed";
  }
  EXPECT_EQ(player.Read(saved, good, 7), StateRefusal::None);
  EXPECT_EQ(player.loop.ticks(), 130);
}

// A tap that came and went before the moment was saved still counts in the
// tick after it is read back.
TEST_F(LoopStateTest, ATapLatchedBeforeTheMomentCountsAfterItIsReadBack) {
  Player player(port_);
  SavedState saved = player.Saved();
  player.RunTo(10);
  player.loop.Hold(InputSource::Keyboard, InputButton2);
  player.loop.Hold(InputSource::Keyboard, 0);
  const Bytes tapped = player.Save(saved);
  for (int pass = 0; pass < 2; ++pass) {
    player.clock.now += 50;
    ASSERT_TRUE(player.loop.Advance());
    EXPECT_EQ(player.loop.session().game().input, InputButton2) << "pass " << pass;
    ASSERT_EQ(player.Read(saved, tapped), StateRefusal::None);
  }
}

// Back from elsewhere, the game waits for a key: a moment saved then waits
// again when read back; and the key that said to go on, still held, counts
// for nothing after it, read back or not.
TEST_F(LoopStateTest, TheWaitAfterTheFocusCameBackAndTheKeyItIgnoresAreTheMoments) {
  Player player(port_);
  SavedState saved = player.Saved();
  player.RunTo(20);
  player.loop.SetFocused(false);
  player.loop.SetFocused(true);
  const Bytes waiting = player.Save(saved);
  player.loop.Hold(InputSource::Keyboard, InputButton1);
  ASSERT_TRUE(player.loop.GoOnAtAPress());
  player.loop.Hold(InputSource::Keyboard, InputButton1);  // held on: ignored
  const Bytes ignoring = player.Save(saved);
  player.clock.now += 50;
  ASSERT_TRUE(player.loop.Advance());
  EXPECT_EQ(player.loop.session().game().input, 0u);
  player.loop.Hold(InputSource::Keyboard, 0);  // let go: it would count again now

  ASSERT_EQ(player.Read(saved, waiting), StateRefusal::None);
  player.clock.now += 50;
  EXPECT_FALSE(player.loop.Advance()) << "waiting for a key again";
  EXPECT_FALSE(player.loop.notice().empty());
  ASSERT_EQ(player.Read(saved, ignoring), StateRefusal::None);
  player.loop.Hold(InputSource::Keyboard, InputButton1);
  player.clock.now += 50;
  ASSERT_TRUE(player.loop.Advance());
  EXPECT_EQ(player.loop.session().game().input, 0u) << "the key held on still counts for nothing";
}

// The volume and mute are the player's as they are now; the pause and its
// notice are the moment's.
TEST_F(LoopStateTest, TheVolumeStaysThePlayersAndThePauseIsTheMoments) {
  Player player(port_);
  SavedState saved = player.Saved();
  player.RunTo(30);
  player.loop.SetPaused(true);
  const Bytes paused = player.Save(saved);
  player.loop.SetPaused(false);
  player.loop.StepVolume(-1);
  player.loop.ToggleMute();
  player.RunTo(60);  // the volume notice has gone
  ASSERT_TRUE(player.loop.notice().empty());
  player.loop.TakeChanges();
  ASSERT_EQ(player.Read(saved, paused), StateRefusal::None);
  EXPECT_TRUE(player.loop.paused());
  EXPECT_EQ(player.loop.notice().lines().size(), 4u) << "the pause notice shows";
  EXPECT_TRUE(player.loop.TakeChanges().notice);
  EXPECT_EQ(player.loop.volume(), 90);
  EXPECT_TRUE(player.loop.muted());
  player.clock.now += 50;
  EXPECT_FALSE(player.loop.Advance()) << "standing still, as when it was saved";
}

}  // namespace
}  // namespace pakumo
