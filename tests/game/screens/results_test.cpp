// The results screen: heading, right-aligned number rows with a blank place
// for the minus sign, and how long the results stay.
#include "game/screens/results.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/tick_fixture.h"

namespace pakumo::screens_test {
namespace {

using testing::Calls;
using ::testing::ElementsAre;
using testing::PatternColour;
using testing::TickTest;

using Results = TickTest;

// ---- the score row ------------------------------------------------------------

// 8 is the row labels, 7 the digits: pattern n for digit n, 11 (no pattern)
// leaves the minus sign's place blank. The last digit sits at x 350.
struct RowCase {
  const char* name;
  std::int32_t score;
  const char* digits;
  Calls row;  // label, then one draw per character
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name << " (score " << c.score << ")"; }

class ScoreRow : public Results, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ScoreRow, RightAlignedWithBlankForMinus) {
  const RowCase& c = GetParam();
  g_.s.Scene = SceneClear;
  g_.s.Score = c.score;
  WriteScoreDigits(g_.s);
  DrawResultsBackdrop(g_);
  Calls expected{R"(["pic",6,0,94,50])"};
  expected.insert(expected.end(), c.row.begin(), c.row.end());
  EXPECT_EQ(rec_.Draws(), expected);
  EXPECT_EQ(g_.s.ScoreDigits.view(), c.digits);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreRow,
    ::testing::Values(
        RowCase{"Zero", 0, "0", {R"(["pic",8,0,30,150])", R"(["pic",7,0,350,150])"}},
        RowCase{"FiveDigits",
                12345,
                "12345",
                {R"(["pic",8,0,30,150])", R"(["pic",7,1,270,150])", R"(["pic",7,2,290,150])",
                 R"(["pic",7,3,310,150])", R"(["pic",7,4,330,150])", R"(["pic",7,5,350,150])"}},
        RowCase{"Negative",
                -45,
                "-45",
                {R"(["pic",8,0,30,150])", R"(["pic",7,11,310,150])", R"(["pic",7,4,330,150])",
                 R"(["pic",7,5,350,150])"}},
        RowCase{"Lowest",
                -2147483647 - 1,
                "-2147483648",
                {R"(["pic",8,0,30,150])", R"(["pic",7,11,150,150])", R"(["pic",7,2,170,150])",
                 R"(["pic",7,1,190,150])", R"(["pic",7,4,210,150])", R"(["pic",7,7,230,150])",
                 R"(["pic",7,4,250,150])", R"(["pic",7,8,270,150])", R"(["pic",7,3,290,150])",
                 R"(["pic",7,6,310,150])", R"(["pic",7,4,330,150])", R"(["pic",7,8,350,150])"}}),
    [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.name); });

// The heading (picture 6) is pattern 0 after a clear and 1 after a game over,
// both on the shutter's backdrop and on the results tick.
TEST_F(Results, HeadingFollowsTheScene) {
  const struct {
    SceneId scene;
    const char* heading;
  } cases[] = {{SceneClear, R"(["pic",6,0,94,50])"},
               {SceneGameOver, R"(["pic",6,1,94,50])"},
               {SceneClearResults, R"(["pic",6,0,94,50])"},
               {SceneGameOverResults, R"(["pic",6,1,94,50])"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(int{c.scene}));
    g_.s.Scene = c.scene;
    rec_.Clear();
    DrawResultsBackdrop(g_);
    ASSERT_FALSE(rec_.Draws().empty());
    EXPECT_EQ(rec_.Draws().front(), c.heading);
    rec_.Clear();
    RunResults(g_);
    ASSERT_FALSE(rec_.Draws().empty());
    EXPECT_EQ(rec_.Draws().front(), c.heading);
  }
}

// The results tick adds the best score under the backdrop and fills nothing.
TEST_F(Results, TickDrawsHeadingScoreAndBestWithoutFill) {
  g_.s.Scene = SceneGameOverResults;
  g_.s.Score = 120;
  g_.s.HighScore = 4000;
  g_.s.SceneTick = 0;
  RunResults(g_);
  EXPECT_THAT(
      rec_.Draws(),
      ElementsAre(R"(["pic",6,1,94,50])",                             // heading
                  R"(["pic",8,0,30,150])", R"(["pic",7,1,310,150])",  // score 120
                  R"(["pic",7,2,330,150])", R"(["pic",7,0,350,150])", R"(["pic",8,1,30,280])",
                  R"(["pic",7,4,290,280])",  // best 4000
                  R"(["pic",7,0,310,280])", R"(["pic",7,0,330,280])", R"(["pic",7,0,350,280])"));
  EXPECT_EQ(g_.s.SceneTick, 1);
  EXPECT_EQ(g_.s.ScoreDigits.view(), "120");
  EXPECT_EQ(g_.s.HighScoreDigits.view(), "4000");
  EXPECT_EQ(rec_.Sounds(), Calls{});
  EXPECT_EQ(g_.s.Scene, SceneGameOverResults);  // leaving is the scene machine's
}

// ---- over whole ticks: shutter, results, leaving -------------------------

struct StayCase {
  const char* name;
  SceneId stage_end;  // SceneClear or SceneGameOver
  InputStates input;  // held all the time
  int results_ticks;  // how many ticks the results show
  SceneId next;
  const char* heading;
};

void PrintTo(const StayCase& c, std::ostream* os) { *os << c.name; }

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
  EXPECT_THAT(rec_.Sounds(), ElementsAre("3"));  // the shutter's sound
  // The results were drawn in full (heading, score row of 5, best row of 5),
  // then the new shutter's first step.
  const Calls draws = rec_.Draws();
  ASSERT_EQ(draws.size(), 12u);
  EXPECT_EQ(draws[0], c.heading);
  EXPECT_EQ(draws[11], R"(["pic",12,0,0,-430])");
  EXPECT_EQ(g_.s.TransitionTick, 1);
  EXPECT_EQ(g_.s.Score, 0);  // the game was reset
  EXPECT_EQ(g_.s.HighScore, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsStay,
    ::testing::Values(
        StayCase{"ClearTimeOut", SceneClear, 0, 101, SceneToEnding, R"(["pic",6,0,94,50])"},
        StayCase{"GameOverTimeOut", SceneGameOver, 0, 101, SceneToTitle, R"(["pic",6,1,94,50])"},
        StayCase{"ClearButtonHeld", SceneClear, InputButton1, 1, SceneToEnding,
                 R"(["pic",6,0,94,50])"},
        StayCase{"GameOverButtonHeld", SceneGameOver, InputButton1, 1, SceneToTitle,
                 R"(["pic",6,1,94,50])"}),
    [](const ::testing::TestParamInfo<StayCase>& p) { return std::string(p.param.name); });

// ---- frames ----------------------------------------------------------------

TEST_F(Results, DigitsOnScreen) {
  const struct {
    std::int32_t score;
    std::vector<int> digits;  // from x 350 leftward; -1 for a blank place
  } cases[] = {{0, {0}}, {12345, {5, 4, 3, 2, 1}}, {-907, {7, 0, 9, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    g_.surface.Fill(colours::Lime);
    g_.s.Scene = SceneClearResults;
    g_.s.Score = c.score;
    g_.s.HighScore = 31;
    RunResults(g_);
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
