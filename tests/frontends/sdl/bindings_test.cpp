// The default keys and the joystick's axes and buttons as the bindings give
// them, without any device attached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/input_bindings.h"
#include "engine/input_states.h"
#include "frontends/sdl/sdl_input_keys.h"

namespace pakumo {
namespace {

// ---- default keys ----------------------------------------------------------

TEST(DefaultKeys, EveryNameIsAKeySdlKnowsAtAPlaceOfItsOwn) {
  // One row of the table below: a key's name, the input it gives and the scancode SDL must find
  // for that name.
  struct Expected {
    std::string_view name;
    InputStates state;
    SDL_Scancode place;
  };
  // The keys the game has always had, in the order of the table.
  const Expected expected[] = {
      {"Up", InputUp, SDL_SCANCODE_UP},
      {"Keypad 8", InputUp, SDL_SCANCODE_KP_8},
      {"Down", InputDown, SDL_SCANCODE_DOWN},
      {"Keypad 2", InputDown, SDL_SCANCODE_KP_2},
      {"Left", InputLeft, SDL_SCANCODE_LEFT},
      {"Keypad 4", InputLeft, SDL_SCANCODE_KP_4},
      {"Right", InputRight, SDL_SCANCODE_RIGHT},
      {"Keypad 6", InputRight, SDL_SCANCODE_KP_6},
      {"Z", InputButton1, SDL_SCANCODE_Z},
      {"Keypad 1", InputButton1, SDL_SCANCODE_KP_1},
      {"X", InputButton2, SDL_SCANCODE_X},
      {"Return", InputButton(3), SDL_SCANCODE_RETURN},
      {"Space", InputButton(4), SDL_SCANCODE_SPACE},
      {"F2", InputButton(9), SDL_SCANCODE_F2},
  };
  // An assertion that ends the test, because the loop indexes both tables with the same i and a
  // longer DefaultKeys would read past the end of the expected rows.
  ASSERT_EQ(DefaultKeys.size(), std::size(expected));
  std::set<SDL_Scancode> places;
  for (std::size_t i = 0; i < DefaultKeys.size(); ++i) {
    const DefaultKey& key = DefaultKeys[i];
    EXPECT_EQ(key.name, expected[i].name);
    EXPECT_EQ(key.state, expected[i].state) << key.name;
    // SDL's lookups take a null-terminated string, which c_str() on this copy provides.
    const std::string name(key.name);
    // SDL looks up key codes and scancodes separately, so a name has to be known to both.
    EXPECT_NE(SDL_GetKeyFromName(name.c_str()), SDLK_UNKNOWN) << key.name;
    EXPECT_EQ(SDL_GetScancodeFromName(name.c_str()), expected[i].place) << key.name;
    places.insert(SDL_GetScancodeFromName(name.c_str()));
  }
  // The set drops repeats: two names at one scancode would leave 13 places for the 14 keys.
  EXPECT_EQ(places.size(), DefaultKeys.size()) << "two default keys share a place";
}

TEST(DefaultKeys, BoundWithoutALayoutTheyKeepTheirUsPlaces) {
  // Without a video subsystem SDL knows no layout: every key, letters too,
  // sits where its name puts it on a US keyboard.
  std::set<SDL_Scancode> places;
  InputStates states = 0;
  for (const BoundKey& key : DefaultBoundKeys()) {
    const SDL_Scancode place = PlaceOfKey(key);
    EXPECT_NE(place, SDL_SCANCODE_UNKNOWN) << SDL_GetKeyName(key.key);
    places.insert(place);
    states |= key.state;
  }
  // A key missing from the bound list, or two keys landing on one place, makes this count fall
  // short.
  EXPECT_EQ(places.size(), DefaultKeys.size());
  // Fourteen keys give only nine inputs, since the directions and button 1 have two keys each.
  // Equality catches a missing input as well as an extra one, but not two keys that have swapped
  // theirs.
  EXPECT_EQ(states, InputUp | InputDown | InputLeft | InputRight | InputButton1 | InputButton2 |
                        InputButton(3) | InputButton(4) | InputButton(9));
  // The main loop's own keys are none of them.
  for (const SDL_Scancode own :
       {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_P, SDL_SCANCODE_PAUSE,
        SDL_SCANCODE_M, SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS})
    EXPECT_EQ(places.count(own), 0u) << SDL_GetScancodeName(own);
}

TEST(DefaultKeys, EveryBoundInputHasASettingsName) {
  for (const DefaultKey& key : DefaultKeys) {
    // Turns the state into its bit number by shifting a one until it matches. This ends only if
    // each key's state is exactly one bit, so a default key must not combine inputs.
    int bit = 0;
    while ((InputStates{1} << bit) != key.state) ++bit;
    EXPECT_FALSE(InputName(bit).empty()) << key.name;
  }
  EXPECT_EQ(InputName(4), "eat");
  EXPECT_EQ(InputName(5), "dash");
  // Button n sits at bit n + 3, so button 32 is bit 35, the last with a name. The numbers just
  // outside, 36 and -1, give an empty name.
  EXPECT_EQ(InputName(35), "button32");
  EXPECT_EQ(InputName(36), "");
  EXPECT_EQ(InputName(-1), "");
}

// ---- joystick ------------------------------------------------------------

TEST(JoystickAxis, HalfTheTravelEitherWayIsDead) {
  struct Case {
    int raw, raw_min, raw_max, expected;
  };
  // The dead zone is judged on the raw value, before scaling to thousandths. Half of 32767 is
  // 16383.5, so 16383 is dead while 16384 counts and scales to 500, although a raw 500 out of 1000
  // is dead. Each side is scaled by its own limit: -16385 of -32768 gives -500.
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
    // Raw positions pass through both steps, as a stick at -20000, 12000 shows: x is beyond half
    // its travel and gives left, y is not and adds nothing.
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
  // The last joystick button must land on the highest input bit, so changing InputStateCount alone
  // breaks this.
  EXPECT_EQ(ButtonState(31), InputStates{1} << (InputStateCount - 1));
  // Button numbers outside 0 to 31 give no input at all, rather than a shift beyond the last
  // state.
  EXPECT_EQ(ButtonState(32), InputStates{0});
  EXPECT_EQ(ButtonState(-1), InputStates{0});
}

}  // namespace
}  // namespace pakumo
