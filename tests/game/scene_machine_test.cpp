// The tick's fixed order and the scene machine, driven through whole ticks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/catalogue.h"
#include "game/tick_fixture.h"

namespace pakumo {
namespace {

using ::testing::ElementsAre;
using SceneMachine = testing::TickTest;

// Plays the game tick by tick from program start and checks the scene, the transition and the
// calls recorded. The recorder holds the latest tick's calls only, so an expectation on sounds,
// music or draws speaks of one tick. TickUntil returns how many ticks it took to reach a scene. A
// transition takes its first step in the tick that starts it, which is why many counts below are
// one less than the steps.
TEST_F(SceneMachine, FirstTickStartsTheTitleTuneAndDrawsNothing) {
  Tick();
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_THAT(rec_.Draws(), ElementsAre());
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])"));
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 1);
  EXPECT_FALSE(rec_.Draws().empty()) << "the title is drawn from the second tick";
}

TEST_F(SceneMachine, EatKeyOnTitleRunsTheIrisThenTheStageStartsOnTheNextTick) {
  Tick();
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_EQ(g_.s.TransitionTick, 1) << "the iris takes its first step in the same tick";
  EXPECT_THAT(rec_.Sounds(), ElementsAre("5"));  // the fall
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
  // Step 1 ran with the key press, so 120 more ticks end the iris. The scene is still SceneStart
  // then; the stage waits for the next tick.
  for (int step = 2; step <= 121; ++step) {
    Tick(InputButton1);  // held: no effect while the iris runs
    ASSERT_EQ(g_.s.Scene, SceneStart) << step;
  }
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.PlayerY, 360);
  Tick();
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_EQ(g_.s.SceneTick, 1) << "the first play frame runs in the tick the stage starts";
  EXPECT_THAT(rec_.Sounds(), ElementsAre("1"));  // the start
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_game.mid"])", R"(["play"])", R"(["notify",true])"));
}

TEST_F(SceneMachine, UpOnTitleCostsStaminaOnceAndTheJumpEndsOnTheFirstFrame) {
  Tick();
  Tick(InputUp);
  EXPECT_EQ(g_.s.Stamina, 70);
  EXPECT_EQ(g_.s.Jumping, 1);
  Tick(InputUp);
  // The key is still held, but a jump is already under way, so the 30 is not taken again.
  EXPECT_EQ(g_.s.Stamina, 70);
  Tick(InputButton1);
  TickUntil(ScenePlay);
  // The stage start clears the jump's speed but not Jumping; the first play frame makes the
  // landing.
  EXPECT_EQ(g_.s.Jumping, 0);
  EXPECT_EQ(g_.s.PlayerY, 360);
}

TEST_F(SceneMachine, LeftAndRightTogetherFaceRight) {
  Tick(InputLeft);
  EXPECT_EQ(g_.s.FacingLeft, 1);
  // FacingLeft is 1 from the tick before, so the 0 must come from this one.
  Tick(InputLeft | InputRight);
  EXPECT_EQ(g_.s.FacingLeft, 0);
}

// A stage ended by hand: the shutter, the results and leaving them.
TEST_F(SceneMachine, ClearLeadsThroughShutterResultsAndEndingBackToTitle) {
  Tick();
  Tick(InputButton1);
  TickUntil(ScenePlay);
  // One tick short of the clear: the next brings the clock to 3350.
  g_.s.SceneTick = 3349;
  g_.s.Score = 5000;
  g_.s.HighScore = 4000;
  Tick();
  EXPECT_EQ(g_.s.Scene, SceneClear);
  EXPECT_EQ(g_.s.Transition, TransitionShutter);
  EXPECT_THAT(rec_.Sounds(), ElementsAre("3"));  // the shutter
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
  int ticks = 0;
  while (g_.s.Scene == SceneClear) {
    Tick();
    ++ticks;
  }
  // The clear tick took step 1 and the next 100 ticks take steps 2 to 101 with the scene
  // unchanged. Tick 101 switches to the results and runs them once, so the count below starts at
  // 1.
  EXPECT_EQ(ticks, 101) << "the shutter's 101st step is the 100th tick after the clear";
  EXPECT_EQ(g_.s.Scene, SceneClearResults) << "the results' first tick runs as the shutter ends";
  EXPECT_EQ(g_.s.SceneTick, 1);
  // The clear bonus: 3 lives x 10000 and the stamina's 100 x 50.
  EXPECT_EQ(g_.s.Score, 40000);
  EXPECT_EQ(g_.s.HighScore, 40000);
  // Left by time-out on the 101st results tick.
  int results = 1;
  while (g_.s.Scene == SceneClearResults) {
    Tick();
    ++results;
  }
  EXPECT_EQ(results, 101);
  EXPECT_EQ(g_.s.Scene, SceneToEnding);
  EXPECT_THAT(rec_.Sounds(), ElementsAre("3"));  // the shutter
  // The ending's entry positions are set on leaving the results, before the shutter has run.
  EXPECT_EQ(g_.s.PlayerX, 300);
  EXPECT_EQ(g_.s.ActorX, 80);
  EXPECT_EQ(TickUntil(SceneEnding), 101);
  EXPECT_EQ(g_.s.SceneTick, 1) << "the ending's first step runs as the shutter ends";
  // The ending lasts 230 ticks, and its first already ran in the tick that reached SceneEnding.
  EXPECT_EQ(TickUntil(SceneToTitle), 229);
  // 100 remaining shutter steps, then the tick that starts the tune, which leaves the clock at
  // 230.
  EXPECT_EQ(TickUntil(SceneTitle), 101);
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 231) << "the title's clock counts on from the ending";
}

TEST_F(SceneMachine, EatKeyHeldThroughTheShutterLeavesResultsOnTheirFirstTick) {
  Tick();
  Tick(InputButton1);
  TickUntil(ScenePlay);
  g_.s.Lives = -1;
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneGameOver);
  // SceneGameOverResults is entered and left within tick 101, so it never shows between ticks.
  EXPECT_EQ(TickUntil(SceneToTitle, InputButton1), 101)
      << "results drawn once and left in the same tick the shutter ends";
  EXPECT_EQ(g_.s.Transition, TransitionShutter);
  EXPECT_EQ(TickUntil(SceneTitle, InputButton1), 101);
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart) << "held eat key starts the game on the first title tick";
}

// A scene or transition number no rule knows (a damaged state) is left alone:
// nothing is drawn, played or changed.
TEST_F(SceneMachine, OutOfRangeSceneRunsNothing) {
  g_.s.Scene = static_cast<SceneId>(42);
  g_.s.Transition = static_cast<TransitionKind>(7);
  // Copied after both numbers are damaged, so the final comparison also catches changes in fields
  // not named here, such as the clock.
  const GameState before = g_.s;
  Tick();
  EXPECT_THAT(rec_.Draws(), ElementsAre());
  EXPECT_THAT(rec_.Sounds(), ElementsAre());
  EXPECT_THAT(rec_.Music(), ElementsAre());
  EXPECT_EQ(g_.s.Scene, 42);
  EXPECT_EQ(g_.s.Transition, 7);
  EXPECT_TRUE(g_.s == before);
}

}  // namespace
}  // namespace pakumo
