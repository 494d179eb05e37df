/*
 * Turns the frontend's key numbers into the names the settings use, and those names into game
 * inputs. Runs of consecutive keys are looked up by their distance from the first key of the run,
 * the rest by a search through a table of pairs. The inputs are then found by name in DefaultKeys,
 * so a name here must match the name there letter for letter.
 */
#include "frontends/libretro/key_names.h"

#include <array>
#include <utility>

#include "app/input_bindings.h"
#include "frontends/libretro/libretro_api.h"

namespace pakumo {
namespace {

// The position in this table is the key's distance from KeyLetterA, so the order must stay that of
// the key numbers.
constexpr std::array<std::string_view, 26> Letters{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                   "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                   "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> Digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 10> KeypadDigits{
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
    "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
constexpr std::array<std::string_view, 15> Functions{
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15"};

// A key in neither this table nor a run gets an empty name, and so no input.
constexpr std::array<std::pair<unsigned, std::string_view>, 32> Others{{
    {retro::KeyBackspace, "Backspace"},
    {retro::KeyTab, "Tab"},
    {retro::KeyReturn, "Return"},
    {retro::KeyPause, "Pause"},
    {retro::KeyEscape, "Escape"},
    {retro::KeySpace, "Space"},
    {retro::KeyPlus, "+"},
    {retro::KeyMinus, "-"},
    {retro::KeyEquals, "="},
    {retro::KeyDelete, "Delete"},
    {retro::KeyKeypadPeriod, "Keypad ."},
    {retro::KeyKeypadDivide, "Keypad /"},
    {retro::KeyKeypadMultiply, "Keypad *"},
    {retro::KeyKeypadMinus, "Keypad -"},
    {retro::KeyKeypadPlus, "Keypad +"},
    {retro::KeyKeypadEnter, "Keypad Enter"},
    {retro::KeyKeypadEquals, "Keypad ="},
    {retro::KeyUp, "Up"},
    {retro::KeyDown, "Down"},
    {retro::KeyRight, "Right"},
    {retro::KeyLeft, "Left"},
    {retro::KeyInsert, "Insert"},
    {retro::KeyHome, "Home"},
    {retro::KeyEnd, "End"},
    {retro::KeyPageUp, "PageUp"},
    {retro::KeyPageDown, "PageDown"},
    {retro::KeyRightShift, "Right Shift"},
    {retro::KeyLeftShift, "Left Shift"},
    {retro::KeyRightCtrl, "Right Ctrl"},
    {retro::KeyLeftCtrl, "Left Ctrl"},
    {retro::KeyRightAlt, "Right Alt"},
    {retro::KeyLeftAlt, "Left Alt"},
}};

}  // namespace

std::string_view RetroKeyName(unsigned key) {
  // Key 122 is 25 past KeyLetterA (97) and gives "Z"; 123 is outside the run and falls through to
  // the later checks.
  if (key >= retro::KeyLetterA && key < retro::KeyLetterA + Letters.size())
    return Letters[key - retro::KeyLetterA];
  if (key >= retro::KeyDigit0 && key < retro::KeyDigit0 + Digits.size())
    return Digits[key - retro::KeyDigit0];
  if (key >= retro::KeyKeypad0 && key < retro::KeyKeypad0 + KeypadDigits.size())
    return KeypadDigits[key - retro::KeyKeypad0];
  if (key >= retro::KeyF1 && key < retro::KeyF1 + Functions.size())
    return Functions[key - retro::KeyF1];
  for (const auto& [code, name] : Others)
    if (code == key) return name;
  return {};
}

InputStates DefaultKeyInputs(unsigned key) {
  const std::string_view name = RetroKeyName(key);
  InputStates states = 0;
  if (name.empty()) return states;
  // The search doesn't stop at the first match, so a name listed more than once gives the inputs
  // of all its entries together.
  for (const DefaultKey& bound : DefaultKeys)
    if (bound.name == name) states |= bound.state;
  return states;
}

}  // namespace pakumo
