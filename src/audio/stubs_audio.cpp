/*
 * Takes the game's music and sound calls and does nothing.
 */
#include "audio/audio.h"
namespace pakumo {
void StartTune(Game&, const char*) {}
void StopMusic(Game&) {}
void PlayerNotify(Game&) {}
void PlaySound(Game&, int) {}
}  // namespace pakumo
