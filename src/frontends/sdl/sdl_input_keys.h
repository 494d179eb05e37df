// The keys of each input, from the SDL key names the settings file gives
// them to the places on the keyboard that SDL reports.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/input_states.h"

namespace pakumo {

// A key bound to an input, by what the key shows: where it sits depends on
// the player's layout, as a Z is where the layout puts the Z.
struct BoundKey {
  SDL_Keycode key = SDLK_UNKNOWN;
  // Where the key's name sits on a US keyboard: its place while SDL knows no
  // layout (no video yet), or when the layout has no such key.
  SDL_Scancode named_place = SDL_SCANCODE_UNKNOWN;
  InputStates state = 0;
};

struct BoundKeys {
  std::vector<BoundKey> keys;
  // One line each, ready to print: pakumo: FILE:LINE: unknown key name "NAME"
  std::vector<std::string> warnings;
};

// The keys of every input. A name SDL doesn't know is one warning naming the
// file and its line, and is skipped; an input left with no known key keeps
// its default keys (app/input_bindings.h).
BoundKeys BindKeys(const KeyNames& names, const std::string& settings_file);

// The default keys of every input.
std::vector<BoundKey> DefaultBoundKeys();

// Where a key sits with the layout SDL knows now; SDL_SCANCODE_UNKNOWN when
// there is no such key.
SDL_Scancode PlaceOfKey(const BoundKey& key);

}  // namespace pakumo
