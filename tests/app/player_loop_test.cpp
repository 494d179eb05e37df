// The player's loop without a window: the clock, latched presses, standing
// still on pause and lost focus with every sound held, the commands, the
// volume and mute steps with their notice, the eat key's notice, recording
// and replaying, and what a watched replay may change. The input a tick read
// is the game's `input` after it.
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
#include "support/recording_sound.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RecordingPort;
using testing::RecordingSound;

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
    loop_.ConnectSound(&sound_);
    loop_.Shown(true);
    loop_.TakeChanges();
    sound_.calls.clear();
  }

  // Advances to `ms` after the start; the input the tick read, or -1 when no
  // tick ran.
  long long TickAt(std::uint32_t ms) {
    clock_.now = T0 + ms;
    if (!loop_.Advance()) return -1;
    return static_cast<long long>(loop_.session().game().input);
  }
  std::uint32_t MsUntilNextAt(std::uint32_t ms) {
    clock_.now = T0 + ms;
    return loop_.MsUntilNext();
  }
  // Runs ticks until the title shows; the time then.
  std::uint32_t UntilTheTitle() {
    std::uint32_t ms = 0;
    for (; ms < 10000 && loop_.session().game().s.Scene != SceneTitle; ms += 50) TickAt(ms);
    return ms;
  }

  testing::InScratchFolder scratch_{"pakumo-player-loop"};
  SetClock clock_{T0};
  RecordingPort port_;
  RecordingSound sound_;
  Settings settings_;
  PlayerLoop loop_{port_, clock_, ImageList{}, settings_};
};

// ---- the clock -------------------------------------------------------------

TEST_F(PlayerLoopTest, TicksEvery50MsFromTheStartAndNeverCatchesUp) {
  EXPECT_EQ(TickAt(0), 0) << "the first tick is due at once";
  EXPECT_EQ(TickAt(49), -1);
  EXPECT_EQ(MsUntilNextAt(49), 1u);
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
  InputStates held_after;  // what a key held all through reads after
};

const StillCase StillCases[] = {
    {"PauseKey", [](PlayerLoop& l) { l.TogglePause(); }, [](PlayerLoop& l) { l.TogglePause(); },
     InputRight},
    {"PauseCommand", [](PlayerLoop& l) { l.Do(Command::Pause); },
     [](PlayerLoop& l) { l.Do(Command::Pause); }, InputRight},
    // Back in focus, a press says to go on; what is held then counts only
    // once let go and pressed again.
    {"FocusLost", [](PlayerLoop& l) { l.SetFocused(false); },
     [](PlayerLoop& l) {
       l.SetFocused(true);
       EXPECT_TRUE(l.standing_still()) << "went on before the player pressed anything";
       EXPECT_TRUE(l.GoOnAtAPress());
     },
     0},
};

class StandingStill : public PlayerLoopTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StandingStill, RunsNoTickHoldsTheSoundAndForgetsPresses) {
  ASSERT_EQ(TickAt(0), 0);
  loop_.Hold(InputSource::Keyboard, InputRight);  // held through it
  loop_.Press(InputButton1);                      // tapped just before it
  GetParam().stand_still(loop_);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_TRUE(loop_.sound_held());
  EXPECT_EQ(sound_.Calls("effects"), std::vector<std::string>{"effects held"});
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);

  for (std::uint32_t ms = 50; ms <= 2000; ms += 50) EXPECT_EQ(TickAt(ms), -1) << ms;
  EXPECT_EQ(MsUntilNextAt(2000), 1000u) << "nothing to wake for";
  loop_.Press(InputButton2);  // pressed while standing still: forgotten
  loop_.Hold(InputSource::Pad, InputButton(3));
  loop_.Hold(InputSource::Pad, 0);

  GetParam().go_on(loop_);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_FALSE(loop_.sound_held());
  EXPECT_EQ(sound_.Calls("effects"),
            (std::vector<std::string>{"effects held", "effects released"}));
  EXPECT_TRUE(loop_.notice().empty());
  // Going on: no press from before comes back, and the clock does not
  // catch up.
  loop_.Hold(InputSource::Keyboard, InputRight);
  EXPECT_EQ(TickAt(2010), static_cast<long long>(GetParam().held_after));
  EXPECT_EQ(TickAt(2050), -1);
  EXPECT_EQ(loop_.ticks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, StandingStill, ::testing::ValuesIn(StillCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

const std::vector<std::string> WaitingNotice{"ready?", "", "press a key or a button to go on"};

TEST_F(PlayerLoopTest, PausedAndUnfocusedGoesOnOnlyWhenBothEnd) {
  loop_.TogglePause();
  loop_.SetFocused(false);
  loop_.SetFocused(true);
  EXPECT_TRUE(loop_.standing_still()) << "still paused";
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice) << "the pause waits for its own key";
  EXPECT_FALSE(loop_.GoOnAtAPress()) << "a key while paused is the pause's";
  loop_.SetFocused(false);
  loop_.TogglePause();
  EXPECT_TRUE(loop_.standing_still()) << "still without the focus";
  loop_.SetFocused(true);
  EXPECT_TRUE(loop_.standing_still()) << "back in focus, it waits for the player";
  EXPECT_EQ(Lines(loop_.notice()), WaitingNotice);
  EXPECT_TRUE(loop_.GoOnAtAPress());
  EXPECT_FALSE(loop_.standing_still());
  EXPECT_TRUE(loop_.notice().empty());
}

// The focus back is not the player back: no tick runs until a key or a
// button, and that press does nothing in the game, even held on.
TEST_F(PlayerLoopTest, BackInFocusTheGameWaitsForAPressThatDoesNothingElse) {
  ASSERT_EQ(TickAt(0), 0);
  EXPECT_FALSE(loop_.GoOnAtAPress()) << "nothing to wait for";
  loop_.SetFocused(false);
  loop_.SetFocused(true);
  EXPECT_EQ(Lines(loop_.notice()), WaitingNotice);
  EXPECT_TRUE(loop_.sound_held());
  for (std::uint32_t ms = 50; ms <= 3000; ms += 50) EXPECT_EQ(TickAt(ms), -1) << ms;
  ASSERT_TRUE(loop_.GoOnAtAPress());
  EXPECT_FALSE(loop_.sound_held());
  loop_.Hold(InputSource::Pad, InputButton1);  // the button that said so, held on
  EXPECT_EQ(TickAt(3050), 0);
  EXPECT_EQ(TickAt(3100), 0);
  loop_.Hold(InputSource::Pad, 0);
  loop_.Hold(InputSource::Pad, InputButton1);  // pressed again: now it eats
  EXPECT_EQ(TickAt(3150), static_cast<long long>(InputButton1));
  EXPECT_FALSE(loop_.GoOnAtAPress()) << "once";
}

TEST_F(PlayerLoopTest, AWindowShownWithoutTheFocusStandsStillWithoutANotice) {
  clock_.now = T0;
  RecordingSound sound;
  PlayerLoop loop(port_, clock_, ImageList{}, settings_);
  loop.Start();
  loop.ConnectSound(&sound);
  loop.TakeChanges();
  loop.Shown(false);
  EXPECT_FALSE(loop.TakeChanges().notice);
  EXPECT_TRUE(loop.notice().empty());
  EXPECT_EQ(sound.Calls("effects").back(), "effects held");
  EXPECT_FALSE(loop.Advance());
  loop.SetFocused(true);
  clock_.now = T0 + 10;
  EXPECT_TRUE(loop.Advance());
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
}

// The volume reaches the sound as the mixer's gain: the square of the level,
// nothing while muted, and the level again when unmuted.
TEST_F(PlayerLoopTest, TheSoundFollowsTheVolumeAndMute) {
  loop_.StepVolume(-1);
  loop_.StepVolume(-1);
  loop_.ToggleMute();
  loop_.ToggleMute();
  EXPECT_EQ(sound_.Calls("gain"),
            (std::vector<std::string>{"gain 0.81", "gain 0.64", "gain 0", "gain 0.64"}));
}

TEST_F(PlayerLoopTest, TheVolumeNoticeShowsFor1200MsThenGivesWayToThePauseNotice) {
  loop_.TogglePause();
  loop_.TakeChanges();
  loop_.StepVolume(-1);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()),
            (std::vector<std::string>{"volume 90 %", "- and =: down and up, M: off"}));
  EXPECT_EQ(MsUntilNextAt(300), 0u) << "its time starts at the next Advance";
  TickAt(300);
  EXPECT_EQ(MsUntilNextAt(1000), 500u);
  TickAt(1499);
  EXPECT_FALSE(loop_.TakeChanges().notice);
  TickAt(1500);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
  // Going on while no other notice shows takes the pause notice away.
  loop_.TogglePause();
  EXPECT_TRUE(loop_.notice().empty());
}

// A saved screenshot is told, with the file's name, for as long as a volume
// step, over the game going on, and the notice that stood before comes back.
TEST_F(PlayerLoopTest, TheScreenshotNoticeShowsFor1200MsWhileTheGameGoesOn) {
  loop_.ScreenshotSaved("screenshots/pakumo-20261218-031500-1.png");
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(
      Lines(loop_.notice()),
      (std::vector<std::string>{"screenshot saved", "screenshots/pakumo-20261218-031500-1.png"}));
  EXPECT_NE(TickAt(0), -1) << "the game goes on under it";
  EXPECT_NE(TickAt(1150), -1);
  EXPECT_FALSE(loop_.TakeChanges().notice);
  EXPECT_NE(TickAt(1200), -1);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_TRUE(loop_.notice().empty());

  // Paused, the pause notice comes back after it. A name too long for the
  // line keeps its end, where the file's own name is.
  loop_.TogglePause();
  loop_.ScreenshotSaved("screenshots/a-folder-name-far-too-long/pakumo-20261218-031500-12.png");
  EXPECT_EQ(Lines(loop_.notice()),
            (std::vector<std::string>{"screenshot saved",
                                      "...name-far-too-long/pakumo-20261218-031500-12.png"}));
  TickAt(2000);
  TickAt(3200);
  EXPECT_EQ(Lines(loop_.notice()), PauseNotice);
}

// The title asks for Z. With eating bound elsewhere, a notice over the
// title's prompt names the key while the title shows, gives way to the pause
// notice and comes back after it, and goes once the game starts.
KeyNames EatingOn(std::vector<std::string> names) {
  KeyNames keys = DefaultKeyNames();
  keys[4].clear();
  for (std::string& name : names) keys[4].push_back({std::move(name), 1});
  return keys;
}

TEST_F(PlayerLoopTest, TheEatKeyIsNamedOnTheTitleWhenItIsNotZ) {
  loop_.UseKeys(EatingOn({"Left Shift"}));
  std::uint32_t ms = UntilTheTitle();
  ASSERT_EQ(loop_.session().game().s.Scene, SceneTitle);
  EXPECT_TRUE(loop_.TakeChanges().notice);
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"press Left Shift to start"}));
  EXPECT_EQ(loop_.notice().place(), NoticePlace::TitlePrompt) << "over the title's own prompt";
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

TEST_F(PlayerLoopTest, ZAmongTheKeysOrNoKeyNamesNothingAndALongNameFitsTheLine) {
  UntilTheTitle();
  ASSERT_EQ(loop_.session().game().s.Scene, SceneTitle);
  for (const std::vector<std::string>& keys :
       std::vector<std::vector<std::string>>{{"Z"}, {"z"}, {"C", "Z"}, {}}) {
    loop_.UseKeys(EatingOn({"C"}));
    EXPECT_FALSE(loop_.notice().empty());
    EXPECT_FALSE(loop_.notice_picture().empty());
    loop_.UseKeys(EatingOn(keys));
    EXPECT_TRUE(loop_.notice().empty()) << ::testing::PrintToString(keys);
    EXPECT_TRUE(loop_.notice_picture().empty());
  }
  loop_.UseKeys(EatingOn({"AudioRewind on the keypad or elsewhere"}));
  ASSERT_EQ(loop_.notice().lines().size(), 1u);
  const NoticeLine& line = loop_.notice().lines()[0];
  EXPECT_EQ(line.scale, 1);
  EXPECT_LE(line.text.size() * 8, 400u) << line.text;
}

// The settings give the loop its volume, mute and keys; the sound gets the
// volume as it joins.
// On a touch screen the notices speak of tapping: the eat button named at
// the title's foot whatever key eats, the pause with the frontend's own
// buttons beside it, the focus back with a tap.
TEST_F(PlayerLoopTest, OnATouchScreenTheNoticesSpeakOfTapping) {
  UntilTheTitle();
  loop_.UseTouch(true);
  EXPECT_EQ(Lines(loop_.notice()), std::vector<std::string>{"tap eat to start"});
  EXPECT_EQ(loop_.notice().place(), NoticePlace::Bottom);
  loop_.UseKeys(EatingOn({"C"}));
  EXPECT_EQ(Lines(loop_.notice()), std::vector<std::string>{"tap eat to start"});
  loop_.TogglePause();
  EXPECT_EQ(Lines(loop_.notice()), std::vector<std::string>{"paused"});
  loop_.TogglePause();
  loop_.SetFocused(false);
  loop_.SetFocused(true);
  EXPECT_EQ(Lines(loop_.notice()), (std::vector<std::string>{"ready?", "", "tap to go on"}));
  ASSERT_TRUE(loop_.GoOnAtAPress());
  loop_.UseTouch(false);
  EXPECT_EQ(Lines(loop_.notice()), std::vector<std::string>{"press C to start"});
}

TEST_F(PlayerLoopTest, StartsWithTheSettingsVolumeMuteAndEatKey) {
  Settings quiet;
  quiet.volume = 30;
  quiet.muted = true;
  quiet.keys = EatingOn({"Return"});
  PlayerLoop loop(port_, clock_, ImageList{}, quiet);
  loop.Start();
  RecordingSound sound;
  loop.ConnectSound(&sound);
  loop.Shown(true);
  EXPECT_EQ(loop.volume(), 30);
  EXPECT_TRUE(loop.muted());
  EXPECT_EQ(sound.Calls("gain"), std::vector<std::string>{"gain 0"});
  std::uint32_t ms = 0;
  for (; ms < 10000 && loop.session().game().s.Scene != SceneTitle; ms += 50) {
    clock_.now = T0 + ms;
    loop.Advance();
  }
  EXPECT_EQ(Lines(loop.notice()), std::vector<std::string>{"press Return to start"});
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
  clock_.now = T0;
  PlayerLoop watch(port_, clock_, ImageList{}, settings_);
  watch.Replay(&replay);
  watch.Start();
  watch.Shown(true);
  watch.Hold(InputSource::Keyboard, InputRight);  // the keyboard plays no part
  std::vector<InputStates> read;
  for (std::uint32_t ms = 0; ms <= 500 && !watch.closed(); ms += 50) {
    clock_.now = T0 + ms;
    if (watch.Advance()) read.push_back(watch.session().game().input);
  }
  EXPECT_EQ(read,
            (std::vector<InputStates>{0, InputButton1, InputButton1, InputLeft | InputButton2}));
  EXPECT_TRUE(watch.closed()) << "the end of a replay closes the session";
}

// ---- commands ----------------------------------------------------------------

// What each command does; the frontend's own (screenshot, full-screen) are
// handed back to it as changes to carry out.
struct CommandCase {
  const char* name;
  std::vector<Command> commands;
  bool closed, paused, muted;
  int volume;
  bool screenshot, full_screen;
};

class Commands : public PlayerLoopTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, DoWhatTheySay) {
  const CommandCase& c = GetParam();
  for (const Command command : c.commands) loop_.Do(command);
  const LoopChanges changes = loop_.TakeChanges();
  EXPECT_EQ(loop_.closed(), c.closed);
  EXPECT_EQ(loop_.paused(), c.paused);
  EXPECT_EQ(loop_.muted(), c.muted);
  EXPECT_EQ(loop_.volume(), c.volume);
  EXPECT_EQ(changes.screenshot, c.screenshot);
  EXPECT_EQ(changes.full_screen, c.full_screen);
}

const CommandCase CommandCases[] = {
    {"None", {Command::None}, false, false, false, 100, false, false},
    {"Quit", {Command::Quit}, true, false, false, 100, false, false},
    {"Pause", {Command::Pause}, false, true, false, 100, false, false},
    {"PauseTwiceGoesOn", {Command::Pause, Command::Pause}, false, false, false, 100, false, false},
    {"BackWhilePlaying", {Command::Back}, false, false, false, 100, false, false},
    {"BackWhilePaused", {Command::Pause, Command::Back}, true, true, false, 100, false, false},
    {"Mute", {Command::Mute}, false, false, true, 100, false, false},
    {"VolumeDownTwice",
     {Command::VolumeDown, Command::VolumeDown},
     false,
     false,
     false,
     80,
     false,
     false},
    {"VolumeUpAtTheTop", {Command::VolumeUp}, false, false, false, 100, false, false},
    {"Screenshot", {Command::Screenshot}, false, false, false, 100, true, false},
    {"FullScreen", {Command::FullScreen}, false, false, false, 100, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::ValuesIn(CommandCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- what a watched replay may change ------------------------------------------

// Watching someone else's game never makes it the player's best score, on
// any frontend: the file stays as it was, whatever the replay reached.
TEST_F(PlayerLoopTest, AWatchedReplayLeavesTheBestScoreAsItWas) {
  testing::WriteAll("data/ranking.pkm", "120\r\n");
  testing::WriteAll("watch.txt", "pakumo-replay 1\n3 00\nend 3\n");
  ReplayParseResult parsed = LoadReplayFile("watch.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ReplayCursor replay(std::move(parsed.runs));
  clock_.now = T0;
  PlayerLoop watch(port_, clock_, ImageList{}, settings_);
  watch.Replay(&replay);
  watch.Start();
  watch.Shown(true);
  watch.session().game().s.HighScore = 99999;
  for (std::uint32_t ms = 0; ms <= 500 && !watch.closed(); ms += 50) {
    clock_.now = T0 + ms;
    watch.Advance();
  }
  ASSERT_TRUE(watch.closed());
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "120\r\n");
}

// ---- the tunes -----------------------------------------------------------------

// The title's tune as the session opens it, from the game's folder.
class PlayerLoopTunes : public PlayerLoopTest {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(PAKUMO_SOURCE_DIR) / "assets/music/pakumo_title.mid",
                  "pakumo_title.mid");
    PlayerLoopTest::SetUp();
  }
};

// Standing still holds the tune with the effects, and its clock with it; it
// goes on from where it stood, and the session hears of its end only once
// its whole length has played.
TEST_F(PlayerLoopTunes, StandingStillHoldsTheTuneAndItsEndComesAfterItsLength) {
  const std::uint32_t title = UntilTheTitle();
  ASSERT_EQ(sound_.Calls("load"), std::vector<std::string>{"load pakumo_title.mid"});
  ASSERT_EQ(sound_.Calls("tune"), std::vector<std::string>{"tune start"});
  const std::uint32_t length = sound_.loaded_length_ms;
  ASSERT_GT(length, 1000u);
  const std::uint32_t started = title - 50;  // the tick that opened it

  TickAt(title + 300);
  loop_.Do(Command::Pause);
  TickAt(title + 5300);  // five seconds paused
  loop_.Do(Command::Pause);
  EXPECT_EQ(sound_.Calls("tune"), (std::vector<std::string>{"tune start", "tune pause",
                                                            "tune resume " + std::to_string(350)}));
  EXPECT_EQ(sound_.Calls("effects"),
            (std::vector<std::string>{"effects held", "effects released"}));
  // The end is due the tune's length after its start, plus the pause.
  const std::uint32_t end = started + length + 5000;
  EXPECT_LE(MsUntilNextAt(end - 20), 20u);
  TickAt(end - 1);
  EXPECT_EQ(sound_.Calls("tune halt"), std::vector<std::string>{}) << "ended early";
  TickAt(end);
  EXPECT_EQ(sound_.Calls("tune halt"), std::vector<std::string>{"tune halt"});
}

}  // namespace
}  // namespace pakumo
