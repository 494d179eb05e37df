#include "frontends/sdl/sdl_input_keys.h"

#include <cstddef>
#include <string_view>

#include "app/input_bindings.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

// A name as the warning quotes it, as the settings file's own warnings quote
// its text.
constexpr std::size_t MaxShown = 40;

// The key SDL knows by `name`; false for a name it doesn't know.
bool KeyOfName(std::string_view name, InputStates state, BoundKey& bound) {
  // SDL reads names up to their first zero byte: a name holding one is not
  // the name SDL would read.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::string text(name);
  const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
  if (key == SDLK_UNKNOWN) return false;
  bound = BoundKey{key, SDL_GetScancodeFromName(text.c_str()), state};
  return true;
}

void AddDefaultKeys(InputStates state, std::vector<BoundKey>& keys) {
  for (const DefaultKey& default_key : DefaultKeys) {
    BoundKey bound;
    if (default_key.state == state && KeyOfName(default_key.name, state, bound))
      keys.push_back(bound);
  }
}

}  // namespace

BoundKeys BindKeys(const KeyNames& names, const std::string& settings_file) {
  BoundKeys result;
  for (int bit = 0; bit < InputStateCount; ++bit) {
    const InputStates state = InputStates{1} << bit;
    bool known = false;
    for (const KeyName& name : names[static_cast<std::size_t>(bit)]) {
      BoundKey bound;
      if (KeyOfName(name.name, state, bound)) {
        result.keys.push_back(bound);
        known = true;
      } else {
        result.warnings.push_back("pakumo: " + PrintablePath(settings_file) + ":" +
                                  std::to_string(name.line) + ": unknown key name " +
                                  Quoted(name.name, MaxShown));
      }
    }
    if (!known) AddDefaultKeys(state, result.keys);
  }
  return result;
}

std::vector<BoundKey> DefaultBoundKeys() {
  std::vector<BoundKey> keys;
  for (int bit = 0; bit < InputStateCount; ++bit) AddDefaultKeys(InputStates{1} << bit, keys);
  return keys;
}

SDL_Scancode PlaceOfKey(const BoundKey& key) {
  const SDL_Scancode place = SDL_GetScancodeFromKey(key.key);
  return place != SDL_SCANCODE_UNKNOWN ? place : key.named_place;
}

}  // namespace pakumo
