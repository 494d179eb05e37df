// One frame of a stage and its steps, in the order the frame runs them.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// The whole play frame (run while Scene is ScenePlay).
void RunStage(Game& g);

// player
void UpdateStamina(Game& g);
void DrawStaminaBar(Game& g);
void MovePlayer(Game& g);
void DrawPlayer(Game& g);

// timeline
void RunTimeline(Game& g);

// collisions
void AgeStuckFruit(Game& g);
void DrawLivesIcons(Game& g);
void ResolveCollisions(Game& g);
void DrawStuckFruit(Game& g);
void EndStageIfOver(Game& g);

}  // namespace pakumo
