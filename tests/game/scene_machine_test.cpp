// The tick's fixed order and the scene machine, driven through whole ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"

namespace pakumo {
namespace {

// Keeps the calls of one tick as short strings.
class Calls : public TraceObserver {
 public:
  void OnFill(Rgb c) override { draw.push_back("fill " + std::to_string(c.packed())); }
  void OnPic(int i, int p, int x, int y) override {
    draw.push_back("pic " + std::to_string(i) + " " + std::to_string(p) + " " + std::to_string(x) +
                   " " + std::to_string(y));
  }
  void OnWave(int, int, int, int, int, int, int, int, int) override { draw.push_back("wave"); }
  void OnEllipse(int, int, int, int, Rgb) override { draw.push_back("ellipse"); }
  void OnFlood(int, int, Rgb) override { draw.push_back("flood"); }
  void OnText(int, int, std::string_view t) override { draw.push_back("text " + std::string(t)); }
  void OnSound(int i) override { sound.push_back(i); }
  void OnMusic(MusicOp op, std::string_view name, bool flag) override {
    static const char* names[] = {"open", "play", "notify", "stop", "close"};
    std::string text = names[static_cast<int>(op)];
    if (op == MusicOp::Open) text += " " + std::string(name);
    if (op == MusicOp::Notify) text += flag ? " true" : " false";
    music.push_back(text);
  }
  void Clear() {
    draw.clear();
    sound.clear();
    music.clear();
  }
  std::vector<std::string> draw, music;
  std::vector<int> sound;
};

class SceneMachine : public testing::Test {
 protected:
  SceneMachine() : list_(LoadPictureList()), wave_(nullptr, SoundCount), player_(nullptr) {
    surface_.set_observer(&calls_);
    wave_.set_observer(&calls_);
    player_.set_observer(&calls_);
    g_.surface = &surface_;
    g_.list = &list_;
    g_.wave = &wave_;
    g_.player = &player_;
    g_.timer = &timer_;
    ApplyStartValues(g_.s);
  }
  void Tick(InputStates input = 0) {
    calls_.Clear();
    g_.input = input;
    TimerTimer(g_);
  }
  // Ticks until the scene is `scene`, at most `limit` ticks; returns the count.
  int TickUntil(std::uint8_t scene, InputStates input = 0, int limit = 10000) {
    for (int n = 1; n <= limit; ++n) {
      Tick(input);
      if (g_.s.Scene == scene) return n;
    }
    return -1;
  }

  Calls calls_;
  Surface surface_;
  ImageList list_;
  WaveList wave_;
  Player player_;
  FrameTimer timer_{0};
  Game g_;
};

TEST_F(SceneMachine, FirstTickStartsTheTitleTuneAndDrawsNothing) {
  Tick();
  EXPECT_EQ(g_.s.Scene, SceneTitle);
  EXPECT_TRUE(calls_.draw.empty());
  ASSERT_EQ(calls_.music.size(), 3u);
  EXPECT_EQ(calls_.music[0], "open pakumo_title.mid");
  EXPECT_EQ(calls_.music[1], "play");
  EXPECT_EQ(calls_.music[2], "notify true");
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 1);
  EXPECT_FALSE(calls_.draw.empty()) << "the title is drawn from the second tick";
}

TEST_F(SceneMachine, EatKeyOnTitleRunsTheIrisThenTheStageStartsOnTheNextTick) {
  Tick();
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart);
  EXPECT_EQ(g_.s.Transition, TransitionIris);
  EXPECT_EQ(g_.s.TransitionTick, 1) << "the iris takes its first step in the same tick";
  EXPECT_EQ(calls_.sound, std::vector<int>{SoundFall});
  for (int step = 2; step <= 121; ++step) {
    Tick(InputButton1);  // held: no effect while the iris runs
    ASSERT_EQ(g_.s.Scene, SceneStart) << step;
  }
  EXPECT_EQ(g_.s.Transition, TransitionNone);
  EXPECT_EQ(g_.s.PlayerY, 360);
  Tick();
  EXPECT_EQ(g_.s.Scene, ScenePlay);
  EXPECT_EQ(g_.s.SceneTick, 1) << "the first play frame runs in the tick the stage starts";
  EXPECT_EQ(calls_.sound.front(), SoundStart);
  EXPECT_EQ(calls_.music.front(), "open pakumo_game.mid");
}

TEST_F(SceneMachine, UpOnTitleCostsStaminaOnceAndTheJumpEndsOnTheFirstFrame) {
  Tick();
  Tick(InputUp);
  EXPECT_EQ(g_.s.Stamina, 70);
  EXPECT_EQ(g_.s.Jumping, 1);
  Tick(InputUp);
  EXPECT_EQ(g_.s.Stamina, 70);
  Tick(InputButton1);
  TickUntil(ScenePlay);
  EXPECT_EQ(g_.s.Jumping, 0);
  EXPECT_EQ(g_.s.PlayerY, 360);
}

TEST_F(SceneMachine, LeftAndRightTogetherFaceRight) {
  Tick(InputLeft);
  EXPECT_EQ(g_.s.FacingLeft, 1);
  Tick(InputLeft | InputRight);
  EXPECT_EQ(g_.s.FacingLeft, 0);
}

// A stage ended by hand: the shutter, the results and their leave test.
TEST_F(SceneMachine, ClearLeadsThroughShutterResultsAndEndingBackToTitle) {
  Tick();
  Tick(InputButton1);
  TickUntil(ScenePlay);
  g_.s.SceneTick = 3349;
  g_.s.Score = 5000;
  g_.s.HighScore = 4000;
  Tick();
  EXPECT_EQ(g_.s.Scene, SceneClear);
  EXPECT_EQ(g_.s.Transition, TransitionShutter);
  int ticks = 0;
  while (g_.s.Scene == SceneClear) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 101) << "the shutter's 101st step is the 100th tick after the clear";
  EXPECT_EQ(g_.s.Scene, SceneClearResults) << "the results' first tick runs as the shutter ends";
  EXPECT_EQ(g_.s.SceneTick, 1);
  EXPECT_EQ(g_.s.HighScore, g_.s.Score);
  // Left by time-out on the 101st results tick.
  int results = 1;
  while (g_.s.Scene == SceneClearResults) {
    Tick();
    ++results;
  }
  EXPECT_EQ(results, 101);
  EXPECT_EQ(g_.s.Scene, SceneToEnding);
  EXPECT_EQ(calls_.sound, std::vector<int>{SoundShutter});
  EXPECT_EQ(g_.s.PlayerX, 300);
  EXPECT_EQ(g_.s.ActorX, 80);
  EXPECT_EQ(TickUntil(SceneEnding), 101);
  EXPECT_EQ(g_.s.SceneTick, 1) << "the ending's first step runs as the shutter ends";
  EXPECT_EQ(TickUntil(SceneToTitle), 229);
  EXPECT_EQ(TickUntil(SceneTitle), 101);
  Tick();
  EXPECT_EQ(g_.s.SceneTick, 231) << "the title's clock counts on from the ending";
}

TEST_F(SceneMachine, EatKeyHeldThroughTheShutterLeavesResultsOnTheirFirstTick) {
  Tick();
  Tick(InputButton1);
  TickUntil(ScenePlay);
  g_.s.Lives = -1;
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneGameOver);
  EXPECT_EQ(TickUntil(SceneToTitle, InputButton1), 101)
      << "results drawn once and left in the same tick the shutter ends";
  EXPECT_EQ(g_.s.Transition, TransitionShutter);
  EXPECT_EQ(TickUntil(SceneTitle, InputButton1), 101);
  Tick(InputButton1);
  EXPECT_EQ(g_.s.Scene, SceneStart) << "held eat key starts the game on the first title tick";
}

TEST_F(SceneMachine, OutOfRangeSceneRunsNothing) {
  g_.s.Scene = 42;
  g_.s.Transition = 7;
  Tick();
  EXPECT_TRUE(calls_.draw.empty());
  EXPECT_EQ(g_.s.Scene, 42);
}

}  // namespace
}  // namespace pakumo
