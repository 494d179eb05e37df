// The creature: stamina upkeep and its bar, the eat and dash buttons, the
// jump flight, walking, dashing and the wrap-around at the side edges.
#include "game/stage/player.h"

#include "game/core/catalogue.h"

namespace pakumo {
namespace {

constexpr int BarY = 400;
constexpr int StaminaCeiling = 300;
constexpr int ExhaustionEndsAbove = 30;
constexpr int WalkingNeedsAbove = 20;
constexpr int WalkStep = 5;
constexpr int DashStep = 15;
constexpr int MoveCost = 3;
constexpr int DashButtonCost = 3;
constexpr int EatCost = 4;
constexpr int EatCostMoving = 5;

constexpr int BarCap = 0;
constexpr int BarFilled = 1;
constexpr int BarEmpty = 2;

// The walk cycle over 20 ticks, five ticks each: the mouth narrow, middle,
// wide, middle (patterns 0, 1, 2, 1).
int WalkPose(const GameState& s) {
  int p = Mod(s.SceneTick, 20);
  p = Div(p, 5);
  if (p == 3) p = PackenMouthMiddle;
  return p;
}

void EndExhaustion(GameState& s) {
  if (s.Stamina > ExhaustionEndsAbove) s.Exhausted = 0;
}

// Holding the eat button opens the mouth unless exhausted, and always costs.
void ApplyEatButton(Game& g) {
  GameState& s = g.s;
  if (!g.Held(InputButton1)) {
    s.PlayerPattern = Wrap<std::int16_t>(WalkPose(s));
    return;
  }
  if (s.Stamina > ExhaustionEndsAbove) s.PlayerPattern = PackenMouthUp;
  if (s.Stamina >= 1 && s.Stamina <= ExhaustionEndsAbove) {
    s.PlayerPattern = Wrap<std::int16_t>(s.Exhausted == 1 ? WalkPose(s) : PackenMouthUp);
  }
  if (s.Stamina <= 0) {
    s.PlayerPattern = Wrap<std::int16_t>(WalkPose(s));
    s.Exhausted = 1;
  }
  const bool moving = g.Held(InputLeft) || g.Held(InputRight);
  Add(s.Stamina, moving ? -EatCostMoving : -EatCost);
}

void AdvanceJump(GameState& s) {
  if (s.Jumping != 1) return;
  Add(s.PlayerY, -s.JumpSpeed);
  Add(s.JumpSpeed, -1);
  if (s.PlayerY >= GroundY) {
    s.Jumping = 0;
    s.PlayerY = GroundY;
  }
}

bool CanMove(const GameState& s) { return s.Exhausted == 0 && s.Stamina > WalkingNeedsAbove; }

// One step each way that is held; left and right together cancel out but
// both cost.
void MoveBy(Game& g, int step) {
  GameState& s = g.s;
  if (g.Held(InputLeft)) {
    Add(s.PlayerX, -step);
    Add(s.Stamina, -MoveCost);
  }
  if (g.Held(InputRight)) {
    Add(s.PlayerX, step);
    Add(s.Stamina, -MoveCost);
  }
}

void Walk(Game& g) {
  if (CanMove(g.s)) MoveBy(g, WalkStep);
}

// Tested afresh after the walking costs.
void Dash(Game& g) {
  if (CanMove(g.s) && g.Held(InputButton2)) MoveBy(g, DashStep);
}

// Half of the creature off one side brings it in half-visible on the other.
void WrapAround(GameState& s) {
  if (s.PlayerX >= -50 && s.PlayerX <= -20) {
    s.PlayerX = 379;
  } else if (s.PlayerX >= 380 && s.PlayerX <= 420) {
    s.PlayerX = -19;
  }
}

}  // namespace

void UpdateStamina(Game& g) {
  GameState& s = g.s;
  Add(s.Stamina, 2);
  Add(s.Stamina, -Div(s.StuckCount, 2));
  if (s.Stamina > s.StaminaMax) s.Stamina = s.StaminaMax;
  if (s.Stamina < 0) s.Stamina = 0;
  if (s.StaminaMax > StaminaCeiling) s.StaminaMax = StaminaCeiling;
}

// One column per point: caps at both ends, filled up to Stamina, then empty
// from the far end back down.
void DrawStaminaBar(Game& g) {
  const GameState& s = g.s;
  const int stamina = s.Stamina;
  const int capacity = s.StaminaMax;
  g.Draw(PicStaminaBar, BarCap, 0, BarY);
  g.Draw(PicStaminaBar, BarCap, capacity + 1, BarY);
  for (int x = 1; x <= stamina; ++x) g.Draw(PicStaminaBar, BarFilled, x, BarY);
  for (int x = capacity; x >= stamina + 1; --x) g.Draw(PicStaminaBar, BarEmpty, x, BarY);
}

void MovePlayer(Game& g) {
  GameState& s = g.s;
  EndExhaustion(s);
  ApplyEatButton(g);
  if (s.FacingLeft == 1) Add(s.PlayerPattern, PackenFacingLeft);
  if (g.Held(InputButton2)) Add(s.Stamina, -DashButtonCost);
  AdvanceJump(s);
  Walk(g);
  Dash(g);
  WrapAround(s);
}

void DrawPlayer(Game& g) {
  const GameState& s = g.s;
  g.Draw(PicPacken, s.PlayerPattern, s.PlayerX, s.PlayerY);
}

}  // namespace pakumo
