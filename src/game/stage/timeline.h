// The stage script: what falls, who carries it and when, keyed on the stage
// clock.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// The clock's three phases: the rain from the start, then the formation under
// pikori, then sachan's homing fruit until the stage ends.
constexpr int FormationStart = 1120;
constexpr int HomingStart = 2400;

// One frame of the script: the phase the clock is in, then the orange and the
// extra-life apple.
void RunTimeline(Game& g);

}  // namespace pakumo
