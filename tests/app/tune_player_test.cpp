// The tune player: the game's tune requests carried out through the port.
// The file is the current directory and the tune's name; a notify value set
// since the last command decides that command's request for a notice at the
// end, and without one only a play asks; nothing reaches the port for a tune
// that is not open. Then the whole loop through a session: a tune's end
// notice plays it again while its scene lasts, and nothing after it stopped.
#include "app/tune_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "engine/call_log.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "game/audio/audio.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "support/recording_port.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::RecordingPort;

// The current directory as the port should see it in a path.
std::string Cwd() { return fs::current_path().string(); }

// The tune calls that reached the port, in order.
std::vector<std::string> TuneCalls(const RecordingPort& port) {
  std::vector<std::string> out;
  for (const std::string& call : port.calls)
    if (call.starts_with("open ") || call.starts_with("play") || call == "stop" || call == "close")
      out.push_back(call);
  return out;
}

TuneRequest Open(std::string_view tune) { return {MusicOp::Open, tune, false}; }
TuneRequest Notify(bool value) { return {MusicOp::Notify, {}, value}; }
constexpr TuneRequest Play{MusicOp::Play, {}, false};
constexpr TuneRequest Stop{MusicOp::Stop, {}, false};
constexpr TuneRequest Close{MusicOp::Close, {}, false};

// ---- the notify setting -----------------------------------------------------

struct NotifyCase {
  const char* name;
  const char* commands;            // space-separated: open play stop close on off
  std::vector<std::string> plays;  // the plays that reached the port
};

void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name << ": " << c.commands; }

class NotifyRule : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(NotifyRule, PlayAsksForANoticeAsTheMarkDecides) {
  RecordingPort port;
  TunePlayer player(port, nullptr);
  std::istringstream in(GetParam().commands);
  std::string command;
  while (in >> command) {
    if (command == "open") player.Carry(Open(TitleTuneFile));
    if (command == "play") player.Carry(Play);
    if (command == "stop") player.Carry(Stop);
    if (command == "close") player.Carry(Close);
    if (command == "on") player.Carry(Notify(true));
    if (command == "off") player.Carry(Notify(false));
  }
  EXPECT_EQ(port.Calls("play"), GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifyRule,
    ::testing::Values(
        NotifyCase{"PlayAsksByDefault", "open play play", {"play notice", "play notice"}},
        NotifyCase{"OffSilencesTheNextPlayOnly", "open off play play", {"play", "play notice"}},
        NotifyCase{"OnAsks", "open on play", {"play notice"}},
        NotifyCase{
            "OnAfterPlayMakesTheReplayAsk", "open play on play", {"play notice", "play notice"}},
        NotifyCase{"StopConsumesTheMark", "open off stop play", {"play notice"}},
        NotifyCase{"OpenConsumesTheMark", "off open play", {"play notice"}},
        NotifyCase{"CloseConsumesTheMark", "open off close open play", {"play notice"}},
        NotifyCase{"ACommandThatDoesNothingStillConsumes", "off stop open play", {"play notice"}},
        NotifyCase{"PlayWhileClosedConsumesAndDoesNothing", "off play open play", {"play notice"}},
        NotifyCase{"LastSettingWins", "open on off play", {"play"}}),
    [](const ::testing::TestParamInfo<NotifyCase>& param_info) {
      return std::string(param_info.param.name);
    });

// ---- the game's requests carried out ----------------------------------------

// StartTune's play asks by itself; its notify-on makes the first replay ask,
// and every replay after it asks by default.
TEST(TunePlayer, TheStartedTuneAndEveryReplayAskForANotice) {
  RecordingPort port;
  TunePlayer player(port, nullptr);
  Game g;
  g.s.Scene = SceneTitle;
  StartTune(g, TitleTuneFile);
  TuneEnded(g);
  TuneEnded(g);
  for (const TuneRequest& request : g.audio.tunes) player.Carry(request);
  EXPECT_THAT(port.calls, ElementsAre("open " + Cwd() + "/pakumo_title.mid", "play notice",
                                      "play notice", "play notice"));
  EXPECT_TRUE(player.is_open());
  EXPECT_EQ(player.path(), Cwd() + "/pakumo_title.mid");
}

// The stop and close ask for no notice; a second stop and close asked in the
// same tick find the tune closed and reach nothing; the next tune opens anew.
TEST(TunePlayer, StopMusicStopsAndClosesOnceAndTheNextTuneStartsAfresh) {
  RecordingPort port;
  TunePlayer player(port, nullptr);
  Game g;
  StartTune(g, TitleTuneFile);
  StopMusic(g);
  StopMusic(g);
  for (const TuneRequest& request : g.audio.tunes) player.Carry(request);
  EXPECT_THAT(port.calls,
              ElementsAre("open " + Cwd() + "/pakumo_title.mid", "play notice", "stop", "close"));
  EXPECT_FALSE(player.is_open());

  port.calls.clear();
  g.audio.Clear();
  StartTune(g, GameTuneFile);
  for (const TuneRequest& request : g.audio.tunes) player.Carry(request);
  EXPECT_THAT(port.calls, ElementsAre("open " + Cwd() + "/pakumo_game.mid", "play notice"));
  EXPECT_TRUE(player.is_open());
}

TEST(TunePlayer, OpeningAgainClosesTheOpenTuneFirst) {
  RecordingPort port;
  CallLog log;
  TunePlayer player(port, &log);
  player.Carry(Open(TitleTuneFile));
  player.Carry(Open(GameTuneFile));
  EXPECT_THAT(port.calls, ElementsAre("open " + Cwd() + "/pakumo_title.mid", "close",
                                      "open " + Cwd() + "/pakumo_game.mid"));
  EXPECT_THAT(CallLog::Items(log.music()),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["open","pakumo_game.mid"])"));
  EXPECT_TRUE(player.is_open());
}

// A tune that failed to open (a missing file) is not played, stopped or
// closed, but the trace still shows every request as the game asked it.
TEST(TunePlayer, AfterAFailedOpenNothingReachesThePortButTheLogHasEveryRequest) {
  RecordingPort port;
  port.tunes_open = false;
  CallLog log;
  TunePlayer player(port, &log);
  player.Carry(Open(TitleTuneFile));
  player.Carry(Play);
  player.Carry(Notify(true));
  player.Carry(Play);
  player.Carry(Stop);
  player.Carry(Close);
  EXPECT_THAT(port.calls, ElementsAre("open " + Cwd() + "/pakumo_title.mid"));
  EXPECT_FALSE(player.is_open());
  EXPECT_THAT(CallLog::Items(log.music()),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])",
                          R"(["play"])", R"(["stop"])", R"(["close"])"));

  // Nor does a second open close the tune that never opened.
  port.calls.clear();
  port.tunes_open = true;
  player.Carry(Open(GameTuneFile));
  EXPECT_THAT(port.calls, ElementsAre("open " + Cwd() + "/pakumo_game.mid"));
  EXPECT_TRUE(player.is_open());
}

// The directory is asked for at every open, not once: the game may have been
// moved to another one since.
TEST(TunePlayer, EachOpenTakesTheCurrentDirectoryOfThatMoment) {
  RecordingPort port;
  TunePlayer player(port, nullptr);
  const std::string here = Cwd();
  player.Carry(Open(TitleTuneFile));
  std::string moved;
  {
    const testing::InScratchFolder other("pakumo-tunes");
    moved = Cwd();
    player.Carry(Open(GameTuneFile));
  }
  ASSERT_NE(moved, here);
  EXPECT_THAT(port.Calls("open"), ElementsAre("open " + here + "/pakumo_title.mid",
                                              "open " + moved + "/pakumo_game.mid"));
  EXPECT_EQ(player.path(), moved + "/pakumo_game.mid");
}

// A name too long for any path (the room is 4352 bytes) opens from "." with
// as much of the name as fits, 4349 bytes after "./" and the closing zero.
TEST(TunePlayer, ANameTooLongForAnyPathIsCutToTheRoomInsteadOfOverflowing) {
  RecordingPort port;
  CallLog log;
  TunePlayer player(port, &log);
  const std::string name(5000, 'a');
  player.Carry(Open(name));
  EXPECT_THAT(port.calls, ElementsAre("open ./" + std::string(4349, 'a')));
  EXPECT_THAT(CallLog::Items(log.music()), ElementsAre(R"(["open",")" + name + R"("])"));
}

// ---- the whole loop through a session ---------------------------------------

// The frontend's loop between ticks: every posted notice reaches the session.
class TuneLoop : public ::testing::Test {
 protected:
  TuneLoop() { session_.Start(); }

  void DeliverNotices() {
    while (port_.TakeNotice()) session_.TuneEnded();
  }
  // One turn of the loop: a tick, then the notices posted meanwhile.
  void Tick(InputStates input = 0) {
    session_.Tick(input);
    DeliverNotices();
  }
  // Ticks until the scene is `scene`, at most `limit` ticks.
  void TickUntil(SceneId scene, int limit = 1000) {
    for (int n = 0; n < limit && session_.game().s.Scene != scene; ++n) Tick();
    ASSERT_EQ(session_.game().s.Scene, scene);
  }

  RecordingPort port_;
  FrameTimer timer_{0};
  CallLog log_;
  Session session_{port_, ImageList{}, timer_, &log_};
};

TEST_F(TuneLoop, TheTitleTuneOpensOnTheFirstTickAndPlaysAgainAtEveryEnd) {
  Tick();
  EXPECT_EQ(session_.game().s.Scene, SceneTitle);
  const std::string open = "open " + Cwd() + "/pakumo_title.mid";
  EXPECT_THAT(TuneCalls(port_), ElementsAre(open, "play notice"));
  for (int loop = 0; loop < 3; ++loop) {
    port_.EndTune();
    Tick();
  }
  EXPECT_THAT(TuneCalls(port_),
              ElementsAre(open, "play notice", "play notice", "play notice", "play notice"));
  EXPECT_THAT(CallLog::Items(log_.music()),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])",
                          R"(["play"])", R"(["play"])", R"(["play"])"));
}

// The eat button on the title stops the tune; the stop interrupts the play,
// whose notice then finds the title gone and plays nothing, now or later.
TEST_F(TuneLoop, ANoticeThatArrivesAfterTheMusicStoppedPlaysNothing) {
  Tick();
  session_.Tick(InputButton1);
  EXPECT_EQ(session_.game().s.Scene, SceneStart);
  const std::string open = "open " + Cwd() + "/pakumo_title.mid";
  EXPECT_THAT(TuneCalls(port_), ElementsAre(open, "play notice", "stop", "close"));
  ASSERT_TRUE(port_.TakeNotice()) << "the interrupted play's notice";
  session_.TuneEnded();
  port_.EndTune();
  Tick();
  EXPECT_THAT(TuneCalls(port_), ElementsAre(open, "play notice", "stop", "close"));
  EXPECT_THAT(CallLog::Items(log_.music()),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])",
                          R"(["notify",false])", R"(["stop"])", R"(["close"])"));
}

// The stage's tune comes round while the stage lasts and stops at its end.
TEST_F(TuneLoop, TheGameTuneLoopsDuringTheStageAndNotAfterItsEnd) {
  Tick();
  Tick(InputButton1);
  TickUntil(ScenePlay);
  const std::string title = "open " + Cwd() + "/pakumo_title.mid";
  const std::string game = "open " + Cwd() + "/pakumo_game.mid";
  EXPECT_THAT(TuneCalls(port_),
              ElementsAre(title, "play notice", "stop", "close", game, "play notice"));
  port_.calls.clear();
  port_.EndTune();
  Tick();
  EXPECT_THAT(TuneCalls(port_), ElementsAre("play notice"));

  session_.game().s.SceneTick = 3349;  // the stage's last tick
  Tick();
  EXPECT_EQ(session_.game().s.Scene, SceneClear);
  EXPECT_THAT(TuneCalls(port_), ElementsAre("play notice", "stop", "close"));
  port_.EndTune();
  Tick();
  EXPECT_THAT(TuneCalls(port_), ElementsAre("play notice", "stop", "close"));
}

}  // namespace
}  // namespace pakumo
