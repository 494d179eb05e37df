// One frame of a stage: thirteen steps in a fixed order. TurnAndTakeOff
// (facing, jump take-off) has already run in this tick.
#include "game/stage/stage.h"

#include "game/core/catalogue.h"
#include "game/stage/collisions.h"
#include "game/stage/frame_rate_text.h"
#include "game/stage/player.h"
#include "game/stage/timeline.h"

namespace pakumo {

void RunStage(Game& g) {
  // The backdrop is 400 x 400, so the strip under it stays white.
  g.surface.Fill(colours::White);
  g.Draw(PicBackground, 0, 0, 0);
  Add(g.s.SceneTick, 1);
  AgeStuckFruit(g);
  UpdateStamina(g);
  DrawStaminaBar(g);
  DrawFrameRateText(g);
  DrawLivesIcons(g);
  RunTimeline(g);
  MovePlayer(g);
  ResolveCollisions(g);
  DrawPlayer(g);
  DrawStuckFruit(g);
  EndStageIfOver(g);
}

}  // namespace pakumo
