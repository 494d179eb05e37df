// The media player's notify rule and the two tunes' life cycle, against a
// fake sequencer that posts completion notices the way the real one does.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "support/fakes.h"
#include "game/core/game.h"
#include "engine/media_player.h"

namespace pakumo {
namespace {

using testing::FakeMidi;
using testing::RecordingObserver;

// ---- notify setting ------------------------------------------------------

struct NotifyCase {
  const char* name;
  const char* commands;  // space-separated: open play stop close on off
  std::vector<std::string> plays;  // what each play that reached the device asked for
};

class NotifyRule : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(NotifyRule, PlayAsksForANoticeAsTheMarkDecides) {
  FakeMidi midi;
  Player player(&midi);
  player.SetFileName("/tunes/a.mid");
  std::istringstream in(GetParam().commands);
  std::string command;
  while (in >> command) {
    if (command == "open") player.Open();
    if (command == "play") player.Play();
    if (command == "stop") player.Stop();
    if (command == "close") player.Close();
    if (command == "on") player.SetNotify(true);
    if (command == "off") player.SetNotify(false);
  }
  std::vector<std::string> plays;
  for (const std::string& entry : midi.log)
    if (entry.starts_with("play")) plays.push_back(entry);
  EXPECT_EQ(plays, GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifyRule,
    ::testing::Values(
        NotifyCase{"PlayAsksByDefault", "open play play", {"play+notice", "play+notice"}},
        NotifyCase{"OffSilencesTheNextPlayOnly", "open off play play", {"play", "play+notice"}},
        NotifyCase{"OnAsks", "open on play", {"play+notice"}},
        NotifyCase{"OnAfterPlayMakesTheReplayAsk", "open play on play", {"play+notice", "play+notice"}},
        NotifyCase{"StopConsumesTheMark", "open off stop play", {"play+notice"}},
        NotifyCase{"OpenConsumesTheMark", "off open play", {"play+notice"}},
        NotifyCase{"CloseConsumesTheMark", "open off close open play", {"play+notice"}},
        NotifyCase{"ACommandThatDoesNothingStillConsumes", "off stop open play", {"play+notice"}},
        NotifyCase{"PlayWhileClosedConsumesAndDoesNothing", "off play open play", {"play+notice"}},
        NotifyCase{"LastSettingWins", "open on off play", {"play"}}),
    [](const ::testing::TestParamInfo<NotifyCase>& param_info) {
      return std::string(param_info.param.name);
    });

// ---- player commands -----------------------------------------------------

TEST(PlayerCommands, OpenClosesTheOpenTuneFirstAndRecordsTheBaseName) {
  FakeMidi midi;
  RecordingObserver trace;
  Player player(&midi);
  player.set_observer(&trace);
  player.SetFileName("/home/me/pakumo_title.mid");
  player.Open();
  player.SetFileName("/home/me/pakumo_game.mid");
  player.Open();
  EXPECT_TRUE(player.is_open());
  EXPECT_EQ(midi.log, (std::vector<std::string>{"open /home/me/pakumo_title.mid", "close",
                                                "open /home/me/pakumo_game.mid"}));
  EXPECT_EQ(trace.music,
            (std::vector<std::string>{"open pakumo_title.mid", "open pakumo_game.mid"}));
}

TEST(PlayerCommands, AFailedOpenLeavesItClosedAndLaterCommandsDoNothingButAreRecorded) {
  FakeMidi midi;
  midi.accept_open = false;
  RecordingObserver trace;
  Player player(&midi);
  player.set_observer(&trace);
  player.SetFileName("/nowhere/pakumo_title.mid");
  player.Open();
  player.Play();
  player.SetNotify(true);
  player.Stop();
  player.Close();
  EXPECT_FALSE(player.is_open());
  EXPECT_EQ(midi.log, (std::vector<std::string>{"open /nowhere/pakumo_title.mid"}));
  EXPECT_EQ(trace.music, (std::vector<std::string>{"open pakumo_title.mid", "play",
                                                   "notify true", "stop", "close"}));
}

// ---- the tunes in the game -----------------------------------------------

class MusicLifeCycle : public ::testing::Test {
 protected:
  MusicLifeCycle() : player_(&midi_) {
    player_.set_observer(&trace_);
    g_.player = &player_;
    std::array<char, 4096> cwd{};
    if (getcwd(cwd.data(), cwd.size()) != nullptr) cwd_ = cwd.data();
  }

  // The message queue between ticks: every posted notice reaches the form.
  void DeliverNotices() {
    while (midi_.TakeNotice()) PlayerNotify(g_);
  }

  FakeMidi midi_;
  RecordingObserver trace_;
  Player player_;
  Game g_;
  std::string cwd_;
};

TEST_F(MusicLifeCycle, TitleTuneOpensFromTheCurrentDirectoryAndEveryLoopAsksForTheNext) {
  StartTune(g_, TitleTune);
  g_.s.Scene = SceneTitle;
  EXPECT_EQ(player_.file_name(), cwd_ + "/pakumo_title.mid");
  EXPECT_EQ(trace_.music, (std::vector<std::string>{"open pakumo_title.mid", "play",
                                                    "notify true"}));
  for (int loop = 0; loop < 3; ++loop) {
    midi_.End();
    DeliverNotices();
    EXPECT_TRUE(midi_.playing) << "loop " << loop;
  }
  EXPECT_EQ(midi_.log, (std::vector<std::string>{"open " + cwd_ + "/pakumo_title.mid",
                                                 "play+notice", "play+notice", "play+notice",
                                                 "play+notice"}));
}

TEST_F(MusicLifeCycle, EatButtonOnTheTitleStopsTheTuneForGood) {
  StartTune(g_, TitleTune);
  g_.s.Scene = SceneTitle;
  trace_.music.clear();
  midi_.log.clear();

  StopMusic(g_);
  g_.s.Scene = SceneStart;
  EXPECT_EQ(trace_.music, (std::vector<std::string>{"notify false", "stop", "close"}));
  EXPECT_EQ(midi_.log, (std::vector<std::string>{"stop", "close"}));
  EXPECT_EQ(midi_.notices_posted, 1);  // the interrupted play's notice
  DeliverNotices();
  EXPECT_FALSE(midi_.playing);
  EXPECT_FALSE(player_.is_open());
  EXPECT_EQ(midi_.log.size(), 2u);
}

TEST_F(MusicLifeCycle, GameTuneLoopsDuringTheStageAndNotAfterItsEnd) {
  StartTune(g_, GameTune);
  g_.s.Scene = ScenePlay;
  EXPECT_EQ(player_.file_name(), cwd_ + "/pakumo_game.mid");
  midi_.End();
  DeliverNotices();
  EXPECT_TRUE(midi_.playing);

  // The stage end can ask for the music stop twice in one tick.
  g_.s.Scene = SceneClear;
  trace_.music.clear();
  midi_.log.clear();
  StopMusic(g_);
  StopMusic(g_);
  EXPECT_EQ(midi_.log, (std::vector<std::string>{"stop", "close"}));
  EXPECT_EQ(trace_.music, (std::vector<std::string>{"notify false", "stop", "close",
                                                    "notify false", "stop", "close"}));
  DeliverNotices();
  EXPECT_FALSE(midi_.playing);
  EXPECT_EQ(midi_.log.size(), 2u);
}

TEST_F(MusicLifeCycle, ANoticeReplaysOnlyOnTheTitleAndTheStage) {
  StartTune(g_, TitleTune);
  for (int scene = SceneTitle; scene <= SceneEnding; ++scene) {
    g_.s.Scene = static_cast<Scene>(scene);
    if (!midi_.playing) midi_.Play(true);  // something for the notice to end
    const std::size_t before = midi_.log.size();
    midi_.End();
    DeliverNotices();
    const bool replays = scene == SceneTitle || scene == ScenePlay;
    EXPECT_EQ(midi_.playing, replays) << "scene " << scene;
    EXPECT_EQ(midi_.log.size() - before, replays ? 1u : 0u) << "scene " << scene;
  }
}

TEST_F(MusicLifeCycle, TheSecondTuneAfterAStopStartsCleanly) {
  StartTune(g_, TitleTune);
  StopMusic(g_);
  midi_.log.clear();
  StartTune(g_, GameTune);
  EXPECT_EQ(midi_.log, (std::vector<std::string>{"open " + cwd_ + "/pakumo_game.mid",
                                                 "play+notice"}));
  EXPECT_TRUE(player_.is_open());
}

}  // namespace
}  // namespace pakumo
