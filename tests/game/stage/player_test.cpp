/*
 * Each test writes a stage state and held buttons straight into the fixture's game, runs one
 * player step, and compares the state or the recorded draws with worked values. Upkeep, the bar,
 * movement and the creature's drawing are called separately, so a failure points at one step
 * rather than at a whole frame. Tables carry the cases where a limit or an order of charges
 * decides the result. The fixture starts on the ground at y 360 with no jump speed, and tests that
 * loop over cases must reset whatever the previous case spent.
 */
#include "game/stage/player.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace pakumo::stage_test {
namespace {

constexpr InputStates Eat = InputButton1;
constexpr InputStates Dash = InputButton2;
constexpr InputStates Left = InputLeft;
constexpr InputStates Right = InputRight;

using PlayerTest = StageTest;

// ---- stamina upkeep ----

struct UpkeepCase {
  const char* name;
  int stamina, capacity, stuck;
  // Expected values are independent: stamina may end above the capacity, because the two limits
  // are applied at different moments.
  int stamina_after, capacity_after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// UpkeepCase for failures to show readable values.
void PrintTo(const UpkeepCase& c, std::ostream* os) {
  *os << c.name << ": stamina " << c.stamina << " of " << c.capacity << ", " << c.stuck << " stuck";
}

// StageTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StaminaUpkeepTest : public StageTest, public ::testing::WithParamInterface<UpkeepCase> {};

TEST_P(StaminaUpkeepTest, RegainsTwoLessHalfTheStuckFruitWithinBounds) {
  const UpkeepCase& c = GetParam();
  g.s.Stamina = static_cast<std::int16_t>(c.stamina);
  g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
  g.s.StuckCount = static_cast<std::uint8_t>(c.stuck);
  UpdateStamina(g);
  EXPECT_EQ(g.s.Stamina, c.stamina_after);
  EXPECT_EQ(g.s.StaminaMax, c.capacity_after);
}

// The gain is 2 minus half the stuck count, rounded down: three stuck give 2 - 1 = 1, so 50
// becomes 51. The sum is then held between 0 and the old capacity, and last the capacity is cut to
// 300. That is why 310 of 320 ends as 312 of 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaminaUpkeepTest,
    ::testing::Values(UpkeepCase{"regains", 10, 100, 0, 12, 100},
                      UpkeepCase{"capped_by_capacity", 99, 100, 0, 100, 100},
                      UpkeepCase{"below_zero_comes_back_to_zero", -20, 100, 0, 0, 100},
                      UpkeepCase{"one_stuck_costs_nothing", -1, 100, 1, 1, 100},
                      UpkeepCase{"two_stuck_cost_one", 50, 100, 2, 51, 100},
                      UpkeepCase{"three_stuck_cost_one", 50, 100, 3, 51, 100},
                      UpkeepCase{"four_stuck_cost_two", 50, 100, 4, 50, 100},
                      UpkeepCase{"four_stuck_at_zero", 0, 100, 4, 0, 100},
                      // the capacity ceiling comes after the stamina clamp
                      UpkeepCase{"ceiling_after_clamp", 310, 320, 0, 312, 300},
                      UpkeepCase{"clamped_then_ceiling", 350, 320, 0, 320, 300}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- the bar ----

TEST_F(PlayerTest, BarDrawsCapsThenFilledUpThenEmptyDown) {
  // With 3 of 5, the caps stand at x 0 and 5 + 1, filled columns run from 1 up to 3, and empty
  // ones run from 5 down to 4.
  g.s.Stamina = 3;
  g.s.StaminaMax = 5;
  DrawStaminaBar(g);
  EXPECT_THAT(rec.Draws(),
              ElementsAre(R"(["pic",2,0,0,400])", R"(["pic",2,0,6,400])",  // the caps
                          R"(["pic",2,1,1,400])", R"(["pic",2,1,2,400])", R"(["pic",2,1,3,400])",
                          R"(["pic",2,2,5,400])", R"(["pic",2,2,4,400])"));
}

// How many columns of the bar show one pattern (0 cap, 1 filled, 2 empty).
int BarColumns(const std::vector<std::string>& draws, int pattern) {
  // The comma after the pattern ends the number, so pattern 1 can't also match a longer number
  // starting with 1.
  const std::string head = R"(["pic",2,)" + std::to_string(pattern) + ",";
  return static_cast<int>(std::count_if(draws.begin(), draws.end(),
                                        [&](const std::string& d) { return d.starts_with(head); }));
}

TEST_F(PlayerTest, BarAtTheExtremes) {
  struct Case {
    int stamina, filled, empty;
    const char* third;  // the first column after the two caps
    const char* last;
  };
  const Case cases[] = {
      {0, 0, 100, R"(["pic",2,2,100,400])", R"(["pic",2,2,1,400])"},
      {100, 100, 0, R"(["pic",2,1,1,400])", R"(["pic",2,1,100,400])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    // Without clearing, the second case would count the first case's columns too.
    rec.Clear();
    g.s.Stamina = static_cast<std::int16_t>(c.stamina);
    g.s.StaminaMax = 100;
    DrawStaminaBar(g);
    const std::vector<std::string> draws = rec.Draws();
    // Two caps plus one column for each point of capacity, however the stamina divides them.
    ASSERT_EQ(draws.size(), 102u);
    EXPECT_EQ(BarColumns(draws, 0), 2);
    EXPECT_EQ(BarColumns(draws, 1), c.filled);
    EXPECT_EQ(BarColumns(draws, 2), c.empty);
    EXPECT_EQ(draws[1], R"(["pic",2,0,101,400])");
    EXPECT_EQ(draws[2], c.third);
    EXPECT_EQ(draws.back(), c.last);
  }
}

// ---- the player step over a table of inputs ----

struct StepCase {
  const char* name;
  InputStates input;
  // Facing is given apart from the direction buttons, so a case that holds Left sets it as well.
  int facing_left, stamina, exhausted;
  int pattern, stamina_after, exhausted_after, x_after;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name << ": input " << c.input << ", facing " << (c.facing_left ? "left" : "right")
      << ", stamina " << c.stamina << (c.exhausted ? ", exhausted" : "");
}

class PlayerStepTest : public StageTest, public ::testing::WithParamInterface<StepCase> {};

// On tick 7 the walk pose is 1; the creature starts at x 200.
TEST_P(PlayerStepTest, PoseCostsAndMovement) {
  const StepCase& c = GetParam();
  g.s.SceneTick = 7;
  g.s.PlayerX = 200;
  g.s.FacingLeft = static_cast<std::int16_t>(c.facing_left);
  g.s.Stamina = static_cast<std::int16_t>(c.stamina);
  g.s.Exhausted = static_cast<std::uint8_t>(c.exhausted);
  g.input = c.input;
  MovePlayer(g);
  EXPECT_EQ(g.s.PlayerPattern, c.pattern);
  EXPECT_EQ(g.s.Stamina, c.stamina_after);
  EXPECT_EQ(g.s.Exhausted, c.exhausted_after);
  EXPECT_EQ(g.s.PlayerX, c.x_after);
  EXPECT_EQ(g.s.PlayerY, 360);
}

// Eating costs 4, or 5 with a direction held, even when the mouth stays shut. The dash button
// costs 3 by itself, each direction walked costs 3, and each direction dashed another 3. Dashing
// left from 50 thus pays 3 + 3 + 3, leaving 41, and moves 5 + 15 pixels. From 24 only the button
// and the walk are paid, leaving 18 and a move of 5. Trying to eat at 0 sets exhaustion, which
// lasts until stamina is above 30. Facing left adds 4 to the pose.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStepTest,
    ::testing::Values(
        StepCase{"eat", Eat, 0, 50, 0, 3, 46, 0, 200},
        StepCase{"eat_walking_left", Eat | Left, 1, 50, 0, 7, 42, 0, 195},
        StepCase{"eat_with_both_directions_costs_five", Eat | Left | Right, 0, 50, 0, 3, 39, 0,
                 200},
        StepCase{"eat_granted_at_one", Eat, 0, 1, 0, 3, -3, 0, 200},
        StepCase{"eat_at_thirty_while_exhausted", Eat, 0, 30, 1, 1, 26, 1, 200},
        StepCase{"exhaustion_ends_above_thirty", Eat, 0, 31, 1, 3, 27, 0, 200},
        StepCase{"eat_at_zero_exhausts", Eat, 0, 0, 0, 1, -4, 1, 200},
        StepCase{"eat_at_zero_with_direction", Eat | Left, 1, 0, 0, 5, -5, 1, 200},
        StepCase{"eat_at_zero_with_direction_and_dash", Eat | Left | Dash, 1, 0, 0, 5, -8, 1, 200},
        StepCase{"eat_cost_leaves_too_little_to_walk", Eat | Right, 0, 25, 0, 3, 20, 0, 200},
        StepCase{"dash_button_alone", Dash, 0, 50, 0, 1, 47, 0, 200},
        StepCase{"dash_button_while_exhausted", Dash, 0, 10, 1, 1, 7, 1, 200},
        StepCase{"walks_above_twenty", Left, 1, 21, 0, 5, 18, 0, 195},
        StepCase{"no_walk_at_twenty", Left, 1, 20, 0, 5, 20, 0, 200},
        StepCase{"no_walk_while_exhausted", Right, 0, 25, 1, 1, 25, 1, 200},
        StepCase{"dash_tested_after_walking_costs", Left | Dash, 1, 24, 0, 5, 18, 0, 195},
        StepCase{"dash_left", Left | Dash, 1, 50, 0, 5, 41, 0, 180},
        StepCase{"dash_right", Right | Dash, 0, 50, 0, 1, 41, 0, 220},
        StepCase{"left_and_right_cost_but_stay", Left | Right, 0, 50, 0, 1, 44, 0, 200},
        StepCase{"left_and_right_dashing", Left | Right | Dash, 0, 50, 0, 1, 35, 0, 200}),
    [](const auto& test) { return std::string(test.param.name); });

// Five ticks each of 0, 1, 2, 1 facing right; 4, 5, 6, 5 facing left.
TEST_F(PlayerTest, WalkCycleRunsOnTheClock) {
  struct Case {
    int tick, facing_right, facing_left;
  };
  // The pose follows tick / 5 modulo 4: 3349 / 5 is 669, which leaves 1, the second entry of the
  // cycle.
  const Case cases[] = {{1, 0, 4},  {4, 0, 4},  {5, 1, 5},  {9, 1, 5},  {10, 2, 6},  {14, 2, 6},
                        {15, 1, 5}, {19, 1, 5}, {20, 0, 4}, {25, 1, 5}, {3349, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    g.s.SceneTick = static_cast<std::int16_t>(c.tick);
    // Both facings are tried on one tick, which also shows that the pose depends on the clock and
    // not on how often the step runs.
    g.s.FacingLeft = 0;
    MovePlayer(g);
    EXPECT_EQ(g.s.PlayerPattern, c.facing_right);
    g.s.FacingLeft = 1;
    MovePlayer(g);
    EXPECT_EQ(g.s.PlayerPattern, c.facing_left);
  }
}

// ---- jumping ----

TEST_F(PlayerTest, JumpRisesToTwoFortyAndLandsOnItsThirtyFirstTick) {
  // The speed is taken off y and then drops by one: 360 - 15 = 345, then 345 - 14 = 331. It passes
  // through 0 at the top, so 240 appears twice, and the fall mirrors the rise.
  const std::vector<int> heights = {345, 331, 318, 306, 295, 285, 276, 268, 261, 255, 250,
                                    246, 243, 241, 240, 240, 241, 243, 246, 250, 255, 261,
                                    268, 276, 285, 295, 306, 318, 331, 345, 360};
  g.s.Jumping = 1;  // taken off by this tick's TurnAndTakeOff
  g.s.JumpSpeed = 15;
  std::vector<int> seen;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    MovePlayer(g);
    seen.push_back(g.s.PlayerY);
    // The jump flag must hold through every airborne tick and clear on the very step that reaches
    // 360, not one later.
    EXPECT_EQ(g.s.Jumping, i + 1 < heights.size() ? 1 : 0) << "tick " << i + 1;
  }
  EXPECT_EQ(seen, heights);
}

TEST_F(PlayerTest, JumpTakenOffBeforePlayEndsOnTheFirstFrame) {
  g.s.Jumping = 1;
  // A speed of 0 leaves the creature at 360, which already counts as landed, so the jump ends at
  // once and costs no stamina here.
  g.s.JumpSpeed = 0;
  g.s.Stamina = 70;
  MovePlayer(g);
  EXPECT_EQ(g.s.PlayerY, 360);
  EXPECT_EQ(g.s.Jumping, 0);
  EXPECT_EQ(g.s.Stamina, 70);
}

TEST_F(PlayerTest, WalkingGoesOnDuringAJump) {
  g.s.Jumping = 1;
  g.s.JumpSpeed = 15;
  g.s.Stamina = 50;
  g.input = Right | Dash;
  MovePlayer(g);
  EXPECT_EQ(g.s.PlayerY, 345);
  // The start is x 180, so the full 5 + 15 pixels of a dash are covered in the air.
  EXPECT_EQ(g.s.PlayerX, 200);
}

// ---- wrap-around ----

TEST_F(PlayerTest, WrapsAroundTheSideEdges) {
  struct Case {
    int x;
    InputStates input;
    int x_after;
  };
  // At -20 or less x becomes 379, and at 380 or more it becomes -19; the overshoot is dropped. The
  // edge is tested after the whole move: 379 dashing right reaches 399 and ends at -19, whereas
  // wrapping between walk and dash would carry it further.
  const Case cases[] = {
      {-15, Left, 379},       {379, Right | Dash, -19}, {-19, 0, -19},
      {379, 0, 379},          {-14, Left, -19},         {375, Right, -19},
      {-4, Left | Dash, 379}, {374, Right, 379},        {360, Right | Dash, -19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    g.s.PlayerX = static_cast<std::int16_t>(c.x);
    // Refilled for each case, since the moves before it spent stamina and too little would stop
    // the walk.
    g.s.Stamina = 50;
    g.input = c.input;
    MovePlayer(g);
    EXPECT_EQ(g.s.PlayerX, c.x_after);
  }
}

TEST_F(PlayerTest, DrawsThePoseAtThePosition) {
  g.s.PlayerPattern = 7;
  // A position partly past the left edge is passed to the drawing unchanged.
  g.s.PlayerX = -19;
  g.s.PlayerY = 250;
  DrawPlayer(g);
  EXPECT_THAT(rec.Draws(), ElementsAre(R"(["pic",1,7,-19,250])"));
}

}  // namespace
}  // namespace pakumo::stage_test
