// The frontend's keys by the names the settings give keys (SDL's: "Z",
// "Up", "Keypad 8", "Return", "Space"), so that the window's default keys
// play the game here too.
#pragma once

#include <string_view>

#include "engine/input_states.h"

namespace pakumo {

// The settings' name of the key the keyboard callback names `key`; empty
// for a key no setting names.
std::string_view RetroKeyName(unsigned key);

// The game's inputs the window's default keys give a held key.
InputStates DefaultKeyInputs(unsigned key);

}  // namespace pakumo
