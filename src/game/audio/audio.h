// The music's life cycle and the sound effects the game plays.
#pragma once

#include "game/core/game.h"

namespace pakumo {

// Sets the file name to current directory + tune, opens, plays, notify on.
void StartTune(Game& g, const char* tune_name);
// Notify off, stop, close.
void StopMusic(Game& g);
// The completion notice of the media player, handled between ticks.
void PlayerNotify(Game& g);

void PlaySound(Game& g, int sound);

constexpr const char* TitleTune = "pakumo_title.mid";
constexpr const char* GameTune = "pakumo_game.mid";

}  // namespace pakumo
