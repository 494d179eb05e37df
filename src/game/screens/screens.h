// Title, results, the two transitions and the ending.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// title
void RunTitle(Game& g);
void StartStage(Game& g);

// results
void RunResults(Game& g);           // the results tick (LeaveResults follows it)
void DrawResultsBackdrop(Game& g);  // heading and score row

// transitions: the overlay at the end of every tick
void RunTransition(Game& g);
void RunShutter(Game& g);
void RunIris(Game& g);

// ending
void RunEnding(Game& g);

}  // namespace pakumo
