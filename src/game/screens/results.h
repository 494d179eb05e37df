// The results screen: the stage's score and the best score.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Run while Scene is one of the two results scenes; LeaveResults follows it.
void RunResults(Game& g);
// The score as the results show it (ScoreDigits): written when the shutter
// opens on the results and on each of their ticks.
void WriteScoreDigits(GameState& s);
// The heading and the score row of the written digits, which the shutter
// also opens on.
void DrawResultsBackdrop(Game& g);

}  // namespace pakumo
