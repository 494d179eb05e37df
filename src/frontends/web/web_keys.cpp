/*
 * Turns browser key events into input bits in two steps. KeyNameOf makes one name from what a key
 * shows and where it sits, and KeyBindings looks that name up by exact match among its bindings.
 * Press records which bindings are down, and held builds the bits afresh from those marks.
 */
#include "frontends/web/web_keys.h"

#include <array>
#include <utility>

namespace pakumo {
namespace {

// Keys whose browser name differs from SDL's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> KeyRenames{{
    {"ArrowUp", "Up"},        {"ArrowDown", "Down"},    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},  {"Enter", "Return"},      {" ", "Space"},
    {"Spacebar", "Space"},    {"Esc", "Escape"},        {"PageUp", "PageUp"},
    {"PageDown", "PageDown"}, {"Delete", "Delete"},     {"Insert", "Insert"},
    {"Home", "Home"},         {"End", "End"},           {"Backspace", "Backspace"},
    {"Tab", "Tab"},           {"CapsLock", "CapsLock"}, {"Pause", "Pause"},
    {"ContextMenu", "Menu"},  {"Meta", "Left GUI"},     {"OS", "Left GUI"},
    {"Escape", "Escape"},
}};

// Keys told apart by where they sit.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> CodeNames{{
    {"NumpadAdd", "Keypad +"},
    {"NumpadSubtract", "Keypad -"},
    {"NumpadMultiply", "Keypad *"},
    {"NumpadDivide", "Keypad /"},
    {"NumpadEnter", "Keypad Enter"},
    {"NumpadDecimal", "Keypad ."},
    {"NumpadEqual", "Keypad ="},
    {"NumpadComma", "Keypad ,"},
    {"ShiftLeft", "Left Shift"},
    {"ShiftRight", "Right Shift"},
    {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"},
    {"AltLeft", "Left Alt"},
    {"AltRight", "Right Alt"},
    {"MetaLeft", "Left GUI"},
    {"MetaRight", "Right GUI"},
}};

}  // namespace

std::string KeyNameOf(std::string_view key, std::string_view code) {
  // The keypad's digits by their place, whatever Num Lock makes them show.
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
    return std::string("Keypad ") + code[6];
  // Place goes before what the key shows: the keypad's plus also shows "+", and would otherwise be
  // named as the main one.
  for (const auto& [from, to] : CodeNames)
    if (code == from) return std::string(to);
  // Names that map to themselves are listed because a longer ASCII name not found here, F keys
  // aside, comes out empty.
  for (const auto& [from, to] : KeyRenames)
    if (key == from) return std::string(to);
  // Letters are folded to upper case, so z pressed and Z released under Shift name the same key.
  if (key.size() == 1) {
    const char c = key[0];
    return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (key.size() >= 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') return std::string(key);
  // Other keys with a printable name of one character beyond ASCII (a
  // letter of another layout) keep it; anything else has no name here.
  return key.size() <= 4 && static_cast<unsigned char>(key[0]) >= 0x80 ? std::string(key) : "";
}

KeyBindings::KeyBindings(const KeyNames& names) {
  // One binding for each name and input; bit 3 gives state 8.
  for (int bit = 0; bit < InputStateCount; ++bit)
    for (const KeyName& key : names[static_cast<std::size_t>(bit)])
      bindings_.push_back({key.name, InputStates{1} << bit});
}

bool KeyBindings::Press(const std::string& name, bool down) {
  bool bound = false;
  // No early exit: one key may feed several inputs.
  for (Binding& b : bindings_) {
    if (b.name != name) continue;
    b.down = down;
    bound = true;
  }
  return bound;
}

void KeyBindings::ReleaseAll() {
  for (Binding& b : bindings_) b.down = false;
}

InputStates KeyBindings::held() const {
  InputStates states = 0;
  // An input stays held while any of its keys is down, even after another is released.
  for (const Binding& b : bindings_)
    if (b.down) states |= b.state;
  return states;
}

}  // namespace pakumo
