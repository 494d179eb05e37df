// The keyboard in the page: a browser's key event named as the settings file
// names keys (SDL's key names: "Z", "Up", "Keypad 8", "Return", "Space"), so
// the window's default keys and the player's own bindings hold here too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "engine/input_states.h"

namespace pakumo {

// The name of the key of a KeyboardEvent, from its `key` (what it shows) and
// its `code` (where it sits, which tells the keypad apart); empty when the
// key has no name the settings could use.
std::string KeyNameOf(std::string_view key, std::string_view code);

// Which inputs the held keys feed: each binding a name and its input.
class KeyBindings {
 public:
  explicit KeyBindings(const KeyNames& names);
  // A key went down or up; false when no input is bound to it.
  bool Press(const std::string& name, bool down);
  void ReleaseAll();
  InputStates held() const;

 private:
  struct Binding {
    std::string name;
    InputStates state;
    bool down = false;
  };
  std::vector<Binding> bindings_;
};

}  // namespace pakumo
