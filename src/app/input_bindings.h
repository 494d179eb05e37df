// The game's key and joystick bindings, free of any input library: the
// default keys by their SDL key names, and the joystick's axes and buttons as
// pure functions of what the stick reports.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/input_states.h"

namespace pakumo {

// The keys each input has when the player has not rebound them, by their SDL
// key names, as the settings file names them. Several keys may feed one
// state; a state is on while any of its keys is held.
struct DefaultKey {
  InputStates state;
  std::string_view name;
};
inline constexpr std::array<DefaultKey, 14> DefaultKeys{{
    {InputUp, "Up"},
    {InputUp, "Keypad 8"},
    {InputDown, "Down"},
    {InputDown, "Keypad 2"},
    {InputLeft, "Left"},
    {InputLeft, "Keypad 4"},
    {InputRight, "Right"},
    {InputRight, "Keypad 6"},
    {InputButton(1), "Z"},
    {InputButton(1), "Keypad 1"},
    {InputButton(2), "X"},
    {InputButton(3), "Return"},
    {InputButton(4), "Space"},
    {InputButton(9), "F2"},
}};

// The name of input state `bit` (0 .. InputStateCount - 1) in the settings
// file: up, down, left, right, eat, dash, then button3 .. button32.
constexpr std::string_view InputName(int bit) {
  constexpr std::array<std::string_view, InputStateCount> Names{
      "up",       "down",     "left",     "right",    "eat",      "dash",
      "button3",  "button4",  "button5",  "button6",  "button7",  "button8",
      "button9",  "button10", "button11", "button12", "button13", "button14",
      "button15", "button16", "button17", "button18", "button19", "button20",
      "button21", "button22", "button23", "button24", "button25", "button26",
      "button27", "button28", "button29", "button30", "button31", "button32"};
  return bit >= 0 && bit < InputStateCount ? Names[static_cast<std::size_t>(bit)] : "";
}

// Whether the game's rules read input state `bit`: up (jump), left, right,
// eat and dash. The others (down, button3 ...) are read from the settings
// and the devices like them, so that old files stay good, but nothing in
// the game uses them, and the settings file written names none.
constexpr bool GameReadsInput(int bit) { return bit == 0 || (bit >= 2 && bit <= 5); }

// The stick's axes read -1000 .. 1000; a deflection of up to half the travel
// from the centre to either end reads as 0.
inline constexpr int AxisRange = 1000;
inline constexpr int AxisDeadZonePercent = 50;

// A raw axis value, from raw_min .. raw_max with the centre at 0, scaled to
// -AxisRange .. AxisRange; 0 inside the dead zone. The dead zone is tested
// on the raw value, so exactly half the travel still reads 0.
constexpr int AxisValue(int raw, int raw_min, int raw_max) {
  const std::int64_t v = raw;
  const std::int64_t end = raw < 0 ? -std::int64_t{raw_min} : std::int64_t{raw_max};
  if (v == 0 || end <= 0) return 0;
  const std::int64_t magnitude = v < 0 ? -v : v;
  if (magnitude * 100 <= end * AxisDeadZonePercent) return 0;
  std::int64_t scaled = magnitude * AxisRange / end;
  if (scaled > AxisRange) scaled = AxisRange;
  return static_cast<int>(v < 0 ? -scaled : scaled);
}

// X and Y after the dead zone: X left and right, Y up (below 0) and down.
constexpr InputStates AxisStates(int x, int y) {
  InputStates states = 0;
  if (x < 0) states |= InputLeft;
  if (x > 0) states |= InputRight;
  if (y < 0) states |= InputUp;
  if (y > 0) states |= InputDown;
  return states;
}

// Button n, counted from 0, feeds the state n places after InputButton1;
// there are 32 button states.
inline constexpr int JoystickButtons = 32;
constexpr InputStates ButtonState(int n) {
  return n >= 0 && n < JoystickButtons ? InputButton(1 + n) : InputStates{0};
}

}  // namespace pakumo
