// What the creature eats and what sticks to it, the lives, and the end of the
// stage.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Stuck fruit fall off after 100 frames.
void AgeStuckFruit(Game& g);
void DrawLivesIcons(Game& g);
// Eats or sticks whatever the creature touches, by position.
void ResolveCollisions(Game& g);
void DrawStuckFruit(Game& g);
// A clear once the clock has run out, a game over once the lives have.
void EndStageIfOver(Game& g);

}  // namespace pakumo
