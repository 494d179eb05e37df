/*
 * Gives the screens' steps and drawing empty bodies, so a call leaves the Game untouched.
 */
#include "screens/screens.h"
namespace pakumo {
void TitleBlock(Game&) {}
void StartStep(Game&) {}
void ResultsBlock(Game&) {}
void DrawResultsBackdrop(Game&) {}
void TransitionOverlay(Game&) {}
void ShutterTransitionStep(Game&) {}
void IrisTransitionStep(Game&) {}
void EndingTick(Game&) {}
}  // namespace pakumo
