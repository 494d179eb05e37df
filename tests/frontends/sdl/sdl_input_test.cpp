// The input as the main loop sees it, with SDL's virtual joysticks for pads
// and pushed key events for the keyboard: which key, button, stick and hat
// gives which state, pads plugged in and out, and taps shorter than a tick.
#include "frontends/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/player_loop.h"
#include "app/settings.h"
#include "engine/input_states.h"
#include "frontends/sdl/sdl_input_keys.h"
#include "support/counting_allocator.h"

namespace pakumo {

// Found by the argument's namespace, so it has to live there.
static void PrintTo(Command command, std::ostream* os) {
  switch (command) {
    case Command::None: *os << "None"; return;
    case Command::Pause: *os << "Pause"; return;
    case Command::Back: *os << "Back"; return;
    default: *os << "Command " << static_cast<int>(command); return;
  }
}

namespace {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  return p.param.name;
}

// The input as the player's loop latches it between ticks: what each event
// pressed, and what the keys and the pad hold when the tick reads.
class LatchedInput : public SdlInput {
 public:
  SdlInputEvent HandleEvent(const SDL_Event& event) {
    const SdlInputEvent done = SdlInput::HandleEvent(event);
    latch_.Press(done.pressed);
    return done;
  }
  InputStates Read() {
    latch_.Hold(InputSource::Keyboard, KeysHeld());
    latch_.Hold(InputSource::Pad, PadHeld());
    return latch_.Read();
  }
  void set_active(bool active) { latch_.set_active(active); }

 private:
  InputLatch latch_;
};

// No window and no sound: the event queue and the joysticks, which the test
// holds open for the virtual devices it moves.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* stick : opened_) SDL_JoystickClose(stick);
    SDL_Quit();
  }

  // Hands the queue's events to the input as the main loop does; the pad
  // commands it answered, in order.
  static std::vector<Command> Pump(LatchedInput& input) {
    std::vector<Command> commands;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      const Command command = input.HandleEvent(event).command;
      if (command != Command::None) commands.push_back(command);
    }
    return commands;
  }

  // A virtual device, already in SDL's list (its "added" event not yet
  // handled); its index, or -1.
  static int AttachController(int axes, int buttons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = "Test Pad";
    return SDL_JoystickAttachVirtualEx(&desc);
  }
  static int AttachPlainJoystick(int axes, int buttons, int hats) {
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  }

  // The device at `index`, opened for the test to move its controls.
  SDL_Joystick* Open(int index) {
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (stick != nullptr) opened_.push_back(stick);
    return stick;
  }

  static int IndexOf(SDL_Joystick* stick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
      if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
    return -1;
  }

  static void Detach(SDL_Joystick* stick) {
    ASSERT_EQ(SDL_JoystickDetachVirtual(IndexOf(stick)), 0);
  }

  static void PushKey(Uint32 type, SDL_Scancode place) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = place;
    event.key.keysym.sym = SDL_GetKeyFromScancode(place);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  std::vector<SDL_Joystick*> opened_;
};

// ---- pads ------------------------------------------------------------------

// One control of a pad moved and let go.
struct Control {
  enum Kind { Button, Axis, Hat } kind;
  int number;
  int value;  // an axis's position or a hat's direction; 1 for a button
};

struct PadCase {
  const char* name;
  Control control;
  InputStates expected;
  Command command;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

void Move(SDL_Joystick* stick, const Control& control, bool on) {
  switch (control.kind) {
    case Control::Button:
      SDL_JoystickSetVirtualButton(stick, control.number, on ? SDL_PRESSED : SDL_RELEASED);
      break;
    case Control::Axis:
      SDL_JoystickSetVirtualAxis(stick, control.number,
                                 static_cast<Sint16>(on ? control.value : 0));
      break;
    case Control::Hat:
      SDL_JoystickSetVirtualHat(stick, control.number,
                                static_cast<Uint8>(on ? control.value : SDL_HAT_CENTERED));
      break;
  }
}

// Each case is checked twice: held across two reads, then let go; and a tap,
// pressed and let go before one read, which gives its state to that read
// only.
class PadControls : public SdlInputTest {
 protected:
  void Check(LatchedInput& input, SDL_Joystick* stick, const PadCase& c) {
    EXPECT_EQ(input.Read(), InputStates{0}) << "at rest";

    Move(stick, c.control, true);
    const std::vector<Command> commands = Pump(input);
    EXPECT_EQ(input.Read(), c.expected) << "held";
    EXPECT_EQ(input.Read(), c.expected) << "still held";
    if (c.command == Command::None)
      EXPECT_TRUE(commands.empty()) << ::testing::PrintToString(commands);
    else
      EXPECT_EQ(commands, std::vector<Command>{c.command});
    Move(stick, c.control, false);
    Pump(input);
    EXPECT_EQ(input.Read(), InputStates{0}) << "let go";

    Move(stick, c.control, true);
    Pump(input);
    Move(stick, c.control, false);
    Pump(input);
    EXPECT_EQ(input.Read(), c.expected) << "tapped between two reads";
    EXPECT_EQ(input.Read(), InputStates{0}) << "the read after the tap";
  }
};

// A pad SDL has a mapping for: SDL maps its virtual game controller itself,
// a:b0 b:b1 x:b2 y:b3 back:b4 guide:b5 start:b6 leftstick:b7 rightstick:b8
// leftshoulder:b9 rightshoulder:b10 dpup:b11 dpdown:b12 dpleft:b13
// dpright:b14, leftx:a0 lefty:a1 rightx:a2 righty:a3 triggers:a4 a5.
class ControllerControls : public PadControls, public ::testing::WithParamInterface<PadCase> {};

TEST_P(ControllerControls, GiveTheirStates) {
  LatchedInput input;
  const int index = AttachController(6, 15);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = Open(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_game_controller()) << "SDL gave its virtual pad no mapping";
  Check(input, stick, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Pad, ControllerControls,
    ::testing::Values(
        PadCase{"A_Eats", {Control::Button, 0, 1}, InputButton1, Command::None},
        PadCase{"B_Dashes", {Control::Button, 1, 1}, InputButton2, Command::None},
        PadCase{"X_RawButton2", {Control::Button, 2, 1}, InputButton(3), Command::None},
        PadCase{"Y_RawButton3", {Control::Button, 3, 1}, InputButton(4), Command::None},
        PadCase{"Back_RawButton4", {Control::Button, 4, 1}, InputButton(5), Command::Back},
        PadCase{"Guide_RawButton5", {Control::Button, 5, 1}, InputButton(6), Command::None},
        PadCase{"Start_RawButton6", {Control::Button, 6, 1}, InputButton(7), Command::Pause},
        PadCase{
            "RightShoulder_RawButton10", {Control::Button, 10, 1}, InputButton(11), Command::None},
        PadCase{"DpadUp", {Control::Button, 11, 1}, InputUp | InputButton(12), Command::None},
        PadCase{"DpadDown", {Control::Button, 12, 1}, InputDown | InputButton(13), Command::None},
        PadCase{"DpadLeft", {Control::Button, 13, 1}, InputLeft | InputButton(14), Command::None},
        PadCase{"DpadRight", {Control::Button, 14, 1}, InputRight | InputButton(15), Command::None},
        PadCase{"StickLeft", {Control::Axis, 0, -32768}, InputLeft, Command::None},
        PadCase{"StickRight", {Control::Axis, 0, 32767}, InputRight, Command::None},
        PadCase{"StickUp", {Control::Axis, 1, -32768}, InputUp, Command::None},
        PadCase{"StickDown", {Control::Axis, 1, 20000}, InputDown, Command::None},
        PadCase{"StickJustPastHalfLeft", {Control::Axis, 0, -16385}, InputLeft, Command::None},
        PadCase{"StickHalfLeftIsDead", {Control::Axis, 0, -16384}, 0, Command::None},
        PadCase{"StickHalfRightIsDead", {Control::Axis, 0, 16383}, 0, Command::None},
        PadCase{"RightStickIsNothing", {Control::Axis, 2, -32768}, 0, Command::None},
        PadCase{"TriggerIsNothing", {Control::Axis, 5, 32767}, 0, Command::None}),
    CaseName<PadCase>);

// A device SDL has no mapping for plays as it always has: axes 0 and 1,
// every button by its number, and its first hat.
class PlainJoystickControls : public PadControls, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PlainJoystickControls, GiveTheirStates) {
  LatchedInput input;
  const int index = AttachPlainJoystick(3, 34, 2);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = Open(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_joystick());
  ASSERT_FALSE(input.has_game_controller()) << "SDL found a mapping for a plain joystick";
  Check(input, stick, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Raw, PlainJoystickControls,
    ::testing::Values(
        PadCase{"Button0_Eats", {Control::Button, 0, 1}, InputButton1, Command::None},
        PadCase{"Button1_Dashes", {Control::Button, 1, 1}, InputButton2, Command::None},
        PadCase{"Button6", {Control::Button, 6, 1}, InputButton(7), Command::None},
        PadCase{"Button31", {Control::Button, 31, 1}, InputButton(32), Command::None},
        PadCase{"Button32_PastTheStates", {Control::Button, 32, 1}, 0, Command::None},
        PadCase{"Axis0Left", {Control::Axis, 0, -32768}, InputLeft, Command::None},
        PadCase{"Axis0Right", {Control::Axis, 0, 32767}, InputRight, Command::None},
        PadCase{"Axis1Up", {Control::Axis, 1, -20000}, InputUp, Command::None},
        PadCase{"Axis1Down", {Control::Axis, 1, 32767}, InputDown, Command::None},
        PadCase{"Axis0HalfIsDead", {Control::Axis, 0, -16384}, 0, Command::None},
        PadCase{"Axis2IsNothing", {Control::Axis, 2, 32767}, 0, Command::None},
        PadCase{"HatUp", {Control::Hat, 0, SDL_HAT_UP}, InputUp, Command::None},
        PadCase{"HatDown", {Control::Hat, 0, SDL_HAT_DOWN}, InputDown, Command::None},
        PadCase{"HatLeft", {Control::Hat, 0, SDL_HAT_LEFT}, InputLeft, Command::None},
        PadCase{"HatRight", {Control::Hat, 0, SDL_HAT_RIGHT}, InputRight, Command::None},
        PadCase{
            "HatRightUp", {Control::Hat, 0, SDL_HAT_RIGHTUP}, InputRight | InputUp, Command::None},
        PadCase{"SecondHatIsNothing", {Control::Hat, 1, SDL_HAT_UP}, 0, Command::None}),
    CaseName<PadCase>);

// A plain joystick given a mapping of its own, as SDL's mapping database
// (or SDL_GAMECONTROLLERCONFIG) gives one: A and B sit on raw buttons 2 and
// 3, the d-pad is the hat, and the stick's axes are swapped.
std::string MappingFor(int index) {
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  // Mappings name a device without the checksum of its name (bytes 2 and 3
  // of the GUID), as SDL's database does; SDL doesn't match them otherwise.
  std::string name(guid);
  name.replace(4, 4, "0000");
  return name +
         ",Mapped Pad,a:b2,b:b3,back:b4,start:b5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,"
         "dpleft:h0.8,leftx:a1,lefty:a0,";
}

class MappedControls : public PadControls, public ::testing::WithParamInterface<PadCase> {};

TEST_P(MappedControls, FollowTheMapping) {
  LatchedInput input;
  const int index = AttachPlainJoystick(2, 6, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_GE(SDL_GameControllerAddMapping(MappingFor(index).c_str()), 0) << SDL_GetError();
  SDL_Joystick* stick = Open(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_game_controller());
  Check(input, stick, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Database, MappedControls,
    ::testing::Values(
        PadCase{"RawButton0_KeepsItsNumber", {Control::Button, 0, 1}, InputButton1, Command::None},
        PadCase{"RawButton1_KeepsItsNumber", {Control::Button, 1, 1}, InputButton2, Command::None},
        PadCase{"A_OnRawButton2_OnlyEats", {Control::Button, 2, 1}, InputButton1, Command::None},
        PadCase{"B_OnRawButton3_OnlyDashes", {Control::Button, 3, 1}, InputButton2, Command::None},
        PadCase{"Back_OnRawButton4", {Control::Button, 4, 1}, InputButton(5), Command::Back},
        PadCase{"Start_OnRawButton5", {Control::Button, 5, 1}, InputButton(6), Command::Pause},
        PadCase{"DpadUpOnTheHat", {Control::Hat, 0, SDL_HAT_UP}, InputUp, Command::None},
        PadCase{"DpadLeftOnTheHat", {Control::Hat, 0, SDL_HAT_LEFT}, InputLeft, Command::None},
        PadCase{"StickXOnAxis1", {Control::Axis, 1, 32767}, InputRight, Command::None},
        PadCase{"StickYOnAxis0", {Control::Axis, 0, -32768}, InputUp, Command::None}),
    CaseName<PadCase>);

// SDL reads the mappings of SDL_GAMECONTROLLERCONFIG itself as the input
// starts its joysticks.
TEST_F(SdlInputTest, AMappingFromTheEnvironmentIsUsed) {
  // The device's name for the mapping, from a first start.
  const int first = AttachPlainJoystick(2, 6, 1);
  ASSERT_GE(first, 0) << SDL_GetError();
  const std::string mapping = MappingFor(first);
  SDL_Quit();
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();

  ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1), 0);
  LatchedInput input;
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  const int index = AttachPlainJoystick(2, 6, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_game_controller());
  // The input's own, closed with it.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);  // A
  Pump(input);
  EXPECT_EQ(input.Read(), InputButton1);
}

TEST_F(SdlInputTest, TheFirstPadPlaysAndAnotherTakesOverWhenItIsPulledOut) {
  // A pad plugged in before the game starts is taken at once.
  SDL_Joystick* first = Open(AttachController(2, 15));
  ASSERT_NE(first, nullptr) << SDL_GetError();
  LatchedInput input;
  EXPECT_TRUE(input.has_game_controller());

  // A second one plugged in waits.
  SDL_Joystick* second = Open(AttachPlainJoystick(2, 4, 1));
  ASSERT_NE(second, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualButton(second, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(second, 0, SDL_HAT_LEFT);
  SDL_JoystickSetVirtualButton(first, 1, SDL_PRESSED);
  Pump(input);
  EXPECT_TRUE(input.has_game_controller());
  EXPECT_EQ(input.Read(), InputButton2);

  // The first pulled out: the second plays, with what it holds.
  Detach(first);
  Pump(input);
  EXPECT_TRUE(input.has_joystick());
  EXPECT_FALSE(input.has_game_controller());
  EXPECT_EQ(input.Read(), InputButton1 | InputLeft);

  // None left, then one plugged in mid-game.
  Detach(second);
  Pump(input);
  EXPECT_FALSE(input.has_joystick());
  EXPECT_EQ(input.Read(), InputStates{0});
  SDL_Joystick* third = Open(AttachController(2, 15));
  ASSERT_NE(third, nullptr) << SDL_GetError();
  Pump(input);
  EXPECT_TRUE(input.has_game_controller());
  SDL_JoystickSetVirtualAxis(third, 0, 32767);
  Pump(input);
  EXPECT_EQ(input.Read(), InputRight);
}

TEST_F(SdlInputTest, InactiveEverythingReadsOffAndPressesUntilThenAreForgotten) {
  LatchedInput input;
  SDL_Joystick* pad = Open(AttachController(2, 15));
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump(input);

  // A tap, then the game pauses (or the focus goes) before a tick reads it.
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  Pump(input);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
  PushKey(SDL_KEYUP, SDL_SCANCODE_X);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);  // held through the pause
  Pump(input);
  input.set_active(false);
  EXPECT_EQ(input.Read(), InputStates{0});

  // Pressed while paused: still nothing, but Start comes through to end the
  // pause.
  SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 6, SDL_PRESSED);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  EXPECT_EQ(Pump(input), std::vector<Command>{Command::Pause});
  EXPECT_EQ(input.Read(), InputStates{0});

  // Going on: what is held reads again, no earlier press comes back.
  input.set_active(true);
  EXPECT_EQ(input.Read(), InputButton2 | InputButton(7) | InputLeft | InputRight);
}

// What the main loop does between two ticks and at a tick: no allocation,
// whatever the pad and the keyboard do.
TEST_F(SdlInputTest, EventsAndReadsAllocateNothing) {
  LatchedInput input;
  SDL_Joystick* pad = Open(AttachController(2, 15));
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_game_controller());

  InputStates seen = 0;
  int commands = 0;
  testing::allocations.Start();
  for (int tick = 0; tick < 20; ++tick) {
    const bool on = tick % 2 == 0;
    SDL_JoystickSetVirtualButton(pad, 0, on ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickSetVirtualButton(pad, 6, on ? SDL_PRESSED : SDL_RELEASED);  // Start
    SDL_JoystickSetVirtualButton(pad, 13, on ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(pad, 0, static_cast<Sint16>(on ? 32767 : 0));
    PushKey(on ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_X);
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      if (input.HandleEvent(event).command != Command::None) ++commands;
    seen |= input.Read();
  }
  testing::allocations.Stop();
  EXPECT_EQ(testing::allocations.count, 0)
      << "first of " << testing::allocations.first_sizes[0] << " bytes";
  EXPECT_EQ(seen, InputButton1 | InputButton2 | InputButton(7) | InputButton(14) | InputLeft |
                      InputRight);
  EXPECT_EQ(commands, 10);
}

// ---- keys ------------------------------------------------------------------

struct KeyCase {
  const char* name;
  SDL_Scancode place;
  InputStates expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The keys the game has always had, and the main loop's own keys, which give
// no state.
const KeyCase TodaysKeys[] = {
    {"Up", SDL_SCANCODE_UP, InputUp},
    {"Keypad8", SDL_SCANCODE_KP_8, InputUp},
    {"Down", SDL_SCANCODE_DOWN, InputDown},
    {"Keypad2", SDL_SCANCODE_KP_2, InputDown},
    {"Left", SDL_SCANCODE_LEFT, InputLeft},
    {"Keypad4", SDL_SCANCODE_KP_4, InputLeft},
    {"Right", SDL_SCANCODE_RIGHT, InputRight},
    {"Keypad6", SDL_SCANCODE_KP_6, InputRight},
    {"Z", SDL_SCANCODE_Z, InputButton1},
    {"Keypad1", SDL_SCANCODE_KP_1, InputButton1},
    {"X", SDL_SCANCODE_X, InputButton2},
    {"Return", SDL_SCANCODE_RETURN, InputButton(3)},
    {"Space", SDL_SCANCODE_SPACE, InputButton(4)},
    {"F2", SDL_SCANCODE_F2, InputButton(9)},
    {"A", SDL_SCANCODE_A, 0},
    {"Escape", SDL_SCANCODE_ESCAPE, 0},
    {"F11", SDL_SCANCODE_F11, 0},
    {"F12", SDL_SCANCODE_F12, 0},
    {"P", SDL_SCANCODE_P, 0},
    {"Pause", SDL_SCANCODE_PAUSE, 0},
    {"M", SDL_SCANCODE_M, 0},
    {"Minus", SDL_SCANCODE_MINUS, 0},
    {"Equals", SDL_SCANCODE_EQUALS, 0},
};

class Keys : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void Check(LatchedInput& input) {
    const KeyCase& c = GetParam();
    PushKey(SDL_KEYDOWN, c.place);
    Pump(input);
    EXPECT_EQ(input.Read(), c.expected) << "held";
    EXPECT_EQ(input.Read(), c.expected) << "still held";
    PushKey(SDL_KEYUP, c.place);
    Pump(input);
    EXPECT_EQ(input.Read(), InputStates{0}) << "let go";

    PushKey(SDL_KEYDOWN, c.place);
    PushKey(SDL_KEYUP, c.place);
    Pump(input);
    EXPECT_EQ(input.Read(), c.expected) << "tapped between two reads";
    EXPECT_EQ(input.Read(), InputStates{0}) << "the read after the tap";
  }
};

TEST_P(Keys, GiveTodaysStatesBeforeAnySettings) {
  LatchedInput input;
  Check(input);
}

TEST_P(Keys, GiveTodaysStatesWithTheDefaultSettings) {
  LatchedInput input;
  input.UseKeys(DefaultKeyNames(), "pakumo.conf");
  Check(input);
}

INSTANTIATE_TEST_SUITE_P(Default, Keys, ::testing::ValuesIn(TodaysKeys), CaseName<KeyCase>);

TEST_F(SdlInputTest, AStateStaysOnWhileAnyOfItsKeysIsHeld) {
  LatchedInput input;
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_1);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  Pump(input);
  EXPECT_EQ(input.Read(), InputButton1 | InputLeft | InputRight);
  PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
  PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
  Pump(input);
  EXPECT_EQ(input.Read(), InputButton1 | InputRight);
  PushKey(SDL_KEYUP, SDL_SCANCODE_KP_1);
  Pump(input);
  EXPECT_EQ(input.Read(), InputRight);
}

// ---- keys from the settings ------------------------------------------------

struct RebindCase {
  const char* name;
  std::vector<std::pair<int, KeyName>> lines;  // input bit, key name and line
  std::vector<std::string> warnings;
  std::vector<std::pair<SDL_Scancode, InputStates>> keys;  // each key alone
};

void PrintTo(const RebindCase& c, std::ostream* os) { *os << c.name; }

constexpr int Eat = 4;
constexpr int Dash = 5;

class Rebinding : public SdlInputTest, public ::testing::WithParamInterface<RebindCase> {
 protected:
  static KeyNames Names(const RebindCase& c) {
    KeyNames names = DefaultKeyNames();
    // As the settings file reads: an input on a key line keeps only the
    // keys its lines give.
    for (const auto& [bit, name] : c.lines) names[static_cast<std::size_t>(bit)].clear();
    for (const auto& [bit, name] : c.lines) names[static_cast<std::size_t>(bit)].push_back(name);
    return names;
  }
};

TEST_P(Rebinding, BindsTheKnownNamesAndTellsTheUnknownOnes) {
  const RebindCase& c = GetParam();
  EXPECT_EQ(BindKeys(Names(c), "/home/p/.config/pakumo/pakumo.conf").warnings, c.warnings);

  LatchedInput input;
  EXPECT_EQ(input.UseKeys(Names(c), "/home/p/.config/pakumo/pakumo.conf"), c.warnings);

  for (const auto& [place, expected] : c.keys) {
    PushKey(SDL_KEYDOWN, place);
    Pump(input);
    EXPECT_EQ(input.Read(), expected) << SDL_GetScancodeName(place);
    PushKey(SDL_KEYUP, place);
    Pump(input);
    EXPECT_EQ(input.Read(), InputStates{0}) << SDL_GetScancodeName(place);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Rebinding,
    ::testing::Values(
        RebindCase{"EatOnA",
                   {{Eat, {"A", 3}}},
                   {},
                   {{SDL_SCANCODE_A, InputButton1},
                    {SDL_SCANCODE_Z, 0},
                    {SDL_SCANCODE_KP_1, 0},
                    {SDL_SCANCODE_X, InputButton2}}},
        RebindCase{"NamesAsSdlWritesThemOrInLowerCase",
                   {{Eat, {"a", 3}}, {Eat, {"keypad 5", 4}}, {Dash, {"Left Shift", 5}}},
                   {},
                   {{SDL_SCANCODE_A, InputButton1},
                    {SDL_SCANCODE_KP_5, InputButton1},
                    {SDL_SCANCODE_LSHIFT, InputButton2},
                    {SDL_SCANCODE_X, 0}}},
        RebindCase{"UnknownNameKeepsTheDefaults",
                   {{Eat, {"Nope", 7}}},
                   {R"(pakumo: /home/p/.config/pakumo/pakumo.conf:7: unknown key name "Nope")"},
                   {{SDL_SCANCODE_Z, InputButton1}, {SDL_SCANCODE_KP_1, InputButton1}}},
        RebindCase{"UnknownNameBesideAKnownOne",
                   {{Eat, {"Nope", 4}}, {Eat, {"S", 5}}},
                   {R"(pakumo: /home/p/.config/pakumo/pakumo.conf:4: unknown key name "Nope")"},
                   {{SDL_SCANCODE_S, InputButton1}, {SDL_SCANCODE_Z, 0}}},
        RebindCase{
            "UnreadableNamesAreQuotedPrintably",
            {{Dash, {"Bad \"Key\"\x01\\", 2}},
             {Dash, {std::string("Z\0X", 3), 3}},
             {Dash, {"", 4}},
             {Dash, {std::string(50, 'Q'), 5}}},
            {R"(pakumo: /home/p/.config/pakumo/pakumo.conf:2: unknown key name "Bad \x22Key\x22\x01\x5c")",
             R"(pakumo: /home/p/.config/pakumo/pakumo.conf:3: unknown key name "Z\x00X")",
             R"(pakumo: /home/p/.config/pakumo/pakumo.conf:4: unknown key name "")",
             R"(pakumo: /home/p/.config/pakumo/pakumo.conf:5: unknown key name ")" +
                 std::string(40, 'Q') + R"(...")"},
            {{SDL_SCANCODE_X, InputButton2}, {SDL_SCANCODE_Z, InputButton1}}},
        RebindCase{"OneKeyForTwoInputs",
                   {{Eat, {"Space", 2}}, {Dash, {"Space", 3}}},
                   {},
                   {{SDL_SCANCODE_SPACE, InputButton1 | InputButton2 | InputButton(4)},
                    {SDL_SCANCODE_Z, 0},
                    {SDL_SCANCODE_X, 0}}},
        RebindCase{"TheLastButton",
                   {{35, {"B", 9}}},
                   {},
                   {{SDL_SCANCODE_B, InputButton(32)}, {SDL_SCANCODE_F2, InputButton(9)}}},
        RebindCase{"TheLoopsOwnKeysStillGiveNoState",
                   {{Eat, {"Z", 1}}},
                   {},
                   {{SDL_SCANCODE_ESCAPE, 0}, {SDL_SCANCODE_P, 0}, {SDL_SCANCODE_M, 0}}}),
    CaseName<RebindCase>);

TEST_F(SdlInputTest, AKeyHeldWhileTheKeysChangeReadsAsItsNewBinding) {
  LatchedInput input;
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  Pump(input);
  EXPECT_EQ(input.Read(), InputButton1);
  KeyNames names = DefaultKeyNames();
  names[Eat] = {{"A", 1}};
  input.UseKeys(names, "pakumo.conf");
  EXPECT_EQ(input.Read(), InputStates{0});
  PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  Pump(input);
  EXPECT_EQ(input.Read(), InputButton1);
}

// ---- joystick ------------------------------------------------------------

class SdlJoystick : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // Hands the queue's joystick events to the input, as the main loop does.
  static void Pump(LatchedInput& input) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) input.HandleEvent(event);
  }
};

TEST_F(SdlJoystick, PluggedInStickFeedsStatesAndUnpluggingLeavesTheRest) {
  LatchedInput input;
  EXPECT_FALSE(input.has_joystick());
  EXPECT_EQ(input.Read(), InputStates{0});

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 33, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_joystick());
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualAxis(stick, 0, -30000);
  SDL_JoystickSetVirtualAxis(stick, 1, 10000);  // inside the dead zone
  SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick, 32, SDL_PRESSED);  // past the 32 states
  Pump(input);
  EXPECT_EQ(input.Read(), InputLeft | InputButton1);

  input.set_active(false);  // window in the background
  EXPECT_EQ(input.Read(), InputStates{0});
  input.set_active(true);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  Pump(input);
  EXPECT_FALSE(input.has_joystick());
  EXPECT_EQ(input.Read(), InputStates{0});
}

}  // namespace
}  // namespace pakumo
