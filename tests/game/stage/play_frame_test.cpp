#include <algorithm>
#include <vector>

#include "support/stage_fixture.h"

namespace pakumo::stage_test {
namespace {

using PlayFrameTest = StageTest;

std::size_t IndexOf(const std::vector<PicCall>& pics, int index) {
  return static_cast<std::size_t>(
      std::find_if(pics.begin(), pics.end(), [&](const PicCall& p) { return p.index == index; }) -
      pics.begin());
}

TEST_F(PlayFrameTest, DrawsInTheFrameOrder) {
  GameState& s = g.s;
  s.SceneTick = 1499;  // this frame is t = 1500
  s.Stamina = 2;
  s.StaminaMax = 4;
  s.StuckActive[2] = 1;
  s.StuckAge[2] = 3;
  s.StuckDX[2] = 0;
  s.StuckDY[2] = 20;
  s.Lives = 1;
  PlayFrame(g);
  EXPECT_EQ(s.SceneTick, 1500);

  const std::vector<Call>& calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, Call::Fill);
  EXPECT_EQ((std::array<int, 3>{calls[0].a[0], calls[0].a[1], calls[0].a[2]}),
            (std::array<int, 3>{255, 255, 255}));

  const std::vector<PicCall> pics = Pics();
  // background, the bar (upkeep has made it 4 of 4), one life icon, then the
  // timeline, the creature, its stuck fruit last
  ASSERT_GE(pics.size(), 9u);
  EXPECT_EQ(pics[0], (PicCall{PicBackground, 0, 0, 0}));
  EXPECT_EQ(pics[1], (PicCall{PicStaminaBar, 0, 0, 400}));
  EXPECT_EQ(pics[2], (PicCall{PicStaminaBar, 0, 5, 400}));
  for (std::size_t i = 3; i < 7; ++i) EXPECT_EQ(pics[i].pattern, 1);
  EXPECT_EQ(pics[7], (PicCall{PicLives, 0, 310, 410}));
  const std::size_t pikori = IndexOf(pics, PicPikori);
  const std::size_t creature = IndexOf(pics, PicPacken);
  ASSERT_LT(pikori, pics.size());
  EXPECT_GT(pikori, 7u);
  EXPECT_GT(creature, pikori);
  EXPECT_EQ(pics.size(), creature + 2);
  EXPECT_EQ(pics.back(), (PicCall{PicFruit, 4, s.PlayerX, s.PlayerY - 20}));
  // the stuck fruit aged before upkeep, and counted
  EXPECT_EQ(s.StuckAge[2], 4);
  EXPECT_EQ(s.StuckCount, 1);
}

TEST_F(PlayFrameTest, LandedHomingFruitEndsTheGameInTheSameFrame) {
  GameState& s = g.s;
  s.SceneTick = 2499;
  s.ActorX = 25;
  s.ActorY = 20;
  s.PhaseCursor = 0;
  s.PlayerX = 300;
  s.FruitActive[1] = 1;
  s.FruitX[1] = 10;
  s.FruitY[1] = 380;
  s.StaminaMax = 79;
  s.Lives = 0;
  s.Score = 0;
  PlayFrame(g);
  EXPECT_EQ(s.Lives, -1);
  EXPECT_EQ(s.StaminaMax, 200);
  EXPECT_EQ(s.Scene, SceneGameOver);
  EXPECT_EQ(s.Transition, TransitionShutter);
  EXPECT_EQ(s.Score, 2500 * 10 + 200 * 50);
  EXPECT_EQ(Sounds(), (std::vector<int>{SoundShutter}));
}

TEST_F(PlayFrameTest, EatingThroughAWholeFrame) {
  GameState& s = g.s;
  s.SceneTick = 1099;  // t = 1100: the rain lands, nothing new starts
  s.FruitActive[50] = 1;
  s.FruitX[50] = 180;
  s.FruitY[50] = 350;  // moves to 355, inside the eat window
  Hold(InputButton1);
  PlayFrame(g);
  EXPECT_EQ(s.PlayerPattern, 3);
  EXPECT_EQ(s.EatenCount, 1);
  EXPECT_EQ(s.Score, 6 + 1100);
  EXPECT_EQ(s.StaminaMax, 103);
  EXPECT_EQ(s.FruitActive[50], 0);
  EXPECT_EQ(Sounds(), (std::vector<int>{SoundEat}));
}

// ---- a whole stage ----

struct StageRun {
  GameState end;
  int frames = 0;
};

// Runs play frames from the start of a stage until the scene leaves play or
// 3350 frames have run, with the input chosen per frame.
template <typename InputOf>
StageRun RunStage(InputOf input_of) {
  RecordingObserver log;
  Surface surface;
  const ImageList list = PlaceholderPictures();
  WaveList wave(nullptr, SoundCount);
  Player player(nullptr);
  Game g;
  g.surface = &surface;
  g.list = &list;
  g.wave = &wave;
  g.player = &player;
  StartOfStage(g.s);
  StageRun run;
  while (g.s.Scene == ScenePlay && run.frames < 3350) {
    g.input = input_of(run.frames + 1);
    // the facing and the take-off of every tick come before the frame
    if (g.Held(InputLeft)) g.s.FacingLeft = 1;
    if (g.Held(InputRight)) g.s.FacingLeft = 0;
    if (g.Held(InputUp) && g.s.Jumping == 0) {
      g.s.Jumping = 1;
      g.s.JumpSpeed = 15;
      Add(g.s.Stamina, -30);
    }
    PlayFrame(g);
    ++run.frames;
  }
  run.end = g.s;
  return run;
}

TEST(WholeStage, WithoutInputEndsAndIsDeterministic) {
  const auto idle = [](int) { return InputStates{0}; };
  const StageRun first = RunStage(idle);
  const StageRun second = RunStage(idle);
  EXPECT_TRUE(first.end.Scene == SceneClear || first.end.Scene == SceneGameOver);
  EXPECT_EQ(first.end.Transition, TransitionShutter);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_TRUE(first.end == second.end);
  EXPECT_LT(first.end.Lives, 0);  // standing still under the rain loses
}

// Mouth open most of the time, pacing left and right, dashing now and then:
// the stage must end and replay identically.
TEST(WholeStage, WithBusyInputEndsAndIsDeterministic) {
  const auto busy = [](int frame) {
    InputStates input = 0;
    if (frame % 40 < 30) input |= InputButton1;
    input |= (frame / 60) % 2 == 0 ? InputLeft : InputRight;
    if (frame % 90 < 10) input |= InputButton2;
    if (frame % 200 == 0) input |= InputUp;
    return input;
  };
  const StageRun first = RunStage(busy);
  const StageRun second = RunStage(busy);
  EXPECT_TRUE(first.end.Scene == SceneClear || first.end.Scene == SceneGameOver);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_TRUE(first.end == second.end);
}

}  // namespace
}  // namespace pakumo::stage_test
