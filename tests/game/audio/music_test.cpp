// What the game asks of the speakers: the two tunes' life cycle (open, play,
// notify; notify off, stop, close; a replay when a tune has played to its
// end) and the sound effects, each asked for in order. How the requests are
// carried out is the tune player's (tests/app/tune_player_test.cpp).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "game/audio/audio.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "support/recorder.h"

namespace pakumo {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

class Music : public ::testing::Test {
 protected:
  Game g_;
  Recorder rec_{g_};
};

TEST_F(Music, StartTuneOpensPlaysAndThenSetsNotifyOn) {
  StartTune(g_, TitleTuneFile);
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])"));
  rec_.Clear();
  StartTune(g_, GameTuneFile);
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_game.mid"])", R"(["play"])", R"(["notify",true])"));
  EXPECT_THAT(rec_.Sounds(), ElementsAre());
}

TEST_F(Music, StopMusicSetsNotifyOffThenStopsAndCloses) {
  StopMusic(g_);
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
}

// The stage end can ask for the stop twice in one tick: both are asked for
// as they come (the tune player lets the second reach nothing).
TEST_F(Music, AStopAskedTwiceIsAskedTwice) {
  StopMusic(g_);
  StopMusic(g_);
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])",
                                        R"(["notify",false])", R"(["stop"])", R"(["close"])"));
}

TEST_F(Music, TheSecondTuneAfterAStopStartsAfresh) {
  StartTune(g_, TitleTuneFile);
  StopMusic(g_);
  StartTune(g_, GameTuneFile);
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])",
                          R"(["notify",false])", R"(["stop"])", R"(["close"])",
                          R"(["open","pakumo_game.mid"])", R"(["play"])", R"(["notify",true])"));
}

// ---- a tune played to its end ---------------------------------------------

struct EndCase {
  const char* name;
  SceneId scene;
  bool replays;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name << (c.replays ? " (replays)" : " (silent)");
}

class TuneEndedIn : public ::testing::TestWithParam<EndCase> {};

TEST_P(TuneEndedIn, ReplaysOnlyOnTheTitleAndTheStage) {
  Game g;
  Recorder rec(g);
  g.s.Scene = GetParam().scene;
  TuneEnded(g);
  if (GetParam().replays) {
    EXPECT_THAT(rec.Music(), ElementsAre(R"(["play"])"));
  } else {
    EXPECT_THAT(rec.Music(), ElementsAre());
  }
  EXPECT_THAT(rec.Sounds(), ElementsAre());
  EXPECT_EQ(g.s.Scene, GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TuneEndedIn,
                         ::testing::Values(EndCase{"Title", SceneTitle, true},
                                           EndCase{"Play", ScenePlay, true},
                                           EndCase{"Clear", SceneClear, false},
                                           EndCase{"GameOver", SceneGameOver, false},
                                           EndCase{"ClearResults", SceneClearResults, false},
                                           EndCase{"GameOverResults", SceneGameOverResults, false},
                                           EndCase{"Start", SceneStart, false},
                                           EndCase{"ToTitle", SceneToTitle, false},
                                           EndCase{"ToEnding", SceneToEnding, false},
                                           EndCase{"Ending", SceneEnding, false}),
                         [](const ::testing::TestParamInfo<EndCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// ---- sound effects ----------------------------------------------------------

// Each sound is asked for as often as it is played, in order; a number
// outside the list is passed on as it was asked for.
TEST_F(Music, PlaySoundAsksForEachSoundInOrderAsAsked) {
  PlaySound(g_, SoundEat);
  PlaySound(g_, SoundEat);
  PlaySound(g_, SoundExplosion);
  PlaySound(g_, -1);
  PlaySound(g_, SoundCount);
  PlaySound(g_, SoundStart);
  EXPECT_THAT(rec_.Sounds(), ElementsAre("0", "0", "6", "-1", "7", "1"));
  EXPECT_THAT(rec_.Music(), ElementsAre());
}

}  // namespace
}  // namespace pakumo
