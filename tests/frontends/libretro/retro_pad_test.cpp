// The RetroPad and the keyboard as the game's controls: which input each
// button, stick position and key gives, and the names the frontend's
// remapping menu shows.
#include "frontends/libretro/retro_pad.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontends/libretro/key_names.h"
#include "frontends/libretro/libretro_api.h"

namespace pakumo {
namespace {

// What the fake frontend's pad holds.
std::array<std::int16_t, 16> buttons{};
std::int16_t stick_x = 0;
std::int16_t stick_y = 0;

std::int16_t State(unsigned port, unsigned device, unsigned index, unsigned id) {
  if (port != 0) return 0;
  if (device == retro::DeviceJoypad) return id < buttons.size() ? buttons[id] : 0;
  if (device == retro::DeviceAnalog && index == retro::AnalogLeftStick)
    return id == retro::AnalogX ? stick_x : stick_y;
  return 0;
}

struct Held {
  const char* name;
  int button;  // -1: none
  std::int16_t x, y;
  InputStates input;
  bool start, select;
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.name; }

class PadTest : public ::testing::TestWithParam<Held> {};

TEST_P(PadTest, GivesTheGamesInput) {
  const Held& h = GetParam();
  buttons = {};
  if (h.button >= 0) buttons[static_cast<std::size_t>(h.button)] = 1;
  stick_x = h.x;
  stick_y = h.y;
  const PadReading pad = ReadPad(&State);
  EXPECT_EQ(pad.held, h.input);
  EXPECT_EQ(pad.start, h.start);
  EXPECT_EQ(pad.select, h.select);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PadTest,
    ::testing::Values(
        // The bottom face button eats, the right one dashes; the others do nothing.
        Held{"BottomEats", retro::JoypadB, 0, 0, InputButton1, false, false},
        Held{"RightDashes", retro::JoypadA, 0, 0, InputButton2, false, false},
        Held{"LeftFaceNothing", retro::JoypadY, 0, 0, 0, false, false},
        Held{"TopFaceNothing", retro::JoypadX, 0, 0, 0, false, false},
        Held{"ShoulderNothing", 10, 0, 0, 0, false, false},
        Held{"UpJumps", retro::JoypadUp, 0, 0, InputUp, false, false},
        Held{"Down", retro::JoypadDown, 0, 0, InputDown, false, false},
        Held{"Left", retro::JoypadLeft, 0, 0, InputLeft, false, false},
        Held{"Right", retro::JoypadRight, 0, 0, InputRight, false, false},
        Held{"Start", retro::JoypadStart, 0, 0, 0, true, false},
        Held{"Select", retro::JoypadSelect, 0, 0, 0, false, true},
        // The stick: up to half its travel reads as the centre, as the window's.
        Held{"StickHalfRight", -1, 16383, 0, 0, false, false},
        Held{"StickPastHalfRight", -1, 16384, 0, InputRight, false, false},
        Held{"StickFullLeft", -1, -32768, 0, InputLeft, false, false},
        Held{"StickHalfLeft", -1, -16384, 0, 0, false, false},
        Held{"StickUpJumps", -1, 0, -20000, InputUp, false, false},
        Held{"StickDownRight", -1, 30000, 30000, InputDown | InputRight, false, false}),
    [](const ::testing::TestParamInfo<Held>& p) { return std::string(p.param.name); });

// The remapping menu names each button the game uses, and no other.
TEST(PadTest, DescribesEachButtonTheGameUses) {
  std::vector<std::string> named;
  for (const retro::InputDescriptor& d : PadDescriptors()) {
    if (d.description == nullptr) break;
    named.push_back(std::to_string(d.device) + " " + std::to_string(d.id) + " " + d.description);
  }
  EXPECT_EQ(named,
            (std::vector<std::string>{"1 4 Jump", "1 6 Walk left", "1 7 Walk right",
                                      "1 0 Eat (open the mouth)", "1 8 Dash", "1 3 Pause",
                                      "1 2 Quit (while paused)", "5 0 Walk", "5 1 Jump (up)"}));
}

struct Key {
  unsigned code;
  const char* name;
  InputStates input;
};

// The keys by the settings' names, and the window's default bindings.
TEST(KeyNames, NameKeysAsTheSettingsDoAndBindTheWindowsDefaults) {
  const std::vector<Key> keys{
      {'z', "Z", InputButton1},
      {'x', "X", InputButton2},
      {'a', "A", 0},
      {'5', "5", 0},
      {retro::KeyUp, "Up", InputUp},
      {retro::KeyLeft, "Left", InputLeft},
      {retro::KeyRight, "Right", InputRight},
      {retro::KeyDown, "Down", InputDown},
      {retro::KeyKeypad0 + 8, "Keypad 8", InputUp},
      {retro::KeyKeypad0 + 1, "Keypad 1", InputButton1},
      {retro::KeyKeypad0 + 4, "Keypad 4", InputLeft},
      {retro::KeyReturn, "Return", InputButton(3)},
      {retro::KeySpace, "Space", InputButton(4)},
      {retro::KeyF1 + 1, "F2", InputButton(9)},
      {retro::KeyF1 + 11, "F12", 0},
      {retro::KeyEscape, "Escape", 0},
      {retro::KeyKeypadMinus, "Keypad -", 0},
      {retro::KeyLeftShift, "Left Shift", 0},
      {0, "", 0},
      {999, "", 0},
  };
  for (const Key& k : keys) {
    EXPECT_EQ(RetroKeyName(k.code), k.name) << k.code;
    EXPECT_EQ(DefaultKeyInputs(k.code), k.input) << k.code;
  }
}

}  // namespace
}  // namespace pakumo
