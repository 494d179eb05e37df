// The title screen and the start of the stage after it.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Run while Scene is SceneTitle; the eat button leaves through the iris.
void RunTitle(Game& g);
// The first tick after the iris: the game tune and the stage begin.
void StartStage(Game& g);

}  // namespace pakumo
