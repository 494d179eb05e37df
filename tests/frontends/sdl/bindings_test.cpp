// The key and joystick bindings: which keys and stick movements give which
// input states, without any device attached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/input_states.h"
#include "frontends/sdl/sdl_input.h"
#include "game/core/input_bindings.h"

namespace pakumo {
namespace {

// The states while exactly these virtual keys are held.
InputStates Held(const std::vector<int>& held) {
  return KeyboardStates(
      [&](int vk) { return std::find(held.begin(), held.end(), vk) != held.end(); });
}

struct KeyCase {
  std::vector<int> held;
  InputStates expected;
};

TEST(KeyBindings, KeysGiveTheirStatesAndSeveralKeysShareOne) {
  const std::vector<KeyCase> cases = {
      {{}, 0},
      {{90}, InputButton1},      // Z
      {{97}, InputButton1},      // keypad 1
      {{90, 97}, InputButton1},  // both: still the one state
      {{38}, InputUp},
      {{104}, InputUp},
      {{40}, InputDown},
      {{98}, InputDown},
      {{37}, InputLeft},
      {{100}, InputLeft},
      {{39}, InputRight},
      {{102}, InputRight},
      {{88}, InputButton2},  // X: dash
      {{13}, InputButton(3)},
      {{32}, InputButton(4)},
      {{113}, InputButton(9)},
      {{27}, 0},  // Esc closes the window, it is no state
      {{65}, 0},  // A is not bound
      {{37, 39, 90, 88}, InputLeft | InputRight | InputButton1 | InputButton2},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Held(c.held), c.expected) << "keys held: " << ::testing::PrintToString(c.held);
}

TEST(KeyBindings, ReleasingOneOfTwoKeysOfAStateLeavesItOn) {
  EXPECT_EQ(Held({90, 97}), InputButton1);
  EXPECT_EQ(Held({97}), InputButton1);  // Z let go, keypad 1 still down
  EXPECT_EQ(Held({}), InputStates{0});
}

TEST(KeyBindings, EveryBoundKeyHasItsOwnKeyOnTheKeyboard) {
  struct Expected {
    int vk;
    SDL_Scancode code;
  };
  const Expected expected[] = {
      {38, SDL_SCANCODE_UP},     {40, SDL_SCANCODE_DOWN},  {37, SDL_SCANCODE_LEFT},
      {39, SDL_SCANCODE_RIGHT},  {104, SDL_SCANCODE_KP_8}, {98, SDL_SCANCODE_KP_2},
      {100, SDL_SCANCODE_KP_4},  {102, SDL_SCANCODE_KP_6}, {97, SDL_SCANCODE_KP_1},
      {13, SDL_SCANCODE_RETURN}, {32, SDL_SCANCODE_SPACE}, {113, SDL_SCANCODE_F2},
      {90, SDL_SCANCODE_Z},      {88, SDL_SCANCODE_X},
  };
  // Without a video subsystem SDL knows no layout: the letters fall back to
  // their US places.
  for (const Expected& e : expected)
    EXPECT_EQ(ScancodeOfVirtualKey(e.vk), e.code) << "virtual key " << e.vk;

  std::set<int> codes;
  for (const KeyBinding& binding : KeyBindings) {
    const SDL_Scancode code = ScancodeOfVirtualKey(binding.virtual_key);
    EXPECT_NE(code, SDL_SCANCODE_UNKNOWN) << "virtual key " << binding.virtual_key;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), KeyBindings.size());
  EXPECT_EQ(ScancodeOfVirtualKey(27), SDL_SCANCODE_UNKNOWN);
}

// ---- joystick ------------------------------------------------------------

TEST(JoystickAxis, HalfTheTravelEitherWayIsDead) {
  struct Case {
    int raw, raw_min, raw_max, expected;
  };
  const Case cases[] = {
      // the stick's own range
      {0, -1000, 1000, 0},
      {500, -1000, 1000, 0},
      {501, -1000, 1000, 501},
      {-500, -1000, 1000, 0},
      {-501, -1000, 1000, -501},
      {1000, -1000, 1000, 1000},
      {-1000, -1000, 1000, -1000},
      // SDL's uneven range: -32768 .. 32767
      {16383, -32768, 32767, 0},
      {16384, -32768, 32767, 500},
      {-16384, -32768, 32767, 0},
      {-16385, -32768, 32767, -500},
      {32767, -32768, 32767, 1000},
      {-32768, -32768, 32767, -1000},
      // a stick that only goes one way reads 0 the other way
      {-5, 0, 255, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AxisValue(c.raw, c.raw_min, c.raw_max), c.expected)
        << c.raw << " in " << c.raw_min << ".." << c.raw_max;
}

TEST(JoystickAxis, DirectionsFollowTheSignOfEachAxis) {
  struct Case {
    int x, y;
    InputStates expected;
  };
  const Case cases[] = {
      {0, 0, 0},
      {-32768, 0, InputLeft},
      {32767, 0, InputRight},
      {0, -32768, InputUp},
      {0, 32767, InputDown},
      {-32768, -32768, InputLeft | InputUp},
      {32767, 32767, InputRight | InputDown},
      {12000, -12000, 0},  // a wobble inside the dead zone
      {-20000, 12000, InputLeft},
  };
  for (const Case& c : cases) {
    const InputStates got =
        AxisStates(AxisValue(c.x, SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX),
                   AxisValue(c.y, SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX));
    EXPECT_EQ(got, c.expected) << "x " << c.x << " y " << c.y;
  }
}

TEST(JoystickButtons, ButtonNGivesTheStateNPlacesAfterTheEatButton) {
  EXPECT_EQ(ButtonState(0), InputButton1);
  EXPECT_EQ(ButtonState(1), InputButton2);
  EXPECT_EQ(ButtonState(31), InputButton(32));
  EXPECT_EQ(ButtonState(31), InputStates{1} << (InputStateCount - 1));
  EXPECT_EQ(ButtonState(32), InputStates{0});
  EXPECT_EQ(ButtonState(-1), InputStates{0});
}

}  // namespace
}  // namespace pakumo
