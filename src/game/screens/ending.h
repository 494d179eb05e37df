// The ending after a cleared stage.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Run while Scene is SceneEnding; after 230 ticks it leaves for the title.
void RunEnding(Game& g);

}  // namespace pakumo
