// The results screen: heading, right-aligned number rows with a blank place
// for the minus sign, and how long the results stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/screens.h"
#include "support/screens_fixture.h"

namespace pakumo::screens_test {
namespace {

using Results = ScreensTest;

std::string Pic(int index, int pattern, int x, int y) {
  return "pic " + std::to_string(index) + " " + std::to_string(pattern) + " " + std::to_string(x) +
         " " + std::to_string(y);
}

struct RowCase {
  const char* name;
  std::int32_t score;
  const char* digits;
  std::vector<std::string> row;  // label, then one draw per character
};

class ScoreRow : public Results, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ScoreRow, RightAlignedWithBlankForMinus) {
  const RowCase& c = GetParam();
  g_.s.Scene = SceneClear;
  g_.s.Score = c.score;
  DrawResultsBackdrop(g_);
  std::vector<std::string> expected{Pic(6, 0, 94, 50)};
  expected.insert(expected.end(), c.row.begin(), c.row.end());
  EXPECT_EQ(rec_.draws, expected);
  EXPECT_EQ(g_.s.ScoreDigits.view(), c.digits);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreRow,
    ::testing::Values(
        RowCase{"Zero", 0, "0", {Pic(8, 0, 30, 150), Pic(7, 0, 350, 150)}},
        RowCase{"FiveDigits", 12345,
                "12345",
                {Pic(8, 0, 30, 150), Pic(7, 1, 270, 150), Pic(7, 2, 290, 150), Pic(7, 3, 310, 150),
                 Pic(7, 4, 330, 150), Pic(7, 5, 350, 150)}},
        RowCase{"Negative", -45, "-45", {Pic(8, 0, 30, 150), Pic(7, 11, 310, 150), Pic(7, 4, 330, 150), Pic(7, 5, 350, 150)}},
        RowCase{"Lowest", -2147483647 - 1,
                "-2147483648",
                {Pic(8, 0, 30, 150), Pic(7, 11, 150, 150), Pic(7, 2, 170, 150), Pic(7, 1, 190, 150),
                 Pic(7, 4, 210, 150), Pic(7, 7, 230, 150), Pic(7, 4, 250, 150), Pic(7, 8, 270, 150),
                 Pic(7, 3, 290, 150), Pic(7, 6, 310, 150), Pic(7, 4, 330, 150), Pic(7, 8, 350, 150)}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Results, HeadingFollowsTheScene) {
  const struct {
    std::uint8_t scene;
    int heading;
  } cases[] = {{SceneClear, 0}, {SceneGameOver, 1}, {SceneClearResults, 0}, {SceneGameOverResults, 1}};
  for (const auto& c : cases) {
    g_.s.Scene = c.scene;
    rec_.Clear();
    DrawResultsBackdrop(g_);
    ASSERT_FALSE(rec_.draws.empty());
    EXPECT_EQ(rec_.draws.front(), Pic(6, c.heading, 94, 50)) << int{c.scene};
    rec_.Clear();
    ResultsBlock(g_);
    ASSERT_FALSE(rec_.draws.empty());
    EXPECT_EQ(rec_.draws.front(), Pic(6, c.heading, 94, 50)) << int{c.scene};
  }
}

// The results tick adds the best score under the backdrop and fills nothing.
TEST_F(Results, TickDrawsHeadingScoreAndBestWithoutFill) {
  g_.s.Scene = SceneGameOverResults;
  g_.s.Score = 120;
  g_.s.HighScore = 4000;
  g_.s.SceneTick = 0;
  ResultsBlock(g_);
  EXPECT_EQ(rec_.draws,
            (std::vector<std::string>{Pic(6, 1, 94, 50), Pic(8, 0, 30, 150), Pic(7, 1, 310, 150),
                                      Pic(7, 2, 330, 150), Pic(7, 0, 350, 150), Pic(8, 1, 30, 280),
                                      Pic(7, 4, 290, 280), Pic(7, 0, 310, 280), Pic(7, 0, 330, 280),
                                      Pic(7, 0, 350, 280)}));
  EXPECT_EQ(g_.s.SceneTick, 1);
  EXPECT_EQ(g_.s.ScoreDigits.view(), "120");
  EXPECT_EQ(g_.s.HighScoreDigits.view(), "4000");
  EXPECT_TRUE(rec_.sounds.empty());
  EXPECT_EQ(g_.s.Scene, SceneGameOverResults);  // leaving is the scene machine's
}

// ---- over whole ticks: shutter, results, leaving -------------------------

struct StayCase {
  const char* name;
  std::uint8_t stage_end;  // SceneClear or SceneGameOver
  InputStates input;       // held all the time
  int results_ticks;
  std::uint8_t next;
};

class ResultsStay : public Results, public ::testing::WithParamInterface<StayCase> {};

TEST_P(ResultsStay, LeftByButtonOrTimeOut) {
  const StayCase& c = GetParam();
  g_.s.Scene = c.stage_end;
  g_.s.Score = 5000;
  g_.s.HighScore = 4000;
  g_.s.Transition = TransitionShutter;
  g_.s.TransitionTick = 0;
  for (int step = 1; step <= 101; ++step) {
    Tick(c.input);
    ASSERT_EQ(g_.s.Scene, c.stage_end) << step;
  }
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.HighScore, 5000);

  int results_ticks = 0;
  while (results_ticks < 200) {
    Tick(c.input);
    ++results_ticks;
    if (g_.s.Transition != TransitionNone) break;
    // Both rows show the new best.
    EXPECT_EQ(g_.s.ScoreDigits.view(), "5000");
    EXPECT_EQ(g_.s.HighScoreDigits.view(), "5000");
    EXPECT_EQ(g_.s.SceneTick, results_ticks);
  }
  EXPECT_EQ(results_ticks, c.results_ticks);
  EXPECT_EQ(g_.s.Scene, c.next);
  EXPECT_EQ(rec_.sounds, (std::vector<std::string>{"3"}));
  // The results were drawn in full, then the new shutter's first step.
  ASSERT_EQ(rec_.draws.size(), 12u);
  EXPECT_EQ(rec_.draws[0], Pic(6, c.stage_end == SceneClear ? 0 : 1, 94, 50));
  EXPECT_EQ(rec_.draws[11], Pic(12, 0, 0, -430));
  EXPECT_EQ(g_.s.TransitionTick, 1);
  EXPECT_EQ(g_.s.Score, 0);  // the game was reset
  EXPECT_EQ(g_.s.HighScore, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsStay,
    ::testing::Values(StayCase{"ClearTimeOut", SceneClear, 0, 101, SceneToEnding},
                      StayCase{"GameOverTimeOut", SceneGameOver, 0, 101, SceneToTitle},
                      StayCase{"ClearButtonHeld", SceneClear, InputButton1, 1, SceneToEnding},
                      StayCase{"GameOverButtonHeld", SceneGameOver, InputButton1, 1, SceneToTitle}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- frames ----------------------------------------------------------------

TEST_F(Results, DigitsOnScreen) {
  SKIP_UNLESS_PIXELS();
  const struct {
    std::int32_t score;
    std::vector<int> digits;  // from x 350 leftward; -1 for a blank place
  } cases[] = {{0, {0}}, {12345, {5, 4, 3, 2, 1}}, {-907, {7, 0, 9, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    surface_.Fill(colours::Lime);
    g_.s.Scene = SceneClearResults;
    g_.s.Score = c.score;
    g_.s.HighScore = 31;
    ResultsBlock(g_);
    EXPECT_TRUE(Area(30, 150, 150, 170, PatternColour(PicScoreLabels, 0)));
    EXPECT_TRUE(Area(30, 280, 150, 300, PatternColour(PicScoreLabels, 1)));
    EXPECT_TRUE(Area(94, 50, 307, 80, PatternColour(PicResultHeadings, 0)));
    int x = 350;
    for (const int d : c.digits) {
      EXPECT_TRUE(Area(x, 150, x + 20, 170, d < 0 ? colours::Lime : PatternColour(PicDigits, d)))
          << "place at x " << x;
      x -= 20;
    }
    EXPECT_TRUE(Area(150, 150, x + 20, 170, colours::Lime)) << "left of the digits";
    EXPECT_TRUE(Area(370, 150, 400, 170, colours::Lime)) << "right of the digits";
    EXPECT_TRUE(Area(330, 280, 350, 300, PatternColour(PicDigits, 3)));
    EXPECT_TRUE(Area(350, 280, 370, 300, PatternColour(PicDigits, 1)));
  }
}

}  // namespace
}  // namespace pakumo::screens_test
