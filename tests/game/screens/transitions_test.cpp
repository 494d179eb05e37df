// The shutter and the iris: what each step draws, in what order, how long
// each runs, the best score raised at the shutter's end, and the frames.
#include "game/screens/transitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/tick_fixture.h"

namespace pakumo::screens_test {
namespace {

using testing::Calls;
using ::testing::ElementsAre;
using testing::PatternColour;
using testing::TickTest;

const std::string Lime = R"(["fill",0,255,0])";
const std::string White = R"(["fill",255,255,255])";
const std::string TitlePic = R"(["pic",9,0,0,50])";

// ---- shutter -----------------------------------------------------------------

class Shutter : public TickTest {
 protected:
  void Start(SceneId scene) {
    g_.s.Scene = scene;
    g_.s.Transition = TransitionShutter;
    g_.s.TransitionTick = 0;
  }
  // One step through the overlay, as the end of a tick runs it.
  void Step() {
    rec_.Clear();
    RunTransition(g_);
  }
};

// The panel (picture 12, 440 tall) comes down 10 pixels a step and is shut
// at step 44, stays shut to step 56 and goes up again from 57, when the next
// screen (here the title without its prompt) is drawn under it; step 101
// takes it out of sight and ends the shutter.
TEST_F(Shutter, SlidesDownStaysAndRisesIn101Steps) {
  const struct {
    int step;
    int shutter_step;
    Calls draws;
  } samples[] = {
      {1, 1, {R"(["pic",12,0,0,-430])"}},
      {2, 2, {R"(["pic",12,0,0,-420])"}},
      {43, 43, {R"(["pic",12,0,0,-10])"}},
      {44, 44, {R"(["pic",12,0,0,0])"}},
      {45, 44, {R"(["pic",12,0,0,0])"}},
      {56, 44, {R"(["pic",12,0,0,0])"}},
      {57, 43, {Lime, TitlePic, R"(["pic",12,0,0,-10])"}},
      {58, 42, {Lime, TitlePic, R"(["pic",12,0,0,-20])"}},
      {99, 1, {Lime, TitlePic, R"(["pic",12,0,0,-430])"}},
      {100, 0, {Lime, TitlePic, R"(["pic",12,0,0,-440])"}},
      {101, -1, {Lime, TitlePic, R"(["pic",12,0,0,-450])"}},
  };
  Start(SceneToTitle);
  const auto* sample = std::begin(samples);
  for (int t = 1; t <= 101; ++t) {
    SCOPED_TRACE("step " + std::to_string(t));
    Step();
    const Calls draws = rec_.Draws();
    EXPECT_EQ(draws.size(), t < 57 ? 1u : 3u);
    EXPECT_EQ(g_.s.TransitionTick, t);
    EXPECT_EQ(g_.s.Transition, t < 101 ? TransitionShutter : TransitionNone);
    EXPECT_EQ(rec_.Sounds(), Calls{});
    if (sample != std::end(samples) && sample->step == t) {
      EXPECT_EQ(draws, sample->draws);
      EXPECT_EQ(g_.s.ShutterStep, sample->shutter_step);
      ++sample;
    }
  }
  EXPECT_EQ(sample, std::end(samples));
  Step();  // no transition: the overlay draws nothing
  EXPECT_EQ(rec_.Draws(), Calls{});
  EXPECT_EQ(g_.s.TransitionTick, 101);
}

struct BackdropCase {
  const char* name;
  SceneId scene;
  Calls draws;  // of step 57
  Rgb brush;
  std::string_view digits;  // ScoreDigits after step 57, "7" before it
};

void PrintTo(const BackdropCase& c, std::ostream* os) { *os << c.name; }

class ShutterBackdrop : public Shutter, public ::testing::WithParamInterface<BackdropCase> {};

// What the shutter opens on, drawn under the panel from step 57 (the panel's
// bottom 10 rows then show at the top); the brush stays as the fill left it.
// Opening on the results writes the score's digits; any other screen leaves
// them as they were.
TEST_P(ShutterBackdrop, OpensOnTheNextScreen) {
  const BackdropCase& c = GetParam();
  Start(c.scene);
  g_.s.Score = 12;
  g_.s.HighScore = 999;
  g_.s.ScoreDigits.assign("7");
  g_.s.TransitionTick = 56;
  Step();
  EXPECT_EQ(rec_.Draws(), c.draws);
  EXPECT_EQ(g_.surface.canvas().brush(), c.brush);
  EXPECT_EQ(g_.s.ScoreDigits.view(), c.digits);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShutterBackdrop,
    ::testing::Values(
        // The results: heading, and the score row (12) without the best.
        BackdropCase{"Clear",
                     SceneClear,
                     {Lime, R"(["pic",6,0,94,50])", R"(["pic",8,0,30,150])",
                      R"(["pic",7,1,330,150])", R"(["pic",7,2,350,150])", R"(["pic",12,0,0,-10])"},
                     colours::Lime,
                     "12"},
        BackdropCase{"GameOver",
                     SceneGameOver,
                     {Lime, R"(["pic",6,1,94,50])", R"(["pic",8,0,30,150])",
                      R"(["pic",7,1,330,150])", R"(["pic",7,2,350,150])", R"(["pic",12,0,0,-10])"},
                     colours::Lime,
                     "12"},
        BackdropCase{
            "ToTitle", SceneToTitle, {Lime, TitlePic, R"(["pic",12,0,0,-10])"}, colours::Lime, "7"},
        // The ending's hills on white.
        BackdropCase{"ToEnding",
                     SceneToEnding,
                     {White, R"(["pic",18,0,0,-200])", R"(["pic",12,0,0,-10])"},
                     colours::White,
                     "7"}),
    [](const ::testing::TestParamInfo<BackdropCase>& p) { return std::string(p.param.name); });

struct RaiseCase {
  const char* name;
  SceneId scene;
  std::int32_t score, high;
  std::int32_t high_after;
  bool high_score_sound;
};

void PrintTo(const RaiseCase& c, std::ostream* os) {
  *os << c.name << " (score " << c.score << ", best " << c.high << ")";
}

class ShutterRaise : public Shutter, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(ShutterRaise, BestScoreRaisedOnlyAtTheEndOfAStageShutter) {
  const RaiseCase& c = GetParam();
  Start(c.scene);
  g_.s.Score = c.score;
  g_.s.HighScore = c.high;
  Calls sounds;
  for (int t = 1; t <= 101; ++t) {
    Step();
    if (t < 101) {
      ASSERT_EQ(g_.s.HighScore, c.high) << t;
    }
    const Calls tick_sounds = rec_.Sounds();
    sounds.insert(sounds.end(), tick_sounds.begin(), tick_sounds.end());
  }
  EXPECT_EQ(g_.s.HighScore, c.high_after);
  EXPECT_EQ(sounds, c.high_score_sound ? Calls{"4"} : Calls{});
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
    [](const ::testing::TestParamInfo<RaiseCase>& p) { return std::string(p.param.name); });

// Step 1 shows the panel's bottom 10 rows over the frozen old frame; steps
// 44 to 56 show only the panel; from 57 the next screen shows below it.
TEST_F(Shutter, Frames) {
  const Rgb old_frame{1, 2, 3};
  const Rgb panel = PatternColour(PicShutter, 0);
  g_.surface.Fill(old_frame);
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

class Iris : public TickTest {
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
      RunTransition(g_);
    }
  }
};

// Until step 70 the title blinks under the iris by the iris's own clock
// (prompt shown or hidden); from 70 the play field (picture 0) with the
// creature as the stage left it (pattern 6).
const std::string Shown = R"(["pic",10,0,0,250])";
const std::string Hidden = R"(["pic",10,1,0,250])";
const std::string Field = R"(["pic",0,0,0,0])";
const std::string FieldCreature = R"(["pic",1,6,180,360])";
const std::string Landed = R"(["pic",1,0,180,360])";

// Aqua floods in from the four corners, stopped by the outline.
Calls WithFloods(Calls head) {
  for (const char* flood : {R"(["flood",0,0,0,255,255])", R"(["flood",399,0,0,255,255])",
                            R"(["flood",0,439,0,255,255])", R"(["flood",399,439,0,255,255])"})
    head.push_back(flood);
  return head;
}

Calls Then(Calls head, const std::string& tail) {
  head.push_back(tail);
  return head;
}

struct IrisCase {
  int t;
  Calls draws;
};

// The creature falls in over the first 20 steps; the aqua ellipse then closes
// on it until step 69, is gone on 70 and opens again from around (200, 380);
// the corners are flooded from step 23 to 119 only. The ellipse's two
// corners are written as the game passes them: while it opens the first is
// the lower one, and from step 72 also the right one. The nine boxes the
// game's notes list (steps 21, 23, 45, 69, 71, 72, 80, 119, 121) are rows.
TEST_F(Iris, EveryStepDrawsInOrder) {
  const IrisCase cases[] = {
      {1, {Lime, TitlePic, Shown, R"(["pic",1,0,180,-39])"}},
      {9, {Lime, TitlePic, Shown, R"(["pic",1,0,180,41])"}},
      {10, {Lime, TitlePic, Hidden, R"(["pic",1,0,180,60])"}},
      {19, {Lime, TitlePic, Hidden, R"(["pic",1,0,180,321])"}},
      {20, {Lime, TitlePic, Shown, Landed}},
      {21, {Lime, TitlePic, Shown, R"(["ellipse",-104,-91,504,518,0,255,255])", Landed}},
      {22, {Lime, TitlePic, Shown, R"(["ellipse",-98,-82,498,516,0,255,255])", Landed}},
      {23, Then(WithFloods({Lime, TitlePic, Shown, R"(["ellipse",-92,-73,492,513,0,255,255])"}),
                Landed)},
      {45, Then(WithFloods({Lime, TitlePic, Shown, R"(["ellipse",40,130,360,460,0,255,255])"}),
                Landed)},
      {59, Then(WithFloods({Lime, TitlePic, Hidden, R"(["ellipse",124,258,276,427,0,255,255])"}),
                Landed)},
      {69, Then(WithFloods({Lime, TitlePic, Shown, R"(["ellipse",184,350,216,403,0,255,255])"}),
                Landed)},
      {70, Then(WithFloods({White, Field, FieldCreature}), Landed)},
      {71,
       Then(WithFloods({White, Field, FieldCreature, R"(["ellipse",196,382,204,371,0,255,255])"}),
            Landed)},
      {72,
       Then(WithFloods({White, Field, FieldCreature, R"(["ellipse",202,384,198,362,0,255,255])"}),
            Landed)},
      {80,
       Then(WithFloods({White, Field, FieldCreature, R"(["ellipse",250,404,150,288,0,255,255])"}),
            Landed)},
      {119,
       Then(WithFloods({White, Field, FieldCreature, R"(["ellipse",484,497,-84,-70,0,255,255])"}),
            Landed)},
      {120, {White, Field, FieldCreature, R"(["ellipse",490,500,-90,-80,0,255,255])", Landed}},
      {121, {White, Field, FieldCreature, R"(["ellipse",496,502,-96,-89,0,255,255])", Landed}},
  };
  Start();
  for (const IrisCase& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.t));
    StepTo(c.t);
    EXPECT_EQ(rec_.Draws(), c.draws);
    EXPECT_EQ(rec_.Sounds(), Calls{});
    EXPECT_EQ(rec_.Music(), Calls{});
  }
}

// The creature's top falls to -40 + t * t over the first 20 steps, landing at
// 360, and stays there.
TEST_F(Iris, CreatureFallsInThenStays) {
  const struct {
    int t;
    int y;
  } samples[] = {{1, -39},  {2, -36},  {3, -31},  {5, -15},  {9, 41},    {10, 60},  {15, 185},
                 {19, 321}, {20, 360}, {21, 360}, {70, 360}, {120, 360}, {121, 360}};
  Start();
  for (const auto& c : samples) {
    SCOPED_TRACE("step " + std::to_string(c.t));
    StepTo(c.t);
    EXPECT_EQ(g_.s.PlayerY, c.y);
    EXPECT_EQ(g_.s.PlayerX, 180);
    EXPECT_EQ(g_.s.Transition, c.t < 121 ? TransitionIris : TransitionNone);
  }
  rec_.Clear();
  RunTransition(g_);
  EXPECT_EQ(rec_.Draws(), Calls{});
  EXPECT_EQ(g_.s.PlayerY, 360);
}

// The stage's frame-rate text is written on the brush the iris leaves.
TEST_F(Iris, LeavesPenAndBrushAqua) {
  g_.surface.canvas().SetBrush(colours::Lime);
  g_.surface.canvas().SetPen(colours::Black);
  Start();
  StepTo(20);
  EXPECT_EQ(g_.surface.canvas().brush(), colours::Lime);
  EXPECT_EQ(g_.surface.canvas().pen(), colours::Black);
  StepTo(121);
  EXPECT_EQ(g_.surface.canvas().brush(), colours::Aqua);
  EXPECT_EQ(g_.surface.canvas().pen(), colours::Aqua);
}

TEST_F(Iris, FramesAtTheTurningPoints) {
  const Rgb creature = PatternColour(PicPacken, 0);
  Start();

  // No fill while the corners lie inside the ellipse. On step 21 the whole
  // outline passes just outside the surface, so at most a few arc pixels show
  // (none on 21, a handful at the bottom corners on 22).
  for (const int t : {21, 22}) {
    SCOPED_TRACE("step " + std::to_string(t));
    StepTo(t);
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

  // Shut: only the creature (40 x 40) on aqua.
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
    SCOPED_TRACE("step " + std::to_string(t));
    StepTo(t);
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
