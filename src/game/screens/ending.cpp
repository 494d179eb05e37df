// The ending after a cleared stage: the creature and its partner meet on the
// hills, a heart shows up between them, the view rises into the sky and the
// heart floats away. 230 ticks, no input, no sound.
#include "game/screens/ending.h"

#include "game/core/catalogue.h"

namespace pakumo {
namespace {

constexpr int PackenStanding = PackenMouthMiddle + PackenFacingLeft;  // facing its partner
constexpr int EndingTicks = 230;

void DrawPair(Game& g, int wiv_pattern, int y) {
  g.Draw(PicWiv, wiv_pattern, g.s.ActorX, y);
  g.Draw(PicPacken, PackenStanding, g.s.PlayerX, y);
}

void DrawHeart(Game& g) { g.Draw(PicHeart, 0, g.s.BonusX, g.s.BonusY); }

// Back to the resting positions for the next game, and the shutter to the title.
void LeaveEnding(GameState& s) {
  s.Scene = SceneToTitle;
  s.TransitionTick = 0;
  s.Transition = TransitionShutter;
  s.BonusX = 0;
  s.BonusY = ParkedY;
  s.PlayerX = PlayerRestX;
  s.PlayerY = PlayerRestY;
  s.ActorX = 0;
  s.ActorY = 0;
}

}  // namespace

void RunEnding(Game& g) {
  GameState& s = g.s;
  g.surface.Fill(colours::White);
  // The camera: drawn before this tick's changes, so it follows one tick late.
  g.Draw(PicTallBackground, 0, 0, s.PlayerY - 560);
  Add(s.SceneTick, 1);
  const int t = s.SceneTick;

  if (t >= 1 && t <= 10) {
    g.Draw(PicPacken, PackenStanding, s.PlayerX, GroundY);
  } else if (t >= 11 && t <= 50) {
    DrawPair(g, Mod(Div(t, 2), 2), GroundY);  // the partner blinks into view
  } else if (t >= 51 && t <= 80) {
    DrawPair(g, 0, GroundY);
  } else if (t >= 81 && t <= 95) {
    Add(s.ActorX, 5);
    Add(s.PlayerX, -5);
    DrawPair(g, 0, GroundY);
  } else if (t >= 96 && t <= 105) {
    DrawPair(g, 0, GroundY);
  } else if (t == 106) {
    s.BonusX = 198;
    s.BonusY = 340;
    DrawHeart(g);
  } else if (t >= 107 && t <= 146) {
    Add(s.PlayerY, 5);
    DrawPair(g, 0, s.PlayerY);
    DrawHeart(g);
  } else if (t >= 147 && t <= 229) {
    Add(s.BonusY, -5);
    DrawHeart(g);
  } else if (t == EndingTicks) {
    LeaveEnding(s);
  }
}

}  // namespace pakumo
