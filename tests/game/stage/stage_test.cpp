#include "game/stage/stage.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "game/tick.h"
#include "stage_fixture.h"

namespace pakumo::stage_test {
namespace {

using PlayFrameTest = StageTest;

TEST_F(PlayFrameTest, DrawsInTheFrameOrder) {
  GameState& s = g.s;
  s.SceneTick = 1499;  // this frame is t = 1500
  s.Stamina = 2;
  s.StaminaMax = 4;
  s.StuckActive[2] = 1;
  s.StuckAge[2] = 3;
  s.StuckDX[2] = 0;
  s.StuckDY[2] = 20;
  s.Lives = 1;
  RunStage(g);
  EXPECT_EQ(s.SceneTick, 1500);

  const std::vector<std::string> draws = rec.Draws();
  // white under the backdrop, the backdrop, the bar (upkeep has made it 4 of
  // 4), one life icon on the even beat; then the timeline; the creature in
  // its first walk pose and its stuck fruit last
  ASSERT_GE(draws.size(), 12u);
  EXPECT_THAT(
      std::vector<std::string>(draws.begin(), draws.begin() + 9),
      ElementsAre(R"(["fill",255,255,255])", R"(["pic",0,0,0,0])", R"(["pic",2,0,0,400])",
                  R"(["pic",2,0,5,400])", R"(["pic",2,1,1,400])", R"(["pic",2,1,2,400])",
                  R"(["pic",2,1,3,400])", R"(["pic",2,1,4,400])", R"(["pic",5,0,310,410])"));
  EXPECT_THAT(std::vector<std::string>(draws.end() - 2, draws.end()),
              ElementsAre(R"(["pic",1,0,180,360])", R"(["pic",3,4,180,340])"));
  // pikori at 370 - 10 * (1500 mod 40) = 170, drawn by the timeline in between
  const std::ptrdiff_t pikori =
      std::find(draws.begin(), draws.end(), R"(["pic",13,0,170,20])") - draws.begin();
  EXPECT_GE(pikori, 9);
  EXPECT_LT(pikori, std::ssize(draws) - 2);
  // the stuck fruit aged before upkeep, and counted
  EXPECT_EQ(s.StuckAge[2], 4);
  EXPECT_EQ(s.StuckCount, 1);
}

TEST_F(PlayFrameTest, LandedHomingFruitEndsTheGameInTheSameFrame) {
  GameState& s = g.s;
  s.SceneTick = 2499;
  s.ActorX = 25;
  s.ActorY = 20;
  s.PhaseCursor = 0;
  s.PlayerX = 300;
  s.FruitActive[1] = 1;
  s.FruitX[1] = 10;
  s.FruitY[1] = 380;
  s.StaminaMax = 79;
  s.Lives = 0;
  s.Score = 0;
  RunStage(g);
  EXPECT_EQ(s.Lives, -1);
  EXPECT_EQ(s.StaminaMax, 200);  // 79 - 30 is below 50: back to 200 for a life
  EXPECT_EQ(s.Scene, SceneGameOver);
  EXPECT_EQ(s.Transition, TransitionShutter);
  EXPECT_EQ(s.Score, 35000);  // game over at 2500: 10 * 2500 + 50 * 200
  EXPECT_THAT(rec.Sounds(), ElementsAre(std::to_string(SoundShutter)));
  EXPECT_THAT(rec.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
}

TEST_F(PlayFrameTest, EatingThroughAWholeFrame) {
  GameState& s = g.s;
  s.SceneTick = 1099;  // t = 1100: the rain lands, nothing new starts
  s.FruitActive[50] = 1;
  s.FruitX[50] = 180;
  s.FruitY[50] = 350;  // moves to 355, inside the eat window
  g.input = InputButton1;
  RunStage(g);
  EXPECT_EQ(s.PlayerPattern, 3);
  EXPECT_EQ(s.EatenCount, 1);
  EXPECT_EQ(s.Score, 1106);      // the first fruit's 1 * 2 * 3, and the clock 1100
  EXPECT_EQ(s.StaminaMax, 103);  // each fruit adds 3 up to 2399
  EXPECT_EQ(s.FruitActive[50], 0);
  EXPECT_THAT(rec.Sounds(), ElementsAre(std::to_string(SoundEat)));
  EXPECT_THAT(rec.Pics(PicGetSign), ElementsAre(R"(["pic",4,0,150,175])"));
}

// ---- a whole stage ----

struct StageRun {
  GameState end;
  int frames = 0;
};

// Runs whole ticks from the start of a stage until the scene leaves play or
// 3350 frames have run, with the input chosen per frame.
template <typename InputOf>
StageRun RunStage(InputOf input_of) {
  Game g{PlaceholderPictures()};
  StartOfStage(g.s);
  StageRun run;
  while (g.s.Scene == ScenePlay && run.frames < 3350) {
    g.input = input_of(run.frames + 1);
    // the facing and the take-off of every tick come before the frame
    RunTick(g);
    g.audio.Clear();
    ++run.frames;
  }
  run.end = g.s;
  return run;
}

TEST(WholeStage, WithoutInputEndsAndIsDeterministic) {
  const auto idle = [](int) { return InputStates{0}; };
  const StageRun first = RunStage(idle);
  const StageRun second = RunStage(idle);
  EXPECT_TRUE(first.end.Scene == SceneClear || first.end.Scene == SceneGameOver);
  EXPECT_EQ(first.end.Transition, TransitionShutter);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_TRUE(first.end == second.end);
  EXPECT_LT(first.end.Lives, 0);  // standing still under the rain loses
}

// Mouth open most of the time, pacing left and right, dashing now and then:
// the stage must end and replay identically.
TEST(WholeStage, WithBusyInputEndsAndIsDeterministic) {
  const auto busy = [](int frame) {
    InputStates input = 0;
    if (frame % 40 < 30) input |= InputButton1;
    input |= (frame / 60) % 2 == 0 ? InputLeft : InputRight;
    if (frame % 90 < 10) input |= InputButton2;
    if (frame % 200 == 0) input |= InputUp;
    return input;
  };
  const StageRun first = RunStage(busy);
  const StageRun second = RunStage(busy);
  EXPECT_TRUE(first.end.Scene == SceneClear || first.end.Scene == SceneGameOver);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_TRUE(first.end == second.end);
}

}  // namespace
}  // namespace pakumo::stage_test
