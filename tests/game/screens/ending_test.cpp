// The ending: the 230-tick table, the landscape following one tick late, the
// resting positions set at its end, and the title that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/screens.h"
#include "support/screens_fixture.h"

namespace pakumo::screens_test {
namespace {

std::string Pic(int index, int pattern, int x, int y) {
  return "pic " + std::to_string(index) + " " + std::to_string(pattern) + " " + std::to_string(x) +
         " " + std::to_string(y);
}

class Ending : public ScreensTest {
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
      EndingTick(g_);
    }
  }
};

struct EndingCase {
  int t;
  std::vector<std::string> draws;  // after the white fill
};

TEST_F(Ending, TableOfDrawsByTick) {
  const std::string Hills = Pic(18, 0, 0, -200);
  const EndingCase cases[] = {
      {1, {Hills, Pic(1, 5, 300, 360)}},
      {10, {Hills, Pic(1, 5, 300, 360)}},
      {11, {Hills, Pic(16, 1, 80, 360), Pic(1, 5, 300, 360)}},  // blinked out
      {12, {Hills, Pic(16, 0, 80, 360), Pic(1, 5, 300, 360)}},
      {13, {Hills, Pic(16, 0, 80, 360), Pic(1, 5, 300, 360)}},
      {14, {Hills, Pic(16, 1, 80, 360), Pic(1, 5, 300, 360)}},
      {49, {Hills, Pic(16, 0, 80, 360), Pic(1, 5, 300, 360)}},
      {50, {Hills, Pic(16, 1, 80, 360), Pic(1, 5, 300, 360)}},
      {51, {Hills, Pic(16, 0, 80, 360), Pic(1, 5, 300, 360)}},
      {80, {Hills, Pic(16, 0, 80, 360), Pic(1, 5, 300, 360)}},
      {81, {Hills, Pic(16, 0, 85, 360), Pic(1, 5, 295, 360)}},
      {95, {Hills, Pic(16, 0, 155, 360), Pic(1, 5, 225, 360)}},
      {105, {Hills, Pic(16, 0, 155, 360), Pic(1, 5, 225, 360)}},
      {106, {Hills, Pic(17, 0, 198, 340)}},
      {107, {Hills, Pic(16, 0, 155, 365), Pic(1, 5, 225, 365), Pic(17, 0, 198, 340)}},
      {108, {Pic(18, 0, 0, -195), Pic(16, 0, 155, 370), Pic(1, 5, 225, 370), Pic(17, 0, 198, 340)}},
      {146, {Pic(18, 0, 0, -5), Pic(16, 0, 155, 560), Pic(1, 5, 225, 560), Pic(17, 0, 198, 340)}},
      {147, {Pic(18, 0, 0, 0), Pic(17, 0, 198, 335)}},
      {219, {Pic(18, 0, 0, 0), Pic(17, 0, 198, -25)}},
      {229, {Pic(18, 0, 0, 0), Pic(17, 0, 198, -75)}},
      {230, {Pic(18, 0, 0, 0)}},
  };
  Enter();
  for (const EndingCase& c : cases) {
    RunTo(c.t);
    std::vector<std::string> expected{"fill 255 255 255"};
    expected.insert(expected.end(), c.draws.begin(), c.draws.end());
    EXPECT_EQ(rec_.draws, expected) << "tick " << c.t;
    EXPECT_TRUE(rec_.sounds.empty());
    EXPECT_TRUE(rec_.music.empty());
    if (c.t < 230) {
      EXPECT_EQ(g_.s.Scene, SceneEnding) << c.t;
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
  EXPECT_EQ(g_.s.BonusY, ParkedY);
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
  EXPECT_EQ(rec_.draws.back(), Pic(12, 0, 0, -430));
  EXPECT_TRUE(rec_.sounds.empty());
  for (int step = 2; step <= 101; ++step) Tick();
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.Scene, SceneToTitle);
  Tick();
  EXPECT_EQ(rec_.music, (std::vector<std::string>{"open pakumo_title.mid", "play", "notify true"}));
  EXPECT_TRUE(rec_.draws.empty());
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 231);
  EXPECT_EQ(rec_.draws, (std::vector<std::string>{"fill 0 255 0", "pic 9 0 0 50", "pic 10 1 0 250"}));
}

// Keys move nothing in the ending: the same frames with every key held.
TEST_F(Ending, NoKeyChangesWhatItShows) {
  std::vector<std::vector<std::string>> quiet, busy;
  for (auto* run : {&quiet, &busy}) {
    Enter();
    for (int t = 1; t <= 230; ++t) {
      Tick(run == &busy ? (InputUp | InputLeft | InputRight | InputButton1 | InputButton2) : 0);
      run->push_back(rec_.draws);
    }
    EXPECT_EQ(g_.s.Scene, SceneToTitle);
  }
  EXPECT_EQ(quiet, busy);
}

TEST_F(Ending, Frames) {
  SKIP_UNLESS_PIXELS();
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

  // Tick 146: the hills have sunk out of sight, only the heart in the sky.
  RunTo(146);
  EXPECT_TRUE(Area(198, 340, 223, 364, heart));
  EXPECT_EQ(Count(colours::White), 400 * 440 - 25 * 24);
}

}  // namespace
}  // namespace pakumo::screens_test
