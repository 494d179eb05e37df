// What the player's keys, pad buttons and touch controls do, the same on
// every frontend: the game's own inputs (walk, jump, eat, dash: through the
// key bindings for keys, input_bindings.h) and the loop's commands (pause,
// quit, the sound, a screenshot, full-screen). A frontend only names what
// its device reported: a key by the name the settings use, a pad button by
// its place on a standard pad.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/input_states.h"

namespace pakumo {

// What the player's loop does besides feeding the game's input.
enum class Command : std::uint8_t {
  None,
  Quit,        // ends the game, the best score saved
  Pause,       // stands still, or goes on
  Back,        // quits while paused
  Mute,        // sound off, or on again
  VolumeDown,  // a step down
  VolumeUp,    // a step up
  Screenshot,  // the frontend saves the picture
  FullScreen,  // the frontend switches between full-screen and a window
};

// The command of a key of the loop's own, by the name the settings file
// gives keys ("Escape", "P", "Keypad -"); Alt+Return is full-screen too.
// Held down, only the volume keys step on as the key repeats; every other
// command comes once a press. Command::None for any other key.
Command KeyCommand(std::string_view key, bool alt, bool repeat);

// The command a touch control or the page's own button names: "pause",
// "quit", "mute", "volume-down", "volume-up", "screenshot", "full-screen";
// Command::None for any other name.
Command CommandNamed(std::string_view name);

// A game pad's buttons by their place on a standard pad: A is the lowest of
// the four face buttons, B the one on its right.
enum class PadButton : std::uint8_t { A, B, X, Y, Back, Start, Up, Down, Left, Right };

// The d-pad walks and jumps, A eats and B dashes.
InputStates PadButtonInput(PadButton button);
// Start pauses and goes on; Back quits while paused.
Command PadButtonCommand(PadButton button);

}  // namespace pakumo
