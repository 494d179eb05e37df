// Title, results, the two transitions and the ending.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// title
void TitleBlock(Game& g);
void StartStep(Game& g);

// results
void ResultsBlock(Game& g);         // the results tick (without the leave test)
void DrawResultsBackdrop(Game& g);  // heading and score row

// transitions: the overlay at the end of every tick
void TransitionOverlay(Game& g);
void ShutterTransitionStep(Game& g);
void IrisTransitionStep(Game& g);

// ending
void EndingTick(Game& g);

}  // namespace pakumo
