// The title screen, its blinking prompt, the eat button and the start of the
// stage once the iris has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/screens.h"
#include "support/screens_fixture.h"

namespace pakumo::screens_test {
namespace {

using Title = ScreensTest;

std::string Prompt(int pattern) { return "pic 10 " + std::to_string(pattern) + " 0 250"; }

TEST_F(Title, DrawsOverALimeFillAndCountsItsClock) {
  g_.s.Scene = SceneTitle;
  g_.s.SceneTick = 4;
  TitleBlock(g_);
  EXPECT_EQ(rec_.draws, (std::vector<std::string>{"fill 0 255 0", "pic 9 0 0 50", Prompt(0)}));
  EXPECT_EQ(g_.s.SceneTick, 5);
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_TRUE(rec_.sounds.empty());
  EXPECT_TRUE(rec_.music.empty());
}

// The prompt shows for ten ticks and hides for ten; the clock is signed
// 16-bit and the quotient truncates toward zero, so -9..9 is one stretch.
TEST_F(Title, PromptBlinksByTheTruncatedTenth) {
  struct Case {
    std::int16_t clock;  // SceneTick as the block reads it
    int pattern;
  };
  const Case cases[] = {{1, 0},   {9, 0},   {10, 1},  {19, 1},   {20, 0},    {29, 0},
                        {231, 1}, {239, 1}, {240, 0}, {-1, 0},   {-9, 0},    {-10, -1},
                        {-19, -1}, {-20, 0}, {32767, 0}, {32760, 0}, {-32768, 0}, {-32750, -1}};
  for (const Case& c : cases) {
    rec_.Clear();
    g_.s.SceneTick = static_cast<std::int16_t>(c.clock - 1);
    TitleBlock(g_);
    ASSERT_EQ(rec_.draws.size(), 3u);
    EXPECT_EQ(rec_.draws[2], Prompt(c.pattern)) << "clock " << c.clock;
  }
}

TEST_F(Title, ClockWrapsAndTheStretchAroundZeroLasts19Ticks) {
  g_.s.Scene = SceneTitle;
  g_.s.SceneTick = 32766;
  TitleBlock(g_);
  TitleBlock(g_);
  EXPECT_EQ(g_.s.SceneTick, -32768);

  // From -29 to 29: the lengths of the visible and hidden runs.
  g_.s.SceneTick = -30;
  std::vector<int> runs;
  bool last_visible = false;
  for (int i = 0; i < 59; ++i) {
    rec_.Clear();
    TitleBlock(g_);
    const bool visible = rec_.draws.back() == Prompt(0);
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
  TitleBlock(g_);
  EXPECT_EQ(rec_.draws, (std::vector<std::string>{"fill 0 255 0", "pic 9 0 0 50", Prompt(0)}));
  EXPECT_EQ(rec_.sounds, (std::vector<std::string>{"5"}));
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"notify false", "stop", "close"}));
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_EQ(g_.s.TransitionTick, 0);
  EXPECT_EQ(g_.s.SceneTick, 0);
}

TEST_F(Title, OtherKeysDoNotLeaveTheTitle) {
  g_.s.Scene = SceneTitle;
  g_.input = InputUp | InputLeft | InputRight | InputDown | InputButton2;
  TitleBlock(g_);
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_TRUE(rec_.sounds.empty());
}

TEST_F(Title, StartStepBeginsTheStage) {
  g_.s.Scene = SceneStart;
  g_.s.SceneTick = 12;
  g_.s.JumpSpeed = 15;  // a jump taken on the title
  g_.s.Jumping = 1;
  StartStep(g_);
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"open pakumo_game.mid", "play", "notify true"}));
  EXPECT_EQ(rec_.sounds, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(rec_.draws.empty());
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_EQ(g_.s.SceneTick, 0);
  EXPECT_EQ(g_.s.JumpSpeed, 0);
  EXPECT_EQ(g_.s.Jumping, 1);
  EXPECT_EQ(player_.file_name().substr(player_.file_name().size() - 16), "/pakumo_game.mid");
}

// ---- over whole ticks ------------------------------------------------------

TEST_F(Title, ProgramStartTitleIrisAndStage) {
  Tick();  // the title tune starts, nothing is drawn
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"open pakumo_title.mid", "play", "notify true"}));
  EXPECT_TRUE(rec_.draws.empty());
  EXPECT_EQ(g_.s.Scene, SceneTitle);

  Tick();  // the first title tick
  EXPECT_EQ(rec_.draws, (std::vector<std::string>{"fill 0 255 0", "pic 9 0 0 50", Prompt(0)}));
  EXPECT_EQ(g_.s.SceneTick, 1);

  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(rec_.draws.back(), Prompt(1));  // title tick 11: hidden
  EXPECT_EQ(g_.s.SceneTick, 11);

  // The press: the title is drawn, then the iris's first step over it.
  Tick(InputButton1);
  EXPECT_EQ(rec_.draws, (std::vector<std::string>{"fill 0 255 0", "pic 9 0 0 50", Prompt(1),
                                                  "fill 0 255 0", "pic 9 0 0 50", Prompt(0),
                                                  "pic 1 0 180 -39"}));
  EXPECT_EQ(rec_.sounds, (std::vector<std::string>{"5"}));
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"notify false", "stop", "close"}));
  EXPECT_EQ(g_.s.TransitionTick, 1);

  // The eat button held all through the iris changes nothing: 121 steps.
  for (int step = 2; step <= 121; ++step) {
    Tick(InputButton1);
    ASSERT_EQ(g_.s.Scene, SceneStart) << step;
    EXPECT_TRUE(rec_.sounds.empty()) << step;
    EXPECT_TRUE(rec_.music.empty()) << step;
    EXPECT_EQ(g_.s.TransitionTick, step);
    EXPECT_EQ(g_.s.Transition, step < 121 ? TransitionIris : TransitionNone) << step;
  }
  EXPECT_EQ(g_.s.PlayerY, 360);

  Tick();  // the next tick begins the stage
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"open pakumo_game.mid", "play", "notify true"}));
  ASSERT_FALSE(rec_.sounds.empty());
  EXPECT_EQ(rec_.sounds.front(), "1");
}

TEST_F(Title, HeldButtonStartsOnTheFirstTitleTick) {
  Tick(InputButton1);  // the tune tick: the title is not there yet
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_TRUE(rec_.sounds.empty());
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_EQ(rec_.sounds, (std::vector<std::string>{"5"}));
}

// The jump key works on the title too; the start step takes the upward speed
// away so the creature lands at once.
TEST_F(Title, JumpOnTheTitleLeavesNoSpeedForTheStage) {
  Tick();
  Tick(InputUp);
  EXPECT_EQ(g_.s.Jumping, 1);
  EXPECT_EQ(g_.s.JumpSpeed, 15);
  EXPECT_EQ(g_.s.Stamina, 70);
  Tick(InputButton1);
  for (int i = 0; i < 120; ++i) Tick(InputUp);
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.JumpSpeed, 15);
  StartStep(g_);
  EXPECT_EQ(g_.s.JumpSpeed, 0);
  EXPECT_EQ(g_.s.Stamina, 70);
}

}  // namespace
}  // namespace pakumo::screens_test
