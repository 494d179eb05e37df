// The shutter and the iris: what each step draws, in what order, how long
// each runs, the best score raised at the shutter's end, and the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// ---- shutter -----------------------------------------------------------------

class Shutter : public ScreensTest {
 protected:
  void Start(std::uint8_t scene) {
    g_.s.Scene = scene;
    g_.s.Transition = TransitionShutter;
    g_.s.TransitionTick = 0;
  }
  // One step through the overlay, as the end of a tick runs it.
  void Step() {
    rec_.Clear();
    TransitionOverlay(g_);
  }
};

// The panel's bottom edge comes down 10 pixels a step, stays at the bottom
// for steps 44 to 56 and goes up again; nothing is drawn under it until 57.
TEST_F(Shutter, SlidesDownStaysAndRisesIn101Steps) {
  Start(SceneToTitle);
  for (int t = 1; t <= 101; ++t) {
    Step();
    SCOPED_TRACE(t);
    const int bottom = t <= 44 ? 10 * t : t <= 56 ? 440 : 10 * (100 - t);
    ASSERT_FALSE(rec_.draws.empty());
    EXPECT_EQ(rec_.draws.back(), Pic(PicShutter, 0, 0, bottom - 440));
    EXPECT_EQ(g_.s.ShutterStep, bottom / 10);
    EXPECT_EQ(rec_.draws.size(), t < 57 ? 1u : canvas_records_ ? 3u : 2u);
    EXPECT_EQ(g_.s.TransitionTick, t);
    EXPECT_EQ(g_.s.Transition, t < 101 ? TransitionShutter : TransitionNone);
    EXPECT_TRUE(rec_.sounds.empty());
  }
  EXPECT_EQ(g_.s.ShutterStep, -1);
  EXPECT_EQ(rec_.draws.back(), Pic(PicShutter, 0, 0, -450));
  Step();  // no transition: the overlay draws nothing
  EXPECT_TRUE(rec_.draws.empty());
  EXPECT_EQ(g_.s.TransitionTick, 101);
}

struct BackdropCase {
  const char* name;
  std::uint8_t scene;
  std::vector<std::string> draws;  // of step 57
  Rgb brush;
};

class ShutterBackdrop : public Shutter, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(ShutterBackdrop, OpensOnTheNextScreen) {
  const BackdropCase& c = GetParam();
  Start(c.scene);
  g_.s.Score = 12;
  g_.s.HighScore = 999;
  g_.s.TransitionTick = 56;
  Step();
  EXPECT_EQ(rec_.draws, Expected(c.draws));
  EXPECT_EQ(surface_.canvas().brush(), c.brush);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShutterBackdrop,
    ::testing::Values(
        BackdropCase{"Clear",
                     SceneClear,
                     {"~fill 0 255 0", Pic(6, 0, 94, 50), Pic(8, 0, 30, 150), Pic(7, 1, 330, 150),
                      Pic(7, 2, 350, 150), Pic(12, 0, 0, -10)},
                     colours::Lime},
        BackdropCase{"GameOver",
                     SceneGameOver,
                     {"~fill 0 255 0", Pic(6, 1, 94, 50), Pic(8, 0, 30, 150), Pic(7, 1, 330, 150),
                      Pic(7, 2, 350, 150), Pic(12, 0, 0, -10)},
                     colours::Lime},
        BackdropCase{"ToTitle", SceneToTitle, {"~fill 0 255 0", Pic(9, 0, 0, 50), Pic(12, 0, 0, -10)}, colours::Lime},
        BackdropCase{"ToEnding",
                     SceneToEnding,
                     {"~fill 255 255 255", Pic(18, 0, 0, -200), Pic(12, 0, 0, -10)},
                     colours::White}),
    [](const auto& p) { return std::string(p.param.name); });

struct RaiseCase {
  const char* name;
  std::uint8_t scene;
  std::int32_t score, high;
  std::int32_t high_after;
  bool high_score_sound;
};

class ShutterRaise : public Shutter, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(ShutterRaise, BestScoreRaisedOnlyAtTheEndOfAStageShutter) {
  const RaiseCase& c = GetParam();
  Start(c.scene);
  g_.s.Score = c.score;
  g_.s.HighScore = c.high;
  std::vector<std::string> sounds;
  for (int t = 1; t <= 101; ++t) {
    Step();
    if (t < 101) {
      ASSERT_EQ(g_.s.HighScore, c.high) << t;
    }
    sounds.insert(sounds.end(), rec_.sounds.begin(), rec_.sounds.end());
  }
  EXPECT_EQ(g_.s.HighScore, c.high_after);
  EXPECT_EQ(sounds, c.high_score_sound ? std::vector<std::string>{"4"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShutterRaise,
    ::testing::Values(RaiseCase{"ClearBeaten", SceneClear, 5000, 4000, 5000, true},
                      RaiseCase{"GameOverBeaten", SceneGameOver, 5000, 4000, 5000, true},
                      RaiseCase{"Equal", SceneClear, 5000, 5000, 5000, false},
                      RaiseCase{"Lower", SceneGameOver, 3000, 4000, 4000, false},
                      RaiseCase{"NegativeBeatsMoreNegative", SceneGameOver, -5, -10, -5, true},
                      RaiseCase{"ToTitleNever", SceneToTitle, 5000, 4000, 4000, false},
                      RaiseCase{"ToEndingNever", SceneToEnding, 5000, 4000, 4000, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Step 1 shows the panel's bottom 10 rows over the frozen old frame; steps
// 44 to 56 show only the panel; from 57 the next screen shows below it.
TEST_F(Shutter, Frames) {
  SKIP_UNLESS_PIXELS();
  const Rgb old_frame{1, 2, 3};
  const Rgb panel = PatternColour(PicShutter, 0);
  surface_.Fill(old_frame);
  Start(SceneToEnding);
  Step();
  EXPECT_TRUE(Area(0, 0, 400, 10, panel));
  EXPECT_TRUE(Area(0, 10, 400, 440, old_frame));
  while (g_.s.TransitionTick < 44) Step();
  EXPECT_TRUE(Area(0, 0, 400, 440, panel));
  while (g_.s.TransitionTick < 57) Step();
  EXPECT_TRUE(Area(0, 0, 400, 430, panel));
  EXPECT_TRUE(Area(0, 430, 400, 440, colours::White));
  while (g_.s.TransitionTick < 101) Step();
  // The ending's first look: white sky, hills rows 315..399, white below.
  EXPECT_TRUE(Area(0, 0, 400, 315, colours::White));
  EXPECT_TRUE(Area(0, 315, 400, 400, PatternColour(PicTallBackground, 0)));
  EXPECT_TRUE(Area(0, 400, 400, 440, colours::White));
}

// ---- iris --------------------------------------------------------------------

class Iris : public ScreensTest {
 protected:
  // From the title press: the creature waits above the top edge.
  void Start() {
    g_.s.Scene = SceneStart;
    g_.s.Transition = TransitionIris;
    g_.s.TransitionTick = 0;
    g_.s.PlayerX = 180;
    g_.s.PlayerY = -40;
    g_.s.PlayerPattern = 6;  // left from the last stage
  }
  void StepTo(int t) {
    while (g_.s.TransitionTick < t) {
      rec_.Clear();
      TransitionOverlay(g_);
    }
  }
};

const std::string Lime = "fill 0 255 0";
const std::string TitlePic = "pic 9 0 0 50";
const std::string Shown = "pic 10 0 0 250";
const std::string Hidden = "pic 10 1 0 250";
const std::string White = "~fill 255 255 255";
const std::string Field = "pic 0 0 0 0";
const std::string Landed = "pic 1 0 180 360";
const std::string FieldCreature = "pic 1 6 180 360";

std::string Ellipse(int x1, int y1, int x2, int y2) {
  return "~ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
         " " + std::to_string(y2) + " 0 255 255";
}

std::vector<std::string> With(std::vector<std::string> head, bool floods, const std::string& tail) {
  if (floods)
    for (const char* corner : {"0 0", "399 0", "0 439", "399 439"})
      head.push_back(std::string("~flood ") + corner + " 0 255 255");
  head.push_back(tail);
  return head;
}

struct IrisCase {
  int t;
  std::vector<std::string> draws;
};

TEST_F(Iris, EveryStepDrawsInOrder) {
  const IrisCase cases[] = {
      {1, {Lime, TitlePic, Shown, "pic 1 0 180 -39"}},
      {9, {Lime, TitlePic, Shown, "pic 1 0 180 41"}},
      {10, {Lime, TitlePic, Hidden, "pic 1 0 180 60"}},
      {19, {Lime, TitlePic, Hidden, "pic 1 0 180 321"}},
      {20, {Lime, TitlePic, Shown, Landed}},
      {21, With({Lime, TitlePic, Shown, Ellipse(-104, -91, 504, 518)}, false, Landed)},
      {22, With({Lime, TitlePic, Shown, Ellipse(-98, -82, 498, 516)}, false, Landed)},
      {23, With({Lime, TitlePic, Shown, Ellipse(-92, -73, 492, 513)}, true, Landed)},
      {45, With({Lime, TitlePic, Shown, Ellipse(40, 130, 360, 460)}, true, Landed)},
      {59, With({Lime, TitlePic, Hidden, Ellipse(124, 258, 276, 427)}, true, Landed)},
      {69, With({Lime, TitlePic, Shown, Ellipse(184, 350, 216, 403)}, true, Landed)},
      {70, With({White, Field, FieldCreature}, true, Landed)},
      {71, With({White, Field, FieldCreature, Ellipse(196, 382, 204, 371)}, true, Landed)},
      {72, With({White, Field, FieldCreature, Ellipse(202, 384, 198, 362)}, true, Landed)},
      {80, With({White, Field, FieldCreature, Ellipse(250, 404, 150, 288)}, true, Landed)},
      {119, With({White, Field, FieldCreature, Ellipse(484, 497, -84, -70)}, true, Landed)},
      {120, With({White, Field, FieldCreature, Ellipse(490, 500, -90, -80)}, false, Landed)},
      {121, With({White, Field, FieldCreature, Ellipse(496, 502, -96, -89)}, false, Landed)},
  };
  Start();
  for (const IrisCase& c : cases) {
    StepTo(c.t);
    EXPECT_EQ(rec_.draws, Expected(c.draws)) << "step " << c.t;
    EXPECT_TRUE(rec_.sounds.empty());
    EXPECT_TRUE(rec_.music.empty());
  }
}

// The box sorted (left, top, right, bottom) for the steps the game's notes list.
TEST_F(Iris, SampleBoxes) {
  if (!canvas_records_) GTEST_SKIP() << "the canvas does not record its ellipse yet";
  const struct {
    int t, left, top, right, bottom;
  } boxes[] = {{21, -104, -91, 504, 518}, {23, -92, -73, 492, 513}, {45, 40, 130, 360, 460},
               {69, 184, 350, 216, 403},  {71, 196, 371, 204, 382}, {72, 198, 362, 202, 384},
               {80, 150, 288, 250, 404},  {119, -84, -70, 484, 497}, {121, -96, -89, 496, 502}};
  Start();
  for (const auto& b : boxes) {
    StepTo(b.t);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool found = false;
    for (const std::string& call : rec_.draws)
      if (std::sscanf(call.c_str(), "ellipse %d %d %d %d", &x1, &y1, &x2, &y2) == 4) found = true;
    ASSERT_TRUE(found) << b.t;
    EXPECT_EQ(std::min(x1, x2), b.left) << b.t;
    EXPECT_EQ(std::min(y1, y2), b.top) << b.t;
    EXPECT_EQ(std::max(x1, x2), b.right) << b.t;
    EXPECT_EQ(std::max(y1, y2), b.bottom) << b.t;
  }
}

TEST_F(Iris, CreatureFallsInThenStays) {
  Start();
  for (int t = 1; t <= 121; ++t) {
    StepTo(t);
    EXPECT_EQ(g_.s.PlayerY, t <= 20 ? -40 + t * t : 360) << t;
    EXPECT_EQ(g_.s.PlayerX, 180);
    EXPECT_EQ(g_.s.Transition, t < 121 ? TransitionIris : TransitionNone) << t;
  }
  rec_.Clear();
  TransitionOverlay(g_);
  EXPECT_TRUE(rec_.draws.empty());
}

// The stage's frame-rate text is written on the brush the iris leaves.
TEST_F(Iris, LeavesPenAndBrushAqua) {
  surface_.canvas().SetBrush(colours::Lime);
  surface_.canvas().SetPen(colours::Black);
  Start();
  StepTo(20);
  EXPECT_EQ(surface_.canvas().brush(), colours::Lime);
  EXPECT_EQ(surface_.canvas().pen(), colours::Black);
  StepTo(121);
  EXPECT_EQ(surface_.canvas().brush(), colours::Aqua);
  EXPECT_EQ(surface_.canvas().pen(), colours::Aqua);
}

TEST_F(Iris, FramesAtTheTurningPoints) {
  SKIP_UNLESS_PIXELS();
  const Rgb creature = PatternColour(PicPacken, 0);
  Start();

  // No fill while the corners lie inside the ellipse. On step 21 the whole
  // outline passes just outside the surface, so at most a few arc pixels show
  // (none on 21, a handful at the bottom corners on 22).
  for (const int t : {21, 22}) {
    StepTo(t);
    SCOPED_TRACE(t);
    EXPECT_LT(Count(colours::Aqua), 100);
    EXPECT_EQ(At(0, 0), colours::Lime);
    EXPECT_EQ(At(399, 0), colours::Lime);
    EXPECT_EQ(At(200, 200), colours::Lime);
  }

  // Closing: aqua outside the ellipse in the box (40, 130)..(360, 460).
  StepTo(45);
  EXPECT_TRUE(Area(0, 0, 400, 130, colours::Aqua));
  EXPECT_TRUE(Area(0, 0, 40, 440, colours::Aqua));
  EXPECT_TRUE(Area(360, 0, 400, 440, colours::Aqua));
  EXPECT_EQ(At(41, 131), colours::Aqua);
  EXPECT_EQ(At(200, 200), colours::Lime);
  EXPECT_EQ(At(200, 270), PatternColour(PicPrompt, 0));
  EXPECT_TRUE(Area(180, 360, 220, 400, creature));

  // Shut: only the creature on aqua.
  StepTo(70);
  EXPECT_TRUE(Area(180, 360, 220, 400, creature));
  EXPECT_EQ(Count(colours::Aqua), 400 * 440 - 40 * 40);

  // Opening: the play field inside, with the creature drawn twice.
  StepTo(100);
  EXPECT_EQ(At(0, 0), colours::Aqua);
  EXPECT_EQ(At(200, 300), PatternColour(PicBackground, 0));
  EXPECT_TRUE(Area(180, 360, 220, 400, creature));

  // Arcs only again: the bottom corners lie outside the ellipse, unfilled.
  for (const int t : {120, 121}) {
    StepTo(t);
    SCOPED_TRACE(t);
    const int aqua = Count(colours::Aqua);
    EXPECT_GT(aqua, 0);
    EXPECT_LT(aqua, 4000);
    EXPECT_EQ(At(0, 439), colours::White);
    EXPECT_EQ(At(399, 439), colours::White);
    EXPECT_EQ(At(200, 100), PatternColour(PicBackground, 0));
  }
}

}  // namespace
}  // namespace pakumo::screens_test
