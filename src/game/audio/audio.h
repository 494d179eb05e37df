// The music's life cycle and the sound effects the game plays. Each rule
// only asks (g.audio); the session carries the requests out after the tick.
#pragma once

#include <string_view>

#include "game/core/game.h"

namespace pakumo {

// Opens the tune (a file of the current directory), plays it, notify on.
void StartTune(Game& g, std::string_view tune);
// Notify off, stop, close.
void StopMusic(Game& g);
// The tune played to its end (handled between ticks): it comes round again
// while the title or a stage lasts.
void TuneEnded(Game& g);

// Played once, never waited for, overlapping itself when repeated.
void PlaySound(Game& g, int sound);

}  // namespace pakumo
