// What the creature eats and what sticks to it, the score, the lives and the
// end of the stage.
#include "game/stage/collisions.h"

#include "game/audio/audio.h"
#include "game/core/catalogue.h"
#include "game/stage/timeline.h"

namespace pakumo {
namespace {

constexpr int StuckLifetime = 100;
constexpr int MostLives = 3;
constexpr int LastStageTick = 3349;

constexpr int OrangeScore = 10000;
constexpr int ExtraLifeScore = 20000;

constexpr int RedAppleSquashed = 4;
constexpr int YellowGreenAppleSquashed = 5;

bool InEatingPose(const GameState& s) {
  return s.PlayerPattern == PackenMouthUp || s.PlayerPattern == PackenMouthUp + PackenFacingLeft;
}

bool InBonusBox(const GameState& s, int x, int y) {
  return x >= s.PlayerX - 5 && x <= s.PlayerX + 30 && y >= s.PlayerY - 15 && y <= s.PlayerY;
}

bool InTouchBox(const GameState& s, int x, int y) {
  return x >= s.PlayerX - 12 && x <= s.PlayerX + 37 && y >= s.PlayerY - 10 && y <= s.PlayerY + 40;
}

bool InEatWindow(const GameState& s, int y) { return y >= s.PlayerY - 15 && y <= s.PlayerY + 15; }

void AddScore(GameState& s, std::int32_t points) { s.Score = Add32(s.Score, points); }

// "!GET!" for this frame only, and the eat sound.
void AnnounceEating(Game& g) {
  g.Draw(PicGetSign, 0, 150, 175);
  PlaySound(g, SoundEat);
}

void EatOrange(Game& g) {
  GameState& s = g.s;
  AddScore(s, OrangeScore);
  s.BonusActive = 0;
  s.BonusY = ParkedY;
  Add(s.Stamina, Div(Mul32(s.StaminaMax, 2), 5));
  if (s.Stamina > s.StaminaMax) s.Stamina = s.StaminaMax;
  AnnounceEating(g);
}

void EatExtraLife(Game& g) {
  GameState& s = g.s;
  AddScore(s, ExtraLifeScore);
  s.ExtraLifeActive = 0;
  s.ExtraLifeY = ParkedY;
  Add(s.Lives, 1);
  if (s.Lives > MostLives) s.Lives = MostLives;
  AnnounceEating(g);
}

// The n-th fruit of a game is worth n (n+1) (n+2) plus the stage clock.
void EatFruit(Game& g, int i) {
  GameState& s = g.s;
  s.FruitActive[i] = 0;
  s.FruitY[i] = ParkedY;
  if (s.SceneTick < HomingStart) Add(s.StaminaMax, 3);  // eating raises the capacity until then
  Add(s.EatenCount, 1);
  const std::int32_t n = s.EatenCount;
  AddScore(s, Add32(Mul32(Mul32(n, n + 1), n + 2), s.SceneTick));
  AnnounceEating(g);
}

int HighestFreeStuckSlot(const GameState& s) {
  for (int k = StuckSlots; k >= 1; --k) {
    if (s.StuckActive[k] == 0) return k;
  }
  return 0;
}

// A fruit that hits the shut mouth sticks (if a slot is free), costs a life
// and falls again from the top; its flight flag is left alone.
void StickFruit(GameState& s, int i) {
  const int k = HighestFreeStuckSlot(s);
  if (k != 0) {
    s.StuckDX[k] = Sub32(s.PlayerX, s.FruitX[i]);
    s.StuckDY[k] = Sub32(s.PlayerY, s.FruitY[i]);
    s.StuckActive[k] = 1;
    s.StuckAge[k] = 0;
  }
  s.FruitY[i] = ParkedY;
  Add(s.Lives, -1);
}

// By position alone: below the eat window with the mouth open, a fruit is
// left to fall on.
void TouchFruit(Game& g, int i, bool eating) {
  GameState& s = g.s;
  if (!InTouchBox(s, s.FruitX[i], s.FruitY[i])) return;
  if (eating) {
    if (InEatWindow(s, s.FruitY[i])) EatFruit(g, i);
  } else {
    StickFruit(s, i);
  }
}

void EndStage(Game& g, SceneId scene, std::int32_t bonus) {
  GameState& s = g.s;
  PlaySound(g, SoundShutter);
  s.TransitionTick = 0;
  s.Scene = scene;
  AddScore(s, bonus);
  s.Transition = TransitionShutter;
  StopMusic(g);
}

}  // namespace

void AgeStuckFruit(Game& g) {
  GameState& s = g.s;
  int in_use = 0;
  for (int k = 1; k <= StuckSlots; ++k) {
    if (s.StuckActive[k] == 0) continue;
    s.StuckAge[k] = Add32(s.StuckAge[k], 1);
    if (s.StuckAge[k] >= StuckLifetime) s.StuckActive[k] = 0;
    if (s.StuckActive[k] != 0) ++in_use;
  }
  s.StuckCount = Wrap<std::uint8_t>(in_use);
}

void DrawLivesIcons(Game& g) {
  const GameState& s = g.s;
  const int beat = Mod(s.SceneTick, 2);
  for (int i = 1; i <= s.Lives; ++i) g.Draw(PicLives, beat, 280 + 30 * i, 410);
}

void ResolveCollisions(Game& g) {
  GameState& s = g.s;
  const bool eating = InEatingPose(s);
  // Neither bonus looks at its flight flag: position alone decides.
  if (eating && InBonusBox(s, s.BonusX, s.BonusY)) EatOrange(g);
  if (eating && InBonusBox(s, s.ExtraLifeX, s.ExtraLifeY)) EatExtraLife(g);
  for (int i = 1; i <= FruitSlots; ++i) TouchFruit(g, i, eating);
}

// Stuck fruit ride on the creature, squashed, and all change picture when the
// homing fruit start.
void DrawStuckFruit(Game& g) {
  const GameState& s = g.s;
  const int pattern = s.SceneTick < HomingStart ? RedAppleSquashed : YellowGreenAppleSquashed;
  for (int k = 1; k <= StuckSlots; ++k) {
    if (s.StuckActive[k] == 0) continue;
    g.Draw(PicFruit, pattern, Sub32(s.PlayerX, s.StuckDX[k]), Sub32(s.PlayerY, s.StuckDY[k]));
  }
}

// Both tested every frame, independently: a clear and a game over in the
// same frame add both bonuses and end as a game over.
void EndStageIfOver(Game& g) {
  const GameState& s = g.s;
  if (s.SceneTick > LastStageTick) {
    EndStage(g, SceneClear, Add32(Mul32(s.Lives, 10000), Mul32(s.StaminaMax, 50)));
  }
  if (s.Lives < 0) {
    EndStage(g, SceneGameOver, Add32(Mul32(s.SceneTick, 10), Mul32(s.StaminaMax, 50)));
  }
}

}  // namespace pakumo
