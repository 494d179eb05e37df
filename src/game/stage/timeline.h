// The stage script: what falls, who carries it and when, keyed on the stage
// clock.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// One frame of the script: the phase the clock is in, then the orange and the
// extra-life apple.
void RunTimeline(Game& g);

}  // namespace pakumo
