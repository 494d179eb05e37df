// The title screen and the start of the stage after it.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Where the title's prompt stands: the picture's rows, its full width.
inline constexpr int TitlePromptTop = 250;
inline constexpr int TitlePromptHeight = 50;

// Run while Scene is SceneTitle; the eat button leaves through the iris.
void RunTitle(Game& g);
// The first tick after the iris: the game tune and the stage begin.
void StartStage(Game& g);
// The title screen with its prompt blinking by `clock`, which the iris also
// closes over.
void DrawTitle(Game& g, std::int32_t clock);

}  // namespace pakumo
