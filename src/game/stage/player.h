// The creature's steps of a play frame: its stamina and the bar showing it,
// and what the buttons make it do.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Stamina comes back by 2 a frame, less for each pair of stuck fruit.
void UpdateStamina(Game& g);
void DrawStaminaBar(Game& g);
// The eat and dash buttons, the jump's flight, walking and dashing, and the
// wrap-around at the side edges.
void MovePlayer(Game& g);
void DrawPlayer(Game& g);

}  // namespace pakumo
