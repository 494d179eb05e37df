// The two full-screen transitions, the shutter and the iris.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// The end of every tick: one step of whichever transition runs, if any.
void RunTransition(Game& g);

}  // namespace pakumo
