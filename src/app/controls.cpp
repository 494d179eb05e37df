/*
 * Translates key names, control names and pad buttons into loop commands or game input bits,
 * through fixed tables and switches that keep no state between calls. Anything unrecognised comes
 * out as Command::None or 0, so a frontend can pass on whatever its device reports. A pad button
 * gets an answer from at most one of PadButtonInput and PadButtonCommand, so asking both never
 * makes one press do two things.
 */
#include "app/controls.h"

#include <array>
#include <utility>

namespace pakumo {
namespace {

struct KeyOfCommand {
  std::string_view key;
  Command command;
};

// SDL's names, which the page gives its keys too; '+' is where '=' is
// with Shift on most layouts, so both turn the volume up.
constexpr std::array<KeyOfCommand, 11> LoopKeys{{
    {"Escape", Command::Quit},
    {"P", Command::Pause},
    {"Pause", Command::Pause},
    {"M", Command::Mute},
    {"-", Command::VolumeDown},
    {"Keypad -", Command::VolumeDown},
    {"=", Command::VolumeUp},
    {"+", Command::VolumeUp},
    {"Keypad +", Command::VolumeUp},
    {"F11", Command::FullScreen},
    {"F12", Command::Screenshot},
}};

constexpr std::array<std::pair<std::string_view, Command>, 7> CommandNames{{
    {"pause", Command::Pause},
    {"quit", Command::Quit},
    {"mute", Command::Mute},
    {"volume-down", Command::VolumeDown},
    {"volume-up", Command::VolumeUp},
    {"screenshot", Command::Screenshot},
    {"full-screen", Command::FullScreen},
}};

bool Repeats(Command command) {
  return command == Command::VolumeDown || command == Command::VolumeUp;
}

}  // namespace

Command KeyCommand(std::string_view key, bool alt, bool repeat) {
  Command command = Command::None;
  // Return is not in LoopKeys, so without Alt it comes out as None.
  if (key == "Return" && alt) {
    command = Command::FullScreen;
  } else {
    for (const KeyOfCommand& k : LoopKeys)
      if (k.key == key) command = k.command;
  }
  // Repeats are judged after the lookup, by command and not by key: held down, "M" finds Mute but
  // returns None, while "Keypad -" returns VolumeDown each time.
  return repeat && !Repeats(command) ? Command::None : command;
}

Command CommandNamed(std::string_view name) {
  for (const auto& [n, command] : CommandNames)
    if (n == name) return command;
  return Command::None;
}

InputStates PadButtonInput(PadButton button) {
  switch (button) {
    case PadButton::Up: return InputUp;
    case PadButton::Down: return InputDown;
    case PadButton::Left: return InputLeft;
    case PadButton::Right: return InputRight;
    case PadButton::A: return InputButton1;
    case PadButton::B: return InputButton2;
    // No input bits: X, Y, Back and Start end here.
    default: return 0;
  }
}

Command PadButtonCommand(PadButton button) {
  switch (button) {
    case PadButton::Start: return Command::Pause;
    case PadButton::Back: return Command::Back;
    default: return Command::None;
  }
}

}  // namespace pakumo
