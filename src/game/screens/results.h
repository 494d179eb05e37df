// The results screen: the stage's score and the best score.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Run while Scene is one of the two results scenes; LeaveResults follows it.
void RunResults(Game& g);
// The heading and the score row, which the shutter also opens on.
void DrawResultsBackdrop(Game& g);

}  // namespace pakumo
