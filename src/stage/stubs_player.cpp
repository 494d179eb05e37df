/*
 * Empty bodies for the play frame and its steps: a call returns without reading or changing the
 * Game.
 */
#include "stage/play_frame.h"
namespace pakumo {
void PlayFrame(Game&) {}
void StaminaUpkeep(Game&) {}
void DrawStaminaBar(Game&) {}
void PlayerStep(Game&) {}
void DrawPlayer(Game&) {}
void StageTimelineTick(Game&) {}
void AgeStuckFruit(Game&) {}
void DrawLivesIcons(Game&) {}
void CollisionPass(Game&) {}
void DrawStuckFruit(Game&) {}
void StageEndRules(Game&) {}
}  // namespace pakumo
