// One frame of a stage: thirteen steps in a fixed order. The tick prologue
// (input, facing, jump take-off) has already run.
#include "game/stage/play_frame.h"

#include "game/core/catalogue.h"
#include "game/stage/frame_rate_text.h"

namespace pakumo {

void PlayFrame(Game& g) {
  // The backdrop is 400 x 400, so the strip under it stays white.
  g.surface.Fill(colours::White);
  g.Draw(PicBackground, 0, 0, 0);
  Add(g.s.SceneTick, 1);
  AgeStuckFruit(g);
  StaminaUpkeep(g);
  DrawStaminaBar(g);
  DrawFrameRateText(g);
  DrawLivesIcons(g);
  StageTimelineTick(g);
  PlayerStep(g);
  CollisionPass(g);
  DrawPlayer(g);
  DrawStuckFruit(g);
  StageEndRules(g);
}

}  // namespace pakumo
