// One frame of a stage and its steps, in the order the frame runs them.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// The whole play frame (run while Scene is ScenePlay).
void PlayFrame(Game& g);

// player
void StaminaUpkeep(Game& g);
void DrawStaminaBar(Game& g);
void PlayerStep(Game& g);
void DrawPlayer(Game& g);

// timeline
void StageTimelineTick(Game& g);

// collisions
void AgeStuckFruit(Game& g);
void DrawLivesIcons(Game& g);
void CollisionPass(Game& g);
void DrawStuckFruit(Game& g);
void StageEndRules(Game& g);

}  // namespace pakumo
