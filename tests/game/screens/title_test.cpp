// The title screen, its blinking prompt, the eat button and the start of the
// stage once the iris has run.
#include "game/screens/title.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/tick_fixture.h"

namespace pakumo::screens_test {
namespace {

using testing::Calls;
using ::testing::ElementsAre;
using testing::TickTest;

using Title = TickTest;

// The title is a lime fill, the title picture and the prompt (picture 10),
// whose one pattern shows it; patterns 1 and -1 lie outside the picture and
// hide it.
const std::string Lime = R"(["fill",0,255,0])";
const std::string TitlePic = R"(["pic",9,0,0,50])";
const std::string Shown = R"(["pic",10,0,0,250])";
const std::string Hidden = R"(["pic",10,1,0,250])";
const std::string HiddenBelowZero = R"(["pic",10,-1,0,250])";

TEST_F(Title, DrawsOverALimeFillAndCountsItsClock) {
  g_.s.Scene = SceneTitle;
  g_.s.SceneTick = 4;
  RunTitle(g_);
  EXPECT_EQ(rec_.Draws(), (Calls{Lime, TitlePic, Shown}));
  EXPECT_EQ(g_.s.SceneTick, 5);
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_EQ(rec_.Sounds(), Calls{});
  EXPECT_EQ(rec_.Music(), Calls{});
}

// The prompt shows for ten ticks and hides for ten; the clock is signed
// 16-bit and the quotient truncates toward zero, so -9..9 is one stretch.
TEST_F(Title, PromptBlinksByTheTruncatedTenth) {
  const struct {
    std::int16_t clock;  // SceneTick as RunTitle reads it
    const std::string& prompt;
  } cases[] = {{1, Shown},
               {9, Shown},
               {10, Hidden},
               {19, Hidden},
               {20, Shown},
               {29, Shown},
               {231, Hidden},
               {239, Hidden},
               {240, Shown},
               {-1, Shown},
               {-9, Shown},
               {-10, HiddenBelowZero},
               {-19, HiddenBelowZero},
               {-20, Shown},
               {32767, Shown},
               {32760, Shown},
               {-32768, Shown},
               {-32750, HiddenBelowZero}};
  for (const auto& c : cases) {
    SCOPED_TRACE("clock " + std::to_string(c.clock));
    rec_.Clear();
    g_.s.SceneTick = static_cast<std::int16_t>(c.clock - 1);
    RunTitle(g_);
    const Calls draws = rec_.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2], c.prompt);
  }
}

TEST_F(Title, ClockWrapsAndTheStretchAroundZeroLasts19Ticks) {
  g_.s.Scene = SceneTitle;
  g_.s.SceneTick = 32766;
  RunTitle(g_);
  RunTitle(g_);
  EXPECT_EQ(g_.s.SceneTick, -32768);

  // From -29 to 29: the lengths of the visible and hidden runs.
  g_.s.SceneTick = -30;
  std::vector<int> runs;
  bool last_visible = false;
  for (int i = 0; i < 59; ++i) {
    rec_.Clear();
    RunTitle(g_);
    const bool visible = rec_.Draws().back() == Shown;
    if (runs.empty() || visible != last_visible) runs.push_back(0);
    ++runs.back();
    last_visible = visible;
  }
  // -29..-20 visible, -19..-10 hidden, -9..9 visible, 10..19 hidden, 20..29 visible.
  EXPECT_EQ(runs, (std::vector<int>{10, 10, 19, 10, 10}));
}

TEST_F(Title, EatButtonStartsTheIris) {
  g_.s.Scene = SceneTitle;
  g_.s.SceneTick = 47;
  g_.s.TransitionTick = 33;
  g_.input = InputButton1;
  RunTitle(g_);
  EXPECT_EQ(rec_.Draws(), (Calls{Lime, TitlePic, Shown}));
  EXPECT_THAT(rec_.Sounds(), ElementsAre("5"));  // the fall
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_EQ(g_.s.TransitionTick, 0);
  EXPECT_EQ(g_.s.SceneTick, 0);
}

TEST_F(Title, OtherKeysDoNotLeaveTheTitle) {
  g_.s.Scene = SceneTitle;
  g_.input = InputUp | InputLeft | InputRight | InputDown | InputButton2;
  RunTitle(g_);
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(rec_.Sounds(), Calls{});
}

TEST_F(Title, StartStepBeginsTheStage) {
  g_.s.Scene = SceneStart;
  g_.s.SceneTick = 12;
  g_.s.JumpSpeed = 15;  // a jump taken on the title
  g_.s.Jumping = 1;
  StartStage(g_);
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_game.mid"])", R"(["play"])", R"(["notify",true])"));
  EXPECT_THAT(rec_.Sounds(), ElementsAre("1"));  // the start
  EXPECT_EQ(rec_.Draws(), Calls{});
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_EQ(g_.s.SceneTick, 0);
  EXPECT_EQ(g_.s.JumpSpeed, 0);
  EXPECT_EQ(g_.s.Jumping, 1);
}

// ---- over whole ticks ------------------------------------------------------

TEST_F(Title, ProgramStartTitleIrisAndStage) {
  Tick();  // the title tune starts, nothing is drawn
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])"));
  EXPECT_EQ(rec_.Draws(), Calls{});
  EXPECT_EQ(g_.s.Scene, SceneTitle);

  Tick();  // the first title tick
  EXPECT_EQ(rec_.Draws(), (Calls{Lime, TitlePic, Shown}));
  EXPECT_EQ(g_.s.SceneTick, 1);

  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(rec_.Draws().back(), Hidden);  // title tick 11
  EXPECT_EQ(g_.s.SceneTick, 11);

  // The press: the title is drawn, then the iris's first step over it, with
  // the creature one pixel further down than where it waits.
  Tick(InputButton1);
  EXPECT_THAT(rec_.Draws(),
              ElementsAre(Lime, TitlePic, Hidden, Lime, TitlePic, Shown, R"(["pic",1,0,180,-39])"));
  EXPECT_THAT(rec_.Sounds(), ElementsAre("5"));
  EXPECT_THAT(rec_.Music(), ElementsAre(R"(["notify",false])", R"(["stop"])", R"(["close"])"));
  EXPECT_EQ(g_.s.TransitionTick, 1);

  // The eat button held all through the iris changes nothing: 121 steps.
  for (int step = 2; step <= 121; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Tick(InputButton1);
    ASSERT_EQ(g_.s.Scene, SceneStart);
    EXPECT_EQ(rec_.Sounds(), Calls{});
    EXPECT_EQ(rec_.Music(), Calls{});
    EXPECT_EQ(g_.s.TransitionTick, step);
    EXPECT_EQ(g_.s.Transition, step < 121 ? TransitionIris : TransitionNone);
  }
  EXPECT_EQ(g_.s.PlayerY, 360);

  Tick();  // the next tick begins the stage
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_game.mid"])", R"(["play"])", R"(["notify",true])"));
  const Calls sounds = rec_.Sounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "1");
}

TEST_F(Title, HeldButtonStartsOnTheFirstTitleTick) {
  Tick(InputButton1);  // the tune tick: the title is not there yet
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_EQ(rec_.Sounds(), Calls{});
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_THAT(rec_.Sounds(), ElementsAre("5"));
}

// The jump key works on the title too; the start step takes the upward speed
// away so the creature lands at once.
TEST_F(Title, JumpOnTheTitleLeavesNoSpeedForTheStage) {
  Tick();
  Tick(InputUp);
  EXPECT_EQ(g_.s.Jumping, 1);
  EXPECT_EQ(g_.s.JumpSpeed, 15);
  EXPECT_EQ(g_.s.Stamina, 70);  // 100 less the jump's 30
  Tick(InputButton1);
  for (int i = 0; i < 120; ++i) Tick(InputUp);
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.JumpSpeed, 15);
  StartStage(g_);
  EXPECT_EQ(g_.s.JumpSpeed, 0);
  EXPECT_EQ(g_.s.Stamina, 70);
}

}  // namespace
}  // namespace pakumo::screens_test
