// The stage script, keyed on the stage clock t = SceneTick: the random rain,
// the formation under pikori, sachan's homing fruit and explosions, and the
// orange and the extra-life apple all through. Every random number of the
// game is drawn here, in the order the objects are handled.
#include "game/stage/timeline.h"

#include <array>

#include "game/audio/audio.h"
#include "game/core/catalogue.h"

namespace pakumo {
namespace {

constexpr int GroundAbove = 385;  // an object whose y passes this has landed

constexpr int RainFall = 5;
constexpr int FormationFall = 7;
constexpr int HomingFall = 7;
constexpr int BonusFall = 5;

constexpr int RedApple = 0;
constexpr int GreenApple = 1;
constexpr int YellowGreenApple = 2;
constexpr int Orange = 3;

constexpr int SachanStops = 3000;
constexpr int RowOfElevenAt = 3100;
constexpr int SachanExplodes = 3200;
constexpr int HomingSlots = 20;

// Six sweeps across the field, each with more stops than the last, then the
// middle.
constexpr std::array<std::int16_t, FruitSlots> FormationX = {
    10,  100, 190, 280, 370,                                   // 1..5
    298, 226, 154, 82,  10,                                    // 6..10
    55,  100, 145, 190, 235, 280, 325, 370,                    // 11..18
    330, 290, 250, 210, 170, 130, 90,  50,  10,                // 19..27
    46,  82,  118, 154, 190, 226, 262, 298, 334, 370,          // 28..37
    340, 310, 280, 250, 220, 190, 160, 130, 100, 70,  40, 10,  // 38..49
    190,                                                       // 50
};

struct Explosion {
  int x;
  int y;
  int first_tick;
};
constexpr std::array<Explosion, 6> Explosions = {{
    {160, 20, 3200},
    {200, 30, 3205},
    {190, 40, 3209},
    {170, 50, 3213},
    {210, 10, 3217},
    {180, 30, 3223},
}};
constexpr int ExplosionFrames = 8;

constexpr std::array<int, 7> ExtraLifeTicks = {900, 1900, 2400, 2700, 2800, 2900, 3000};

std::int16_t NewX(GameState& s) { return Wrap<std::int16_t>(Random(s, 375) + 5); }

// The highest-numbered slot among 1..last that is not in flight, or 0.
int HighestFreeSlot(const GameState& s, int last) {
  for (int i = last; i >= 1; --i) {
    if (s.FruitActive[i] == 0) return i;
  }
  return 0;
}

bool Landed(std::int16_t y) { return y > GroundAbove; }

// Shown two ticks in four.
bool Blinks(int t) { return Mod(t, 4) <= 1; }

// ---- phase 1: the rain ----

void StartRainFruit(GameState& s, int t) {
  const int r = Random(s, 100);  // drawn on every tick of the phase
  if (r >= Div(t, 50) + 10 || t >= 1000) return;
  const int slot = HighestFreeSlot(s, FruitSlots);
  if (slot == 0) return;
  s.FruitX[slot] = NewX(s);
  s.FruitActive[slot] = 1;
}

void MoveRainFruit(Game& g, int i) {
  GameState& s = g.s;
  Add(s.FruitY[i], RainFall);
  if (Landed(s.FruitY[i])) {
    s.FruitActive[i] = 0;
    s.FruitX[i] = NewX(s);
    s.FruitY[i] = ParkedY;
  }
  g.Draw(PicFruit, RedApple, s.FruitX[i], s.FruitY[i]);
}

void RunRain(Game& g, int t) {
  StartRainFruit(g.s, t);
  for (int i = 1; i <= FruitSlots; ++i) {
    if (g.s.FruitActive[i] == 1) MoveRainFruit(g, i);
  }
}

// ---- phase 2: the formation and pikori ----

void SetUpFormation(GameState& s) {
  for (int i = 1; i <= FruitSlots; ++i) {
    s.FruitY[i] = ParkedY;
    s.ReleaseTick[i] = Wrap<std::int16_t>(20 * i + 70);
    s.FruitX[i] = FormationX[static_cast<std::size_t>(i - 1)];
  }
  s.PhaseCursor = 1;
}

// The newest released slot passes the test again on every later tick, so it
// starts again whenever it has left flight.
void ReleaseFormation(GameState& s, int t) {
  const int first = s.PhaseCursor < 1 ? 1 : s.PhaseCursor;
  for (int i = first; i <= FruitSlots; ++i) {
    if (s.ReleaseTick[i] + 1040 <= t) {
      s.PhaseCursor = Wrap<std::int16_t>(i);
      s.FruitActive[i] = 1;
    }
  }
}

void LoseCapacity(GameState& s, int amount, int floor) {
  Add(s.StaminaMax, -amount);
  if (s.StaminaMax < floor) s.StaminaMax = Wrap<std::int16_t>(floor);
}

void MoveFormationFruit(Game& g, int i) {
  GameState& s = g.s;
  Add(s.FruitY[i], FormationFall);
  if (Landed(s.FruitY[i])) {
    s.FruitActive[i] = 0;
    LoseCapacity(s, 10, 50);
    s.FruitX[i] = NewX(s);
    s.FruitY[i] = ParkedY;
  }
  g.Draw(PicFruit, RedApple, s.FruitX[i], s.FruitY[i]);
}

// Shown until 2200, blinking until 2300, then leaving in a widening ripple.
void DrawPikori(Game& g, int t) {
  const GameState& s = g.s;
  if (t < 2200) {
    g.Draw(PicPikori, 0, s.ActorX, s.ActorY);
  } else if (t < 2300) {
    if (Blinks(t)) g.Draw(PicPikori, 0, s.ActorX, s.ActorY);
  } else if (t <= 2330) {
    const int step = t - 2299;
    g.pictures.DrawWave(g.surface, PicPikori, 0, s.ActorX, s.ActorY, 60, 30, 2 * step, 20, step);
  }
}

void RunFormation(Game& g, int t) {
  GameState& s = g.s;
  if (t == FormationStart) SetUpFormation(s);
  if (t < 2300) s.ActorX = Wrap<std::int16_t>(370 - Mod(t, 40) * 10);
  s.ActorY = 20;
  ReleaseFormation(s, t);
  const int last = s.PhaseCursor > FruitSlots ? FruitSlots : s.PhaseCursor;
  for (int i = 1; i <= last; ++i) {
    if (s.FruitActive[i] == 1) MoveFormationFruit(g, i);
  }
  DrawPikori(g, t);
}

// ---- phase 3: sachan and the homing fruit ----

void DrawExplosions(Game& g, int t) {
  for (const Explosion& e : Explosions) {
    if (t >= e.first_tick && t < e.first_tick + ExplosionFrames) {
      g.Draw(PicExplosion, t - e.first_tick, e.x, e.y);
    }
  }
}

void PlayExplosionSounds(Game& g, int t) {
  for (const Explosion& e : Explosions) {
    if (t == e.first_tick) PlaySound(g, SoundExplosion);
  }
}

void LetGoRowOfEleven(GameState& s) {
  for (int i = 1; i <= 11; ++i) {
    s.FruitX[i] = Wrap<std::int16_t>(30 * i - 20);
    s.FruitActive[i] = 1;
  }
}

// From 3000 sachan stands and blinks, lets go a row at 3100 and blows up at
// 3200, all drawn before the fruit.
void RunSachanFinale(Game& g, int t) {
  GameState& s = g.s;
  if (t < SachanExplodes && Blinks(t)) g.Draw(PicSachan, 0, s.ActorX, s.ActorY);
  if (t == RowOfElevenAt) LetGoRowOfEleven(s);
  if (t >= SachanExplodes && t <= 3230) g.Draw(PicSachan, 0, 180, 30);
  DrawExplosions(g, t);
  PlayExplosionSounds(g, t);
}

bool OnDropPoint(int x) {
  return x == 20 || x == 80 || x == 140 || x == 200 || x == 260 || x == 320;
}

void DropHomingFruit(GameState& s, int t) {
  const int slot = HighestFreeSlot(s, HomingSlots);
  if (t >= SachanStops || !OnDropPoint(s.ActorX) || slot == 0) return;
  s.FruitActive[slot] = 1;
  s.FruitX[slot] = s.ActorX;
  s.FruitY[slot] = s.ActorY;
}

// A homing fruit that lands takes capacity; below 50 the capacity comes back
// as 200 at the price of a life.
void MoveHomingFruit(Game& g, int i) {
  GameState& s = g.s;
  Add(s.FruitY[i], HomingFall);
  Add(s.FruitX[i], Div(s.PlayerX - s.FruitX[i], 20));
  if (Landed(s.FruitY[i])) {
    s.FruitActive[i] = 0;
    Add(s.StaminaMax, -30);
    if (s.StaminaMax < 50) {
      s.StaminaMax = 200;
      Add(s.Lives, -1);
    }
    s.FruitY[i] = ParkedY;
  }
  g.Draw(PicFruit, YellowGreenApple, s.FruitX[i], s.FruitY[i]);
}

// PhaseCursor holds sachan's direction here: 1 right, 0 left.
void PaceSachan(Game& g) {
  GameState& s = g.s;
  if (s.ActorX <= 20) s.PhaseCursor = 1;
  if (s.ActorX >= 320) s.PhaseCursor = 0;
  if (s.PhaseCursor == 1) {
    Add(s.ActorX, 5);
  } else if (s.PhaseCursor == 0) {
    Add(s.ActorX, -5);
  }
  g.Draw(PicSachan, 0, s.ActorX, s.ActorY);
}

void RunHoming(Game& g, int t) {
  GameState& s = g.s;
  if (t == HomingStart) {
    s.ActorX = 170;
    s.ActorY = 20;
    s.PhaseCursor = 0;
  }
  if (t >= SachanStops) RunSachanFinale(g, t);
  DropHomingFruit(s, t);
  for (int i = 1; i <= HomingSlots; ++i) {
    if (s.FruitActive[i] == 1) MoveHomingFruit(g, i);
  }
  if (t < SachanStops) PaceSachan(g);
}

// ---- the orange and the extra-life apple ----

bool OrangeStarts(int t) {
  return (Mod(t, 400) == 399 && t < HomingStart) ||
         (Mod(t, 100) == 99 && t >= HomingStart && t <= 3100);
}

bool ExtraLifeStarts(int t) {
  for (int tick : ExtraLifeTicks) {
    if (t == tick) return true;
  }
  return false;
}

// The orange and the extra-life apple fall alike; unlike a fruit, each is
// drawn where it lands before it is parked.
void RunBonusItem(Game& g, bool starts, std::int16_t& x, std::int16_t& y, std::uint8_t& active,
                  int pattern) {
  GameState& s = g.s;
  if (starts) {
    x = NewX(s);
    active = 1;
  }
  if (active == 1) {
    Add(y, BonusFall);
    g.Draw(PicFruit, pattern, x, y);
  }
  if (Landed(y)) {
    active = 0;
    x = NewX(s);
    y = ParkedY;
  }
}

}  // namespace

void RunTimeline(Game& g) {
  const int t = g.s.SceneTick;
  if (t < FormationStart) RunRain(g, t);
  if (t >= FormationStart && t < HomingStart) RunFormation(g, t);
  if (t >= HomingStart) RunHoming(g, t);
  GameState& s = g.s;
  RunBonusItem(g, OrangeStarts(t), s.BonusX, s.BonusY, s.BonusActive, Orange);
  RunBonusItem(g, ExtraLifeStarts(t), s.ExtraLifeX, s.ExtraLifeY, s.ExtraLifeActive, GreenApple);
}

}  // namespace pakumo
