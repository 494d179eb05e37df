// What the keys, pad buttons and touch controls do, the same on every
// frontend.
#include "app/controls.h"

#include <gtest/gtest.h>

#include <string>

namespace pakumo {
namespace {

// One row of the table: a key with its Alt and repeat flags, and the command it must give. The
// same key may stand in several rows, as "P" does in P and PHeld.
struct KeyCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold letters and
  // digits, not signs; hence Minus for the "-" key.
  const char* name;
  // Upper and lower case differ: "P" pauses, "p" gives None.
  const char* key;
  // alt can change what a key means: Return with it switches full screen, Return without it gives
  // None.
  bool alt, repeat;
  Command command;
};

class KeyCommands : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCommands, AreTheLoopsOwn) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyCommand(c.key, c.alt, c.repeat), c.command);
}

// Each row runs as a test of its own, such as Table/KeyCommands.AreTheLoopsOwn/Minus, so a failure
// names its row.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCommands,
    ::testing::Values(KeyCase{"Escape", "Escape", false, false, Command::Quit},
                      KeyCase{"P", "P", false, false, Command::Pause},
                      KeyCase{"PauseKey", "Pause", false, false, Command::Pause},
                      KeyCase{"M", "M", false, false, Command::Mute},
                      KeyCase{"Minus", "-", false, false, Command::VolumeDown},
                      KeyCase{"KeypadMinus", "Keypad -", false, false, Command::VolumeDown},
                      KeyCase{"Equals", "=", false, false, Command::VolumeUp},
                      KeyCase{"Plus", "+", false, false, Command::VolumeUp},
                      KeyCase{"KeypadPlus", "Keypad +", false, false, Command::VolumeUp},
                      KeyCase{"F11", "F11", false, false, Command::FullScreen},
                      KeyCase{"AltReturn", "Return", true, false, Command::FullScreen},
                      KeyCase{"F12", "F12", false, false, Command::Screenshot},
                      // Held down, the volume steps on; nothing else repeats.
                      KeyCase{"MinusHeld", "-", false, true, Command::VolumeDown},
                      KeyCase{"PlusHeld", "+", false, true, Command::VolumeUp},
                      KeyCase{"PHeld", "P", false, true, Command::None},
                      KeyCase{"MHeld", "M", false, true, Command::None},
                      KeyCase{"F11Held", "F11", false, true, Command::None},
                      KeyCase{"EscapeHeld", "Escape", false, true, Command::None},
                      // The game's keys and others are none of the loop's.
                      KeyCase{"Return", "Return", false, false, Command::None},
                      KeyCase{"KeypadEnterWithAlt", "Keypad Enter", true, false, Command::None},
                      KeyCase{"Z", "Z", false, false, Command::None},
                      KeyCase{"LowerCaseP", "p", false, false, Command::None},
                      KeyCase{"Empty", "", false, false, Command::None}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Case counts here too: "Pause" with a capital gives None, as the empty name does.
TEST(CommandNamed, NamesEveryCommandAFrontendButtonMayGive) {
  EXPECT_EQ(CommandNamed("pause"), Command::Pause);
  EXPECT_EQ(CommandNamed("quit"), Command::Quit);
  EXPECT_EQ(CommandNamed("mute"), Command::Mute);
  EXPECT_EQ(CommandNamed("volume-down"), Command::VolumeDown);
  EXPECT_EQ(CommandNamed("volume-up"), Command::VolumeUp);
  EXPECT_EQ(CommandNamed("screenshot"), Command::Screenshot);
  EXPECT_EQ(CommandNamed("full-screen"), Command::FullScreen);
  EXPECT_EQ(CommandNamed("Pause"), Command::None);
  EXPECT_EQ(CommandNamed(""), Command::None);
}

// Input and command are checked together because no button gives both: A gives InputButton1 with
// None, Start gives no input with Pause, and X and Y give neither.
TEST(PadButtons, TheDpadWalksAndJumpsAEatsBDashesStartPausesBackQuits) {
  struct Case {
    PadButton button;
    // 0 means the button adds nothing to the game's input.
    InputStates input;
    Command command;
  };
  for (const Case& c :
       {Case{PadButton::Up, InputUp, Command::None},
        Case{PadButton::Down, InputDown, Command::None},
        Case{PadButton::Left, InputLeft, Command::None},
        Case{PadButton::Right, InputRight, Command::None},
        Case{PadButton::A, InputButton1, Command::None},
        Case{PadButton::B, InputButton2, Command::None}, Case{PadButton::X, 0, Command::None},
        Case{PadButton::Y, 0, Command::None}, Case{PadButton::Start, 0, Command::Pause},
        Case{PadButton::Back, 0, Command::Back}}) {
    // All rows run inside one test, so the button's number is added to the failure message to tell
    // which row went wrong.
    SCOPED_TRACE(static_cast<int>(c.button));
    EXPECT_EQ(PadButtonInput(c.button), c.input);
    EXPECT_EQ(PadButtonCommand(c.button), c.command);
  }
}

}  // namespace
}  // namespace pakumo
