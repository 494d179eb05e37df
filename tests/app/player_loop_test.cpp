// The player's loop without a window: the clock, latched presses, standing
// still on pause and lost focus, the pad's Back, the volume and mute steps
// with their notice, recording and replaying. The input a tick read is the
// game's `input` after it.
#include "app/player_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "engine/replay_file.h"
#include "game/core/game_state.h"
#include "support/recording_port.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RecordingPort;

// The notice's lines as text, one string each.
std::vector<std::string> Lines(const Notice& notice) {
  std::vector<std::string> lines;
  for (const NoticeLine& line : notice.lines()) lines.emplace_back(line.text);
  return lines;
}

const std::vector<std::string> PauseNotice{"paused", "", "P, Pause or Start: go on",
                                           "Esc (Back on a pad): quit"};

class PlayerLoopTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t T0 = 1000;  // when the loop starts

  void SetUp() override {
    fs::create_directories("data");
    testing::WriteAll("data/ranking.pkm", "0\r\n");
    loop_.Start();
    loop_.Shown(true);
    loop_.TakeChanges();
  }

  // Advances to `ms` after the start; the input the tick read, or -1 when no
  // tick ran.
  long long TickAt(std::uint32_t ms) {
    if (!loop_.Advance(T0 + ms)) return -1;
    return static_cast<long long>(loop_.session().game().input);
  }

  testing::InScratchFolder scratch_{"pakumo-player-loop"};
  RecordingPort port_;
  Settings settings_;
  PlayerLoop loop_{port_, ImageList{}, settings_, T0};
};

// ---- the clock -------------------------------------------------------------

TEST_F(PlayerLoopTest, TicksEvery50MsFromTheStartAndNeverCatchesUp) {
  EXPECT_EQ(TickAt(0), 0) << "the first tick is due at once";
  EXPECT_EQ(TickAt(49), -1);
  EXPECT_EQ(loop_.MsUntilNext(T0 + 49), 1u);
  EXPECT_EQ(TickAt(50), 0);
  // A stall of half a second gives one tick, and the next is 50 ms on.
  EXPECT_EQ(TickAt(550), 0);
  EXPECT_EQ(TickAt(551), -1);
  EXPECT_EQ(TickAt(599), -1);
  EXPECT_EQ(TickAt(600), 0);
  EXPECT_EQ(loop_.ticks(), 4);
}

// ---- input -----------------------------------------------------------------

TEST_F(PlayerLoopTest, APressShorterThanATickCountsInTheNextTickOnly) {
  ASSERT_EQ(TickAt(0), 0);
  loop_.Hold(InputSource::Keyboard, InputButton1);
  loop_.Hold(InputSource::Keyboard, 0);
  loop_.Press(InputButton2);  // a device that reports presses as events
  EXPECT_EQ(TickAt(50), static_cast<long long>(InputButton1 | InputButton2));
  EXPECT_EQ(TickAt(100), 0);
}

TEST_F(PlayerLoopTest, AnInputStaysHeldWhileAnySourceHoldsIt) {
  loop_.Hold(InputSource::Keyboard, InputLeft | InputButton2);
  loop_.Hold(InputSource::Pad, InputLeft);
  loop_.Hold(InputSource::Touch, InputButton1);
  EXPECT_EQ(TickAt(0), static_cast<long long>(InputLeft | InputButton1 | InputButton2));
  loop_.Hold(InputSource::Keyboard, 0);
  EXPECT_EQ(TickAt(50), static_cast<long long>(InputLeft | InputButton1));
  loop_.ReleaseAll();
  EXPECT_EQ(TickAt(100), 0);
}

// ---- standing still --------------------------------------------------------

// Each way of standing still, and each way of going on.
struct StillCase {
  const char* name;
  void (*stand_still)(PlayerLoop&);
  void (*go_on)(PlayerLoop&);
};

const StillCase StillCases[] = {
    {"PauseKey", [](PlayerLoop& l) { l.TogglePause(); }, [](PlayerLoop& l) { l.TogglePause(); }},
    {"FocusLost", [](PlayerLoop& l) { l.SetFocused(false); },
     [](PlayerLoop& l) { l.SetFocused(true); }},
};

class StandingStill : public PlayerLoopTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StandingStill, RunsNoTickHoldsTheSoundAndForgetsPresses) {
  ASSERT_EQ(TickAt(0), 0);
  loop_.Hold(InputSource::Keyboard, InputRight);  // held through it
  loop_.Press(InputButton1);                      // tapped just before it
  GetParam().stand_still(loop_);
  LoopChanges changes = loop_.TakeChanges();
  EXPECT_TRUE(changes.hold);
  EXPECT_TRUE(changes.notice);
  EXPECT_TRUE(loop_.sound_held());
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);

  for (std::uint32_t ms = 50; ms <= 2000; ms += 50) EXPECT_EQ(TickAt(ms), -1) << ms;
  EXPECT_EQ(loop_.MsUntilNext(T0 + 2000), 1000u) << "nothing to wake for";
  loop_.Press(InputButton2);  // pressed while standing still: forgotten
  loop_.Hold(InputSource::Pad, InputButton(3));
  loop_.Hold(InputSource::Pad, 0);

  GetParam().go_on(loop_);
  changes = loop_.TakeChanges();
  EXPECT_TRUE(changes.hold);
  EXPECT_FALSE(loop_.sound_held());
  EXPECT_TRUE(loop_.notice().empty());
  // Going on: what is held reads again; no press from before comes back,
  // and the clock does not catch up.
  EXPECT_EQ(TickAt(2010), static_cast<long long>(InputRight));
  EXPECT_EQ(TickAt(2050), -1);
  EXPECT_EQ(loop_.ticks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, StandingStill, ::testing::ValuesIn(StillCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PlayerLoopTest, PausedAndUnfocusedGoesOnOnlyWhenBothEnd) {
  loop_.TogglePause();
  loop_.SetFocused(false);
  loop_.SetFocused(true);
  EXPECT_TRUE(loop_.standing_still()) << "still paused";
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
  loop_.SetFocused(false);
  loop_.TogglePause();
  EXPECT_TRUE(loop_.standing_still()) << "still without the focus";
  loop_.SetFocused(true);
  EXPECT_FALSE(loop_.standing_still());
}

TEST_F(PlayerLoopTest, AWindowShownWithoutTheFocusStandsStillWithoutANotice) {
  PlayerLoop loop(port_, ImageList{}, settings_, T0);
  loop.Start();
  loop.Shown(false);
  const LoopChanges changes = loop.TakeChanges();
  EXPECT_TRUE(changes.hold);
  EXPECT_FALSE(changes.notice);
  EXPECT_TRUE(loop.notice().empty());
  EXPECT_FALSE(loop.Advance(T0));
  loop.SetFocused(true);
  EXPECT_TRUE(loop.Advance(T0 + 10));
}

TEST_F(PlayerLoopTest, BackQuitsOnlyWhilePausedAndTheBestScoreIsSaved) {
  ASSERT_EQ(TickAt(0), 0);
  loop_.session().game().s.HighScore = 777;
  loop_.Back();
  EXPECT_FALSE(loop_.closed()) << "Back while playing does nothing";
  loop_.TogglePause();
  loop_.Back();
  EXPECT_TRUE(loop_.closed());
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "777\r\n");
  EXPECT_EQ(TickAt(50), -1);
}

TEST_F(PlayerLoopTest, EscapeAndCloseEndTheSessionOnce) {
  loop_.Escape();
  EXPECT_TRUE(loop_.closed());
  port_.calls.clear();
  loop_.Escape();
  loop_.Close();
  EXPECT_TRUE(port_.calls.empty());
}

// ---- volume and mute ---------------------------------------------------------

TEST_F(PlayerLoopTest, VolumeStepsStayWithinZeroAndAHundredAndAStepUnmutes) {
  loop_.StepVolume(+1);
  EXPECT_EQ(loop_.volume(), 100);
  for (int want = 90; want >= 0; want -= 10) {
    loop_.StepVolume(-1);
    EXPECT_EQ(loop_.volume(), want);
  }
  loop_.StepVolume(-1);
  EXPECT_EQ(loop_.volume(), 0);
  loop_.ToggleMute();
  EXPECT_TRUE(loop_.muted());
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"sound off", "M: sound on"}));
  loop_.StepVolume(+1);
  EXPECT_FALSE(loop_.muted()) << "turning it up is to hear it";
  EXPECT_EQ(loop_.volume(), 10);
  EXPECT_TRUE(loop_.TakeChanges().volume);
}

TEST_F(PlayerLoopTest, TheVolumeNoticeShowsFor1200MsThenGivesWayToThePauseNotice) {
  loop_.TogglePause();
  loop_.TakeChanges();
  loop_.StepVolume(-1);
  LoopChanges changes = loop_.TakeChanges();
  EXPECT_TRUE(changes.volume);
  EXPECT_TRUE(changes.notice);
  EXPECT_EQ(Lines(loop_.notice()),
            (std::vector<std::string>{"volume 90 %", "- and =: down and up, M: off"}));
  EXPECT_EQ(loop_.MsUntilNext(T0 + 300), 0u) << "its time starts at the next Advance";
  loop_.Advance(T0 + 300);
  EXPECT_EQ(loop_.MsUntilNext(T0 + 1000), 500u);
  loop_.Advance(T0 + 1499);
  EXPECT_FALSE(loop_.TakeChanges().notice);
  loop_.Advance(T0 + 1500);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
  // Going on while no other notice shows takes the pause notice away.
  loop_.TogglePause();
  EXPECT_TRUE(loop_.notice().empty());
}

// A saved screenshot is told for as long as a volume step, over the game
// going on, and the notice that stood before comes back.
TEST_F(PlayerLoopTest, TheScreenshotNoticeShowsFor1200MsWhileTheGameGoesOn) {
  loop_.ScreenshotSaved();
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"screenshot saved"}));
  EXPECT_NE(TickAt(0), -1) << "the game goes on under it";
  EXPECT_NE(TickAt(1150), -1);
  EXPECT_FALSE(loop_.TakeChanges().notice);
  EXPECT_NE(TickAt(1200), -1);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_TRUE(loop_.notice().empty());

  // Paused, the pause notice comes back after it.
  loop_.TogglePause();
  loop_.ScreenshotSaved();
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"screenshot saved"}));
  loop_.Advance(T0 + 2000);
  loop_.Advance(T0 + 3200);
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
}

// The title asks for Z. With eating bound elsewhere, a notice at the foot
// of the picture names the key while the title shows, gives way to the pause
// notice and comes back after it, and goes once the game starts.
TEST_F(PlayerLoopTest, TheEatKeyIsNamedOnTheTitleWhenItIsNotZ) {
  loop_.SetEatKey("Left Shift");
  std::uint32_t ms = 0;
  for (; ms < 10000 && loop_.session().game().s.Scene != SceneTitle; ms += 50) TickAt(ms);
  ASSERT_EQ(loop_.session().game().s.Scene, SceneTitle);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"press Left Shift to start"}));
  EXPECT_EQ(loop_.notice().place(), NoticePlace::Bottom);
  EXPECT_EQ(loop_.notice().lines()[0].scale, 2);

  loop_.TogglePause();
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
  EXPECT_EQ(loop_.notice().place(), NoticePlace::Middle);
  loop_.TogglePause();
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"press Left Shift to start"}));

  // The game itself reads its eat input, whatever key the frontend gives it.
  loop_.Hold(InputSource::Keyboard, InputButton1);
  for (int i = 0; i < 5; ++i) TickAt(ms += 50);
  EXPECT_NE(loop_.session().game().s.Scene, SceneTitle);
  EXPECT_TRUE(loop_.notice().empty());
}

TEST_F(PlayerLoopTest, ZOrNoKeyNamesNothingAndALongNameFitsTheLine) {
  for (std::uint32_t ms = 0; ms < 10000 && loop_.session().game().s.Scene != SceneTitle; ms += 50)
    TickAt(ms);
  ASSERT_EQ(loop_.session().game().s.Scene, SceneTitle);
  for (const char* name : {"Z", "z", ""}) {
    loop_.SetEatKey("C");
    EXPECT_FALSE(loop_.notice().empty());
    loop_.SetEatKey(name);
    EXPECT_TRUE(loop_.notice().empty()) << name;
  }
  loop_.SetEatKey("AudioRewind on the keypad or elsewhere");
  ASSERT_EQ(loop_.notice().lines().size(), 1u);
  const NoticeLine& line = loop_.notice().lines()[0];
  EXPECT_EQ(line.scale, 1);
  EXPECT_LE(line.text.size() * 8, 400u) << line.text;
}

TEST_F(PlayerLoopTest, StartsWithTheSettingsVolumeAndMute) {
  Settings quiet;
  quiet.volume = 30;
  quiet.muted = true;
  PlayerLoop loop(port_, ImageList{}, quiet, T0);
  loop.Start();
  loop.Shown(true);
  EXPECT_TRUE(loop.TakeChanges().volume);
  EXPECT_EQ(loop.volume(), 30);
  EXPECT_TRUE(loop.muted());
}

// ---- recording and replaying -------------------------------------------------

TEST_F(PlayerLoopTest, RecordsWhatEachTickReadAndAReplayPlaysItBackThenCloses) {
  {
    ReplayWriter writer;
    ASSERT_TRUE(writer.Open("game.txt"));
    loop_.Record(&writer);
    const InputStates held[] = {0, InputButton1, InputButton1, InputLeft | InputButton2};
    std::uint32_t ms = 0;
    for (const InputStates input : held) {
      loop_.Hold(InputSource::Keyboard, input);
      ASSERT_NE(TickAt(ms), -1);
      ms += 50;
    }
    loop_.Record(nullptr);
  }
  EXPECT_EQ(ReadAll("game.txt"), "pakumo-replay 1\n1 00\n2 10\n1 24\nend 4\n");

  ReplayParseResult parsed = LoadReplayFile("game.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ReplayCursor replay(std::move(parsed.runs));
  PlayerLoop watch(port_, ImageList{}, settings_, T0);
  watch.Replay(&replay);
  watch.Start();
  watch.Shown(true);
  watch.Hold(InputSource::Keyboard, InputRight);  // the keyboard plays no part
  std::vector<InputStates> read;
  for (std::uint32_t ms = 0; ms <= 500 && !watch.closed(); ms += 50)
    if (watch.Advance(T0 + ms)) read.push_back(watch.session().game().input);
  EXPECT_EQ(read,
            (std::vector<InputStates>{0, InputButton1, InputButton1, InputLeft | InputButton2}));
  EXPECT_TRUE(watch.closed()) << "the end of a replay closes the session";
}

}  // namespace
}  // namespace pakumo
