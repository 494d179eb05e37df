// The ending: the 230-tick table, the landscape following one tick late, the
// resting positions set at its end, and the title that follows.
#include "game/screens/ending.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tick_fixture.h"

namespace pakumo::screens_test {
namespace {

using testing::Calls;
using ::testing::ElementsAre;
using testing::PatternColour;
using testing::TickTest;

class Ending : public TickTest {
 protected:
  // As the clear results leave it: the game reset and the entry positions.
  void Enter() {
    ResetGameState(g_.s);
    g_.s.Scene = SceneEnding;
    g_.s.Transition = TransitionNone;
    g_.s.PlayerX = 300;
    g_.s.PlayerY = 360;
    g_.s.ActorX = 80;
  }
  // Runs the ending steps up to tick t; the recorder holds tick t's calls.
  void RunTo(int t) {
    while (g_.s.SceneTick < t) {
      rec_.Clear();
      RunEnding(g_);
    }
  }
};

struct EndingCase {
  int t;
  Calls draws;  // after the white fill
};

// 18 is the tall background, 16 the partner, 1 the creature (pattern 5:
// facing left), 17 the heart.
TEST_F(Ending, TableOfDrawsByTick) {
  const std::string Hills = R"(["pic",18,0,0,-200])";
  const std::string Creature = R"(["pic",1,5,300,360])";
  const std::string PartnerAt80 = R"(["pic",16,0,80,360])";
  const std::string PartnerHidden = R"(["pic",16,1,80,360])";  // blinked out
  const EndingCase cases[] = {
      {1, {Hills, Creature}},
      {10, {Hills, Creature}},
      {11, {Hills, PartnerHidden, Creature}},
      {12, {Hills, PartnerAt80, Creature}},
      {13, {Hills, PartnerAt80, Creature}},
      {14, {Hills, PartnerHidden, Creature}},
      {49, {Hills, PartnerAt80, Creature}},
      {50, {Hills, PartnerHidden, Creature}},
      {51, {Hills, PartnerAt80, Creature}},
      {80, {Hills, PartnerAt80, Creature}},
      {81, {Hills, R"(["pic",16,0,85,360])", R"(["pic",1,5,295,360])"}},
      {95, {Hills, R"(["pic",16,0,155,360])", R"(["pic",1,5,225,360])"}},
      {105, {Hills, R"(["pic",16,0,155,360])", R"(["pic",1,5,225,360])"}},
      {106, {Hills, R"(["pic",17,0,198,340])"}},
      {107,
       {Hills, R"(["pic",16,0,155,365])", R"(["pic",1,5,225,365])", R"(["pic",17,0,198,340])"}},
      {108,
       {R"(["pic",18,0,0,-195])", R"(["pic",16,0,155,370])", R"(["pic",1,5,225,370])",
        R"(["pic",17,0,198,340])"}},
      {146,
       {R"(["pic",18,0,0,-5])", R"(["pic",16,0,155,560])", R"(["pic",1,5,225,560])",
        R"(["pic",17,0,198,340])"}},
      {147, {R"(["pic",18,0,0,0])", R"(["pic",17,0,198,335])"}},
      {219, {R"(["pic",18,0,0,0])", R"(["pic",17,0,198,-25])"}},
      {229, {R"(["pic",18,0,0,0])", R"(["pic",17,0,198,-75])"}},
      {230, {R"(["pic",18,0,0,0])"}},
  };
  Enter();
  for (const EndingCase& c : cases) {
    SCOPED_TRACE("tick " + std::to_string(c.t));
    RunTo(c.t);
    Calls expected{R"(["fill",255,255,255])"};
    expected.insert(expected.end(), c.draws.begin(), c.draws.end());
    EXPECT_EQ(rec_.Draws(), expected);
    EXPECT_EQ(rec_.Sounds(), Calls{});
    EXPECT_EQ(rec_.Music(), Calls{});
    if (c.t < 230) {
      EXPECT_EQ(g_.s.Scene, SceneEnding);
    }
  }
}

TEST_F(Ending, TheLastTickSetsTheRestingPositionsAndStartsTheShutter) {
  Enter();
  RunTo(229);
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  g_.s.TransitionTick = 77;
  g_.s.ActorY = 12;
  RunTo(230);
  EXPECT_EQ(g_.s.Scene, SceneToTitle);
  EXPECT_EQ(g_.s.Transition, TransitionShutter);
  EXPECT_EQ(g_.s.TransitionTick, 0);
  EXPECT_EQ(g_.s.BonusX, 0);
  EXPECT_EQ(g_.s.BonusY, -15);  // parked
  EXPECT_EQ(g_.s.PlayerX, 180);
  EXPECT_EQ(g_.s.PlayerY, -40);
  EXPECT_EQ(g_.s.ActorX, 0);
  EXPECT_EQ(g_.s.ActorY, 0);
  EXPECT_EQ(g_.s.SceneTick, 230);
}

// Over whole ticks, from the tick the shutter toward the ending ends: 230
// ending ticks, the silent shutter, the tune tick, then the title whose
// clock goes on from 230, so its first tick hides the prompt.
TEST_F(Ending, LeadsThroughTheShutterToTheTitleAt231) {
  Enter();
  g_.s.Scene = SceneToEnding;
  for (int t = 1; t <= 230; ++t) {
    Tick();
    ASSERT_EQ(g_.s.SceneTick, t);
    if (t < 230) {
      ASSERT_EQ(g_.s.Scene, SceneEnding) << t;
    }
  }
  // The shutter took its first step over the last ending frame.
  EXPECT_EQ(g_.s.Scene, SceneToTitle);
  EXPECT_EQ(g_.s.TransitionTick, 1);
  ASSERT_FALSE(rec_.Draws().empty());
  EXPECT_EQ(rec_.Draws().back(), R"(["pic",12,0,0,-430])");
  EXPECT_EQ(rec_.Sounds(), Calls{});
  for (int step = 2; step <= 101; ++step) Tick();
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.Scene, SceneToTitle);
  Tick();
  EXPECT_THAT(rec_.Music(),
              ElementsAre(R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])"));
  EXPECT_EQ(rec_.Draws(), Calls{});
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 231);
  EXPECT_THAT(rec_.Draws(),
              ElementsAre(R"(["fill",0,255,0])", R"(["pic",9,0,0,50])", R"(["pic",10,1,0,250])"));
}

// Keys move nothing in the ending: the same frames with every key held.
TEST_F(Ending, NoKeyChangesWhatItShows) {
  std::vector<Calls> quiet, busy;
  for (auto* run : {&quiet, &busy}) {
    Enter();
    for (int t = 1; t <= 230; ++t) {
      Tick(run == &busy ? (InputUp | InputLeft | InputRight | InputButton1 | InputButton2) : 0);
      run->push_back(rec_.Draws());
    }
    EXPECT_EQ(g_.s.Scene, SceneToTitle);
  }
  EXPECT_EQ(quiet, busy);
}

TEST_F(Ending, Frames) {
  const Rgb hills = PatternColour(PicTallBackground, 0);
  const Rgb creature = PatternColour(PicPacken, 5);
  const Rgb partner = PatternColour(PicWiv, 0);
  const Rgb heart = PatternColour(PicHeart, 0);
  Enter();

  // Tick 1: white sky, hills 315..399, white strip below, the creature alone.
  RunTo(1);
  EXPECT_TRUE(Area(0, 0, 400, 315, colours::White));
  EXPECT_TRUE(Area(0, 315, 300, 400, hills));
  EXPECT_TRUE(Area(300, 360, 340, 400, creature));
  EXPECT_TRUE(Area(340, 315, 400, 400, hills));
  EXPECT_TRUE(Area(0, 400, 400, 440, colours::White));

  // Tick 106: the heart and the landscape only.
  RunTo(106);
  EXPECT_TRUE(Area(198, 340, 223, 364, heart));
  EXPECT_TRUE(Area(0, 364, 400, 400, hills));
  EXPECT_TRUE(Area(0, 0, 400, 315, colours::White));

  // Tick 107: both 5 pixels lower, into the white strip; the landscape has
  // not moved yet.
  RunTo(107);
  EXPECT_TRUE(Area(155, 365, 195, 405, partner));
  EXPECT_TRUE(Area(225, 365, 265, 405, creature));
  EXPECT_TRUE(Area(198, 340, 223, 364, heart));
  EXPECT_TRUE(Area(0, 315, 155, 400, hills));
  EXPECT_TRUE(Area(0, 405, 400, 440, colours::White));

  // Tick 146: the hills have sunk out of sight, only the heart (25 x 24) in
  // the sky.
  RunTo(146);
  EXPECT_TRUE(Area(198, 340, 223, 364, heart));
  EXPECT_EQ(Count(colours::White), 400 * 440 - 25 * 24);
}

}  // namespace
}  // namespace pakumo::screens_test
