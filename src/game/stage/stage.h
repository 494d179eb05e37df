// One tick of a stage (a play frame): the steps of player.h, timeline.h and
// collisions.h in the order the frame runs them.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Run while Scene is ScenePlay.
void RunStage(Game& g);

}  // namespace pakumo
