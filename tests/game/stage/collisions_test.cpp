/*
 * Runs the stage's collision, stuck fruit, lives icon and stage end code one call at a time and
 * checks what each call leaves behind. A test writes positions and counters straight into the game
 * state g.s, calls the function, then compares the state with the draws, sounds and music calls
 * logged in rec. ResolveCollisions turns a touch into an eaten or a stuck fruit, and AgeStuckFruit
 * and DrawStuckFruit then carry a stuck one through its later frames, ageing before drawing. The
 * state and the log both carry over between calls, so tests that loop over cases set the fields
 * they need again and clear the log.
 */
#include "game/stage/collisions.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace pakumo::stage_test {
namespace {

// The log holds a sound as its number in text, so the ids are turned into strings before they are
// compared.
const std::string Eat = std::to_string(SoundEat);
const std::string Shutter = std::to_string(SoundShutter);
// The sign is drawn at this one place for a fruit, an orange or an apple, wherever the thing was
// eaten.
constexpr const char* GetSign = R"(["pic",4,0,150,175])";

// The creature stands at (180, 360) in every test here.
class CollisionTest : public StageTest {
 protected:
  // The clock is part of a fruit's score, so the 1000 set here shows up in the totals below. It
  // also lies under 2400, where eating still raises the capacity.
  CollisionTest() {
    g.s.PlayerX = 180;
    g.s.PlayerY = 360;
    g.s.SceneTick = 1000;
  }
  // Pattern 3 is one of two open poses; 7 is the other and has its own test. Pattern 0 counts as
  // shut.
  void Mouth(bool open) { g.s.PlayerPattern = open ? 3 : 0; }
  void PlaceFruit(int i, int x, int y) {
    g.s.FruitActive[i] = 1;
    g.s.FruitX[i] = static_cast<std::int16_t>(x);
    g.s.FruitY[i] = static_cast<std::int16_t>(y);
  }
};

// ---- stuck fruit ----

TEST_F(CollisionTest, AgeingFreesASlotAtAHundredAndCountsTheRest) {
  // Slot 1 starts two calls short of its end: 98 becomes 99 and stays stuck, then the second call
  // reaches 100 and frees it. StuckCount is worked out anew by each call, after the freeing, so it
  // reads 2 and then 1.
  g.s.StuckActive[1] = 1;
  g.s.StuckAge[1] = 98;
  g.s.StuckActive[3] = 1;
  g.s.StuckAge[3] = 5;
  g.s.StuckAge[2] = 40;  // a free slot's age is not touched
  AgeStuckFruit(g);
  EXPECT_EQ(g.s.StuckAge[1], 99);
  EXPECT_EQ(g.s.StuckAge[2], 40);
  EXPECT_EQ(g.s.StuckAge[3], 6);
  EXPECT_EQ(g.s.StuckCount, 2);
  AgeStuckFruit(g);
  EXPECT_EQ(g.s.StuckActive[1], 0);
  EXPECT_EQ(g.s.StuckActive[3], 1);
  EXPECT_EQ(g.s.StuckCount, 1);
}

TEST_F(CollisionTest, StuckFruitIsDrawnOnAHundredFramesAndCountedOnNinetyNine) {
  Mouth(false);
  PlaceFruit(5, 190, 370);
  ResolveCollisions(g);
  ASSERT_EQ(g.s.StuckActive[4], 1);
  // The offset is the creature's position minus the fruit's, 180 - 190 and 360 - 370. Drawing
  // subtracts it again, which puts the fruit back at (190, 370).
  EXPECT_EQ(g.s.StuckDX[4], -10);
  EXPECT_EQ(g.s.StuckDY[4], -10);
  EXPECT_EQ(g.s.StuckAge[4], 0);
  DrawStuckFruit(g);  // the capture frame
  EXPECT_THAT(rec.Pics(PicFruit), ElementsAre(R"(["pic",3,4,190,370])"));
  // The capture frame has already drawn the fruit once at age 0. The loop adds the draws at ages 1
  // to 99, and the call that reaches 100 frees the slot before that frame's draw: 1 + 99 = 100.
  // The capture frame is not counted, which leaves 99.
  int drawn = 1;
  int counted = 0;
  // 150 frames run well past the end of the fruit's time, so a draw or a count after the slot is
  // freed would show in the totals.
  for (int frame = 0; frame < 150; ++frame) {
    rec.Clear();
    AgeStuckFruit(g);
    if (g.s.StuckCount > 0) ++counted;
    DrawStuckFruit(g);
    drawn += static_cast<int>(rec.Pics(PicFruit).size());
  }
  EXPECT_EQ(drawn, 100);
  EXPECT_EQ(counted, 99);
}

TEST_F(CollisionTest, StickingTakesTheHighestFreeSlotAndALife) {
  Mouth(false);
  // Slot 4 is the first choice, so filling it pushes the new fruit to slot 3. Its offset of 7 must
  // survive, as the check below shows.
  g.s.StuckActive[4] = 1;
  g.s.StuckDX[4] = 7;
  PlaceFruit(9, 200, 390);
  ResolveCollisions(g);
  EXPECT_EQ(g.s.StuckActive[3], 1);
  EXPECT_EQ(g.s.StuckDX[3], -20);
  EXPECT_EQ(g.s.StuckDY[3], -30);
  EXPECT_EQ(g.s.StuckDX[4], 7);
  EXPECT_EQ(g.s.Lives, 2);
  // A fruit that sticks leaves a copy in the stuck slot, while the falling one goes back above the
  // top edge in the same column and stays active. An eaten fruit is made inactive instead.
  EXPECT_EQ(g.s.FruitY[9], -15);
  EXPECT_EQ(g.s.FruitActive[9], 1);  // falls again from the top
  EXPECT_EQ(g.s.FruitX[9], 200);
  EXPECT_THAT(rec.Sounds(), ElementsAre());
}

TEST_F(CollisionTest, WithEveryStuckSlotFullAFruitStillCostsALife) {
  Mouth(false);
  // Slots are numbered from 1 up to and including StuckSlots. Each gets its own age and offset, so
  // overwriting a slot with the new fruit would differ from the copy taken below.
  for (int k = 1; k <= StuckSlots; ++k) {
    g.s.StuckActive[k] = 1;
    g.s.StuckAge[k] = 10 * k;
    g.s.StuckDX[k] = k;
  }
  const GameState before = g.s;
  PlaceFruit(1, 180, 360);
  ResolveCollisions(g);
  EXPECT_EQ(g.s.Lives, 2);
  EXPECT_EQ(g.s.FruitY[1], -15);
  EXPECT_EQ(g.s.StuckAge, before.StuckAge);
  EXPECT_EQ(g.s.StuckDX, before.StuckDX);
  EXPECT_EQ(g.s.StuckActive, before.StuckActive);
}

TEST_F(CollisionTest, SeveralFruitSticksInOneFrameEachCostALife) {
  Mouth(false);
  // Starting from 0 shows that there is no floor: two touches in one frame give -2. Code that
  // reads Lives has to cope with values below -1.
  g.s.Lives = 0;
  PlaceFruit(1, 180, 360);
  PlaceFruit(2, 185, 370);
  ResolveCollisions(g);
  EXPECT_EQ(g.s.Lives, -2);
}

TEST_F(CollisionTest, StuckFruitRideOnTheCreatureAndChangePictureAt2400) {
  g.s.StuckActive[1] = 1;
  g.s.StuckDX[1] = 5;
  g.s.StuckDY[1] = -20;
  g.s.StuckActive[4] = 1;
  g.s.StuckDX[4] = -30;
  g.s.StuckDY[4] = 10;
  // The creature is moved away from its usual place, so the drawn positions must come from where
  // it stands now and not from where the fruit was caught.
  g.s.PlayerX = 100;
  g.s.PlayerY = 300;
  // (100 - 5, 300 + 20) and (100 + 30, 300 - 10): squashed red apples up to
  // 2399, squashed yellow-green ones from 2400
  struct Case {
    int tick;
    std::vector<std::string> pics;
  };
  // The lists are compared in order, so slot 1 has to be drawn before slot 4.
  const Case cases[] = {
      {2399, {R"(["pic",3,4,95,320])", R"(["pic",3,4,130,290])"}},
      {2400, {R"(["pic",3,5,95,320])", R"(["pic",3,5,130,290])"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    rec.Clear();
    g.s.SceneTick = static_cast<std::int16_t>(c.tick);
    DrawStuckFruit(g);
    EXPECT_EQ(rec.Draws(), c.pics);
  }
}

// ---- the eat window against the touch box ----

enum Outcome { Ignored, Eaten, Stuck };

// One fruit position against the creature at (180, 360), with the mouth open or shut, and what
// must become of the fruit.
struct TouchCase {
  int x, y;
  bool mouth_open;
  Outcome outcome;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
  // Indexed by Outcome, so the names must stay in the order of the enumerators.
  static constexpr const char* Names[] = {"ignored", "eaten", "stuck"};
  *os << "fruit at (" << c.x << ", " << c.y << "), mouth " << (c.mouth_open ? "open" : "shut")
      << ": " << Names[c.outcome];
}

class TouchTest : public CollisionTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, EatWindowLiesInsideTheTouchBox) {
  const TouchCase& c = GetParam();
  Mouth(c.mouth_open);
  PlaceFruit(12, c.x, c.y);
  ResolveCollisions(g);
  switch (c.outcome) {
    case Ignored:
      EXPECT_EQ(g.s.FruitY[12], c.y);
      EXPECT_EQ(g.s.FruitActive[12], 1);
      EXPECT_EQ(g.s.Lives, 3);
      EXPECT_EQ(g.s.EatenCount, 0);
      EXPECT_THAT(rec.Sounds(), ElementsAre());
      EXPECT_THAT(rec.Draws(), ElementsAre());
      break;
    case Eaten:
      // Eaten and stuck fruit both go to -15; the active flag and the lives tell the two apart.
      EXPECT_EQ(g.s.FruitY[12], -15);
      EXPECT_EQ(g.s.FruitActive[12], 0);
      EXPECT_EQ(g.s.EatenCount, 1);
      EXPECT_EQ(g.s.Score, 1006);  // the first fruit: 1 * 2 * 3, and the clock 1000
      EXPECT_EQ(g.s.Lives, 3);
      EXPECT_THAT(rec.Sounds(), ElementsAre(Eat));
      EXPECT_THAT(rec.Draws(), ElementsAre(GetSign));
      break;
    case Stuck:
      EXPECT_EQ(g.s.FruitY[12], -15);
      EXPECT_EQ(g.s.FruitActive[12], 1);
      EXPECT_EQ(g.s.Lives, 2);
      EXPECT_EQ(g.s.StuckActive[4], 1);
      EXPECT_EQ(g.s.EatenCount, 0);
      EXPECT_THAT(rec.Sounds(), ElementsAre());
      break;
  }
}

// With the creature at (180, 360) the touch box runs from x 168 to 217 and y 350 to 400, edges
// included. Eating reaches down to y 375 only. At y 376 a shut mouth catches the fruit, but an
// open one lets it pass without harm.
INSTANTIATE_TEST_SUITE_P(
    Edges, TouchTest,
    ::testing::Values(TouchCase{180, 345, true, Ignored},  // in the eat window, above the box
                      TouchCase{180, 349, true, Ignored}, TouchCase{180, 350, true, Eaten},
                      TouchCase{180, 375, true, Eaten},
                      TouchCase{180, 376, true, Ignored},  // below the window, mouth open
                      TouchCase{180, 376, false, Stuck}, TouchCase{180, 350, false, Stuck},
                      TouchCase{180, 400, false, Stuck}, TouchCase{180, 401, false, Ignored},
                      TouchCase{168, 360, false, Stuck}, TouchCase{167, 360, false, Ignored},
                      TouchCase{217, 360, true, Eaten}, TouchCase{218, 360, true, Ignored}),
    [](const auto& test) {
      // appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in
      // a chain of string + string
      const TouchCase& c = test.param;
      // Test names may hold only letters, digits and underscores and must differ within the suite.
      // The mouth is part of the name because (180, 376) and (180, 350) each occur with it open
      // and shut.
      std::string name = "x";
      name += std::to_string(c.x);
      name += "_y";
      name += std::to_string(c.y);
      name += c.mouth_open ? "_open" : "_shut";
      return name;
    });

TEST_F(CollisionTest, BothEatingPosesOpenTheMouth) {
  for (int pattern : {3, 7}) {
    SCOPED_TRACE(pattern);
    // Starting afresh puts the eaten count back, so the second pose also expects 1 and not 2. The
    // clock and the pose are set after it so that it cannot overwrite them.
    StartOfStage(g.s);
    g.s.SceneTick = 1000;
    g.s.PlayerPattern = static_cast<std::int16_t>(pattern);
    PlaceFruit(1, 180, 360);
    ResolveCollisions(g);
    EXPECT_EQ(g.s.EatenCount, 1);
  }
}

// ---- scoring ----

// The fifth and sixth fruit of the game: 5 * 6 * 7 = 210 and 6 * 7 * 8 = 336,
// each with the clock added; eating raises the capacity by 3 up to 2399.
TEST_F(CollisionTest, TwoFruitInOneFrameScoreAsTheNextTwo) {
  struct Case {
    int tick, score_after, capacity_after;
  };
  const Case cases[] = {
      {1000, 3046, 106},  // 500 + (210 + 1000) + (336 + 1000)
      {2399, 5844, 106},  // 500 + (210 + 2399) + (336 + 2399)
      {2400, 5846, 100},  // 500 + (210 + 2400) + (336 + 2400)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    StartOfStage(g.s);
    rec.Clear();
    g.s.SceneTick = static_cast<std::int16_t>(c.tick);
    Mouth(true);
    // The count goes up between the two fruit of one frame, so the second scores as the sixth and
    // not as another fifth.
    g.s.EatenCount = 4;
    g.s.Score = 500;
    PlaceFruit(2, 180, 360);
    PlaceFruit(7, 190, 365);
    ResolveCollisions(g);
    EXPECT_EQ(g.s.EatenCount, 6);
    EXPECT_EQ(g.s.Score, c.score_after);
    EXPECT_EQ(g.s.StaminaMax, c.capacity_after);
    // Two fruit in one frame are not merged: each has its own sound and its own sign, drawn twice
    // on the same spot.
    EXPECT_THAT(rec.Sounds(), ElementsAre(Eat, Eat));
    EXPECT_THAT(rec.Pics(PicGetSign), ElementsAre(GetSign, GetSign));
  }
}

TEST_F(CollisionTest, ScoreWrapsAroundInsteadOfOverflowing) {
  Mouth(true);
  g.s.BonusX = 180;
  g.s.BonusY = 350;
  // The sum passes 2147483647, the largest signed 32-bit value. Signed overflow is undefined in
  // C++, so this result depends on an addition that is defined to wrap.
  g.s.Score = 2147480000;
  ResolveCollisions(g);
  EXPECT_EQ(g.s.Score, -2147477296);  // 2147480000 + 10000 - 2^32
}

// The flag is an input here so that a row can show whether it matters; stamina_after is checked
// for oranges that are not eaten too.
struct OrangeCase {
  const char* name;
  int pattern, x, y, active, stamina, capacity;
  bool eaten;
  int stamina_after;
};

void PrintTo(const OrangeCase& c, std::ostream* os) {
  *os << c.name << ": pose " << c.pattern << ", orange at (" << c.x << ", " << c.y << ") flag "
      << c.active << ", stamina " << c.stamina << " of " << c.capacity;
}

class OrangeTest : public CollisionTest, public ::testing::WithParamInterface<OrangeCase> {};

// An orange gives back two fifths of the capacity, up to the capacity.
TEST_P(OrangeTest, EatenInTheBonusBoxWithTheMouthOpen) {
  const OrangeCase& c = GetParam();
  g.s.PlayerPattern = static_cast<std::int16_t>(c.pattern);
  g.s.BonusX = static_cast<std::int16_t>(c.x);
  g.s.BonusY = static_cast<std::int16_t>(c.y);
  g.s.BonusActive = static_cast<std::uint8_t>(c.active);
  g.s.Stamina = static_cast<std::int16_t>(c.stamina);
  g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
  ResolveCollisions(g);
  // From 50 of 100 the orange gives 100 * 2 / 5 = 40, so 90. A full bar stays at 100, and -10
  // rises to 30.
  EXPECT_EQ(g.s.Stamina, c.stamina_after);
  if (c.eaten) {
    EXPECT_EQ(g.s.Score, 10000);
    // The move to -15 takes the orange out of the box. As the flag is not looked at, it is this
    // move that stops it from being eaten again on the next frame.
    EXPECT_EQ(g.s.BonusY, -15);
    EXPECT_EQ(g.s.BonusActive, 0);
    EXPECT_THAT(rec.Sounds(), ElementsAre(Eat));
    EXPECT_THAT(rec.Draws(), ElementsAre(GetSign));
  } else {
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_EQ(g.s.BonusY, c.y);
    EXPECT_EQ(g.s.BonusActive, c.active);
    EXPECT_THAT(rec.Sounds(), ElementsAre());
    EXPECT_THAT(rec.Draws(), ElementsAre());
  }
}

// The orange has its own box, x 175 to 210 and y 345 to 360 with the edges included, which is not
// the one used for fruit. The rows stand on its edges and one pixel outside them.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrangeTest,
    ::testing::Values(OrangeCase{"top_left_corner", 3, 175, 345, 1, 50, 100, true, 90},
                      OrangeCase{"left_of_box", 3, 174, 345, 1, 50, 100, false, 50},
                      OrangeCase{"bottom_right_corner_full_bar", 3, 210, 360, 1, 100, 100, true,
                                 100},
                      OrangeCase{"right_of_box", 3, 211, 360, 1, 50, 100, false, 50},
                      OrangeCase{"above_box", 3, 180, 344, 1, 50, 100, false, 50},
                      OrangeCase{"below_box", 3, 180, 361, 1, 50, 100, false, 50},
                      OrangeCase{"mouth_shut", 0, 180, 350, 1, 50, 100, false, 50},
                      OrangeCase{"flag_not_looked_at", 7, 180, 350, 0, 50, 100, true, 90},
                      OrangeCase{"from_below_zero", 3, 180, 350, 1, -10, 100, true, 30},
                      // 101 * 2 / 5 = 40.4 gives 40
                      OrangeCase{"two_fifths_truncated", 3, 180, 350, 1, 50, 101, true, 90}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CollisionTest, ExtraLifeApplesAddALifeUpToThree) {
  struct Case {
    int lives, lives_after;
  };
  for (const Case c : {Case{3, 3}, Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE(c.lives);
    rec.Clear();
    // Nothing resets the stage between these cases, and the last one left the apple above the
    // screen with its flag cleared, so the score, the lives and the apple are all set again.
    g.s.Score = 0;
    g.s.Lives = static_cast<std::int8_t>(c.lives);
    g.s.ExtraLifeX = 200;
    g.s.ExtraLifeY = 360;
    g.s.ExtraLifeActive = 1;
    Mouth(true);
    ResolveCollisions(g);
    EXPECT_EQ(g.s.Lives, c.lives_after);
    // The points are paid in full even when the creature already has three lives and gains none.
    EXPECT_EQ(g.s.Score, 20000);
    EXPECT_EQ(g.s.ExtraLifeActive, 0);
    EXPECT_EQ(g.s.ExtraLifeY, -15);
    EXPECT_THAT(rec.Sounds(), ElementsAre(Eat));
    EXPECT_THAT(rec.Draws(), ElementsAre(GetSign));
  }
}

TEST_F(CollisionTest, OrangeAndAppleBeforeTheFruit) {
  Mouth(true);
  g.s.BonusX = 180;
  g.s.BonusY = 350;
  g.s.ExtraLifeX = 180;
  g.s.ExtraLifeY = 350;
  g.s.EatenCount = 0;
  PlaceFruit(1, 180, 360);
  ResolveCollisions(g);
  // Oranges and apples do not raise the eaten count. If they did, the fruit would score as the
  // third, 3 * 4 * 5 = 60, and not as the first.
  EXPECT_EQ(g.s.Score, 31006);  // 10000 + 20000 + the first fruit's 1 * 2 * 3 + 1000
  EXPECT_THAT(rec.Sounds(), ElementsAre(Eat, Eat, Eat));
}

// ---- lives icons ----

TEST_F(CollisionTest, LivesIconsBeatEveryFrame) {
  struct Case {
    int lives, tick;
    std::vector<std::string> icons;
  };
  // Icons start at x 310 and stand 30 apart, one for each life. The odd tick draws pattern 1 and
  // the even tick pattern 0. Zero and negative lives draw nothing.
  const Case cases[] = {
      {3, 7, {R"(["pic",5,1,310,410])", R"(["pic",5,1,340,410])", R"(["pic",5,1,370,410])"}},
      {1, 8, {R"(["pic",5,0,310,410])"}},
      {0, 8, {}},
      {-1, 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    rec.Clear();
    g.s.Lives = static_cast<std::int8_t>(c.lives);
    g.s.SceneTick = static_cast<std::int16_t>(c.tick);
    DrawLivesIcons(g);
    EXPECT_EQ(rec.Draws(), c.icons);
  }
}

// ---- the end of the stage ----

// A clear adds 10000 a life left and 50 a point of capacity; a game over
// adds 10 a tick of the clock and 50 a point of capacity.
struct EndCase {
  // The field ends counts how many endings run in the one call: 0 while the stage goes on, 2 when
  // the clear and the game over both apply.
  const char* name;
  int tick, lives, capacity;
  SceneId scene;
  int score_after, ends;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name << ": tick " << c.tick << ", lives " << c.lives << ", capacity " << c.capacity;
}

class StageEndTest : public StageTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StageEndTest, ClearAndGameOverAddTheirBonusesAndStartTheShutter) {
  const EndCase& c = GetParam();
  g.s.SceneTick = static_cast<std::int16_t>(c.tick);
  g.s.Lives = static_cast<std::int8_t>(c.lives);
  g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
  g.s.Score = 1000;
  // A leftover value that is not 0, so a restart of the shutter can be told from a tick left
  // alone: it must read 0 after an ending and still 55 without one.
  g.s.TransitionTick = 55;
  EndStageIfOver(g);
  EXPECT_EQ(g.s.Scene, c.scene);
  EXPECT_EQ(g.s.Score, c.score_after);
  EXPECT_EQ(g.s.Transition, c.ends > 0 ? TransitionShutter : TransitionNone);
  EXPECT_EQ(g.s.TransitionTick, c.ends > 0 ? 0 : 55);
  // each end plays the shutter, then switches notify off, stops and closes
  std::vector<std::string> sounds, music;
  // With two endings the whole sequence is expected twice, as the second does not skip what the
  // first has already done.
  for (int i = 0; i < c.ends; ++i) {
    sounds.push_back(Shutter);
    music.insert(music.end(), {R"(["notify",false])", R"(["stop"])", R"(["close"])"});
  }
  EXPECT_EQ(rec.Sounds(), sounds);
  EXPECT_EQ(rec.Music(), music);
  EXPECT_THAT(rec.Draws(), ElementsAre());
}

// The clear comes at tick 3350, not at 3349, and the game over below 0 lives, not at 0. When both
// apply the clear runs first, so its bonus counts the life as -1, and the game over then sets the
// final scene: 1000 - 5000 + 38500 = 34500.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageEndTest,
    ::testing::Values(EndCase{"neither", 3349, 0, 100, ScenePlay, 1000, 0},
                      EndCase{"clear", 3350, 2, 120, SceneClear, 27000, 1},  // 1000 + 20000 + 6000
                      EndCase{"game_over", 1000, -1, 80, SceneGameOver, 15000,
                              1},  // 1000 + 10000 + 4000
                      // the clear's -10000 + 5000, then the game over's 33500 + 5000
                      EndCase{"both_in_one_frame", 3350, -1, 100, SceneGameOver, 34500, 2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pakumo::stage_test
