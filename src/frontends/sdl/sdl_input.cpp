/*
 * Turns SDL events and device state into input bits along two paths: HandleEvent tells what one
 * event pressed, while KeysHeld and PadHeld tell what is down at the moment of the call. Keys go
 * through a table indexed by scancode, which PlaceKeys rebuilds whenever the bindings or the
 * keyboard layout change. One pad is open at a time, either as a game controller or as a plain
 * joystick, and controller_ decides which kind of events and readings count. HandleEvent must see
 * key releases as well as presses, since KeysHeld relies on the flags it keeps.
 */
#include "frontends/sdl/sdl_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/controls.h"
#include "app/input_bindings.h"

namespace pakumo {
namespace {

int Axis(Sint16 raw) { return AxisValue(raw, SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX); }

// The directions a hat points to.
InputStates HatStates(Uint8 hat) {
  // The hat value is a bit mask, so a diagonal gives two inputs: SDL_HAT_RIGHTUP is 3, up (1) plus
  // right (2). A centred hat is 0 and gives none.
  InputStates states = 0;
  if ((hat & SDL_HAT_UP) != 0) states |= InputUp;
  if ((hat & SDL_HAT_DOWN) != 0) states |= InputDown;
  if ((hat & SDL_HAT_LEFT) != 0) states |= InputLeft;
  if ((hat & SDL_HAT_RIGHT) != 0) states |= InputRight;
  return states;
}

// A game controller's button by its place on a standard pad.
std::optional<PadButton> StandardButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

// What a game controller's button gives besides its raw button.
InputStates ControllerButtonStates(int button) {
  const std::optional<PadButton> standard = StandardButton(button);
  return standard ? PadButtonInput(*standard) : 0;
}

// The raw button the mapping gives a controller's button; -1 when it is an
// axis, a hat or nothing.
int RawButtonOf(SDL_GameController* controller, SDL_GameControllerButton button) {
  const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, button);
  // The bind's value is a union, so its button member is read only when the type says button. Raw
  // buttons count from 0, so -1 matches none of them.
  return bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : -1;
}

}  // namespace

SdlInput::SdlInput(bool open_pads) {
  PlaceKeys();
  if (open_pads) OpenPads();
}

void SdlInput::OpenPads() {
  if (pads_tried_) return;
  // Set before the start is tried, so a failure is reported once and not tried again.
  pads_tried_ = true;
  // The game controller system brings the joystick system with it; SDL reads
  // the mappings of SDL_GAMECONTROLLERCONFIG as it starts.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "pakumo: no joystick support (%s); keyboard only\n", SDL_GetError());
    return;
  }
  pad_system_ = true;
  OpenFirstPad();
}

SdlInput::~SdlInput() {
  // The pad is closed while its subsystem still runs. The quit then balances only a start that
  // succeeded.
  ClosePad();
  if (pad_system_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<std::string> SdlInput::UseKeys(const KeyNames& keys, const std::string& settings_file) {
  BoundKeys bound = BindKeys(keys, settings_file);
  keys_ = std::move(bound.keys);
  PlaceKeys();
  // A member of a local is not moved by a plain return, so without the move the warnings would be
  // copied.
  return std::move(bound.warnings);
}

KeyNames SdlInput::BoundNames() const {
  KeyNames names;
  for (const BoundKey& key : keys_)
    for (int bit = 0; bit < InputStateCount; ++bit)
      if ((key.state & InputStates{1} << bit) != 0)
        names[static_cast<std::size_t>(bit)].push_back({SDL_GetKeyName(key.key), 0});
  return names;
}

void SdlInput::PlaceKeys() {
  // Cleared first, or keys would keep working at the places an earlier layout or binding gave
  // them. The flags in key_down_ stay, so a key held through the change takes its new meaning at
  // once. Bindings that share a place add up their bits.
  key_states_.fill(0);
  for (const BoundKey& key : keys_) {
    const SDL_Scancode place = PlaceOfKey(key);
    if (place > SDL_SCANCODE_UNKNOWN && place < SDL_NUM_SCANCODES) key_states_[place] |= key.state;
  }
}

void SdlInput::OpenFirstPad() {
  // Callers needn't check for an open pad: a second device plugged in changes nothing while the
  // first is in use.
  if (!pad_system_ || joystick_ != nullptr) return;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index)
    if (OpenPad(index)) return;
}

bool SdlInput::OpenPad(int device_index) {
  if (SDL_IsGameController(device_index)) {
    controller_ = SDL_GameControllerOpen(device_index);
    if (controller_ != nullptr) {
      // This joystick belongs to the controller and is closed with it, so ClosePad must close one
      // or the other, not both.
      joystick_ = SDL_GameControllerGetJoystick(controller_);
      a_button_ = RawButtonOf(controller_, SDL_CONTROLLER_BUTTON_A);
      b_button_ = RawButtonOf(controller_, SDL_CONTROLLER_BUTTON_B);
    }
  }
  // A device without a mapping, or whose mapping failed, plays raw.
  if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(device_index);
  if (joystick_ == nullptr) return false;
  // Opening takes a device index, which can shift as pads come and go. Later events name the
  // instance id, so that is what IsPad compares.
  pad_id_ = SDL_JoystickInstanceID(joystick_);
  return true;
}

void SdlInput::ClosePad() {
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);
  } else if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  controller_ = nullptr;
  joystick_ = nullptr;
  pad_id_ = -1;
  a_button_ = -1;
  b_button_ = -1;
}

InputStates SdlInput::RawButtonState(int button) const {
  // If the mapping puts A on raw button 1 and B on raw button 0, both give nothing here and count
  // through the mapping instead; otherwise one press could give two different inputs. Without a
  // mapping both fields are -1, and every raw button passes.
  if (button == a_button_ || button == b_button_) return 0;
  return ButtonState(button);
}

SdlInputEvent SdlInput::ControllerButtonDown(int button) {
  // Start is what ends a pause, so it comes also while the game stands
  // still. (Out of focus SDL doesn't report the pad at all.)
  const std::optional<PadButton> standard = StandardButton(button);
  // A button with no standard place, such as a shoulder button, gives no input or command but
  // still counts as a button going down.
  if (!standard) return {0, Command::None, true};
  return {PadButtonInput(*standard), PadButtonCommand(*standard), true};
}

SdlInputEvent SdlInput::HandleEvent(const SDL_Event& event) {
  SdlInputEvent done;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode place = event.key.keysym.scancode;
      // The scancode indexes both key arrays, so one outside them is dropped.
      if (place <= SDL_SCANCODE_UNKNOWN || place >= SDL_NUM_SCANCODES) break;
      const bool down = event.type == SDL_KEYDOWN;
      // Kept for unbound keys too, so that a key bound by a later PlaceKeys is already known to be
      // held.
      key_down_[place] = down;
      if (down) done.pressed = key_states_[place];
      break;
    }
    case SDL_KEYMAPCHANGED: PlaceKeys(); break;

    case SDL_JOYDEVICEADDED: OpenFirstPad(); break;
    case SDL_JOYDEVICEREMOVED:
      if (IsPad(event.jdevice.which)) {
        ClosePad();
        OpenFirstPad();  // another pad may take its place
      }
      break;

    case SDL_CONTROLLERBUTTONDOWN:
      if (controller_ != nullptr && IsPad(event.cbutton.which))
        return ControllerButtonDown(event.cbutton.button);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (controller_ != nullptr && IsPad(event.caxis.which)) {
        // An axis event carries one axis, so the other is passed as 0 and only this axis's
        // directions are told; PadHeld reads both together.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          done.pressed = AxisStates(Axis(event.caxis.value), 0);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          done.pressed = AxisStates(0, Axis(event.caxis.value));
      }
      break;

    // A controller's raw buttons keep their numbers; its raw axes and hats
    // are read through the mapping.
    case SDL_JOYBUTTONDOWN:
      if (IsPad(event.jbutton.which)) {
        done.pressed = RawButtonState(event.jbutton.button);
        // A game controller tells its buttons again by their place.
        done.button_down = controller_ == nullptr;
      }
      break;
    case SDL_JOYAXISMOTION:
      if (controller_ == nullptr && IsPad(event.jaxis.which)) {
        if (event.jaxis.axis == 0) done.pressed = AxisStates(Axis(event.jaxis.value), 0);
        if (event.jaxis.axis == 1) done.pressed = AxisStates(0, Axis(event.jaxis.value));
      }
      break;
    case SDL_JOYHATMOTION:
      if (controller_ == nullptr && IsPad(event.jhat.which) && event.jhat.hat == 0)
        done.pressed = HatStates(event.jhat.value);
      break;
    default: break;
  }
  return done;
}

InputStates SdlInput::PadHeld() const {
  // A pad can be unplugged before its removal event has been handled; until then it holds nothing.
  if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return 0;
  InputStates states = 0;
  if (controller_ != nullptr) {
    states = AxisStates(Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)),
                        Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)));
    for (const SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
          SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B})
      if (SDL_GameControllerGetButton(controller_, button) != 0)
        states |= ControllerButtonStates(button);
  } else {
    const int axes = SDL_JoystickNumAxes(joystick_);
    // A device with a single axis still steers left and right, with y resting at 0.
    const int x = axes > 0 ? Axis(SDL_JoystickGetAxis(joystick_, 0)) : 0;
    const int y = axes > 1 ? Axis(SDL_JoystickGetAxis(joystick_, 1)) : 0;
    states = AxisStates(x, y);
    if (SDL_JoystickNumHats(joystick_) > 0) states |= HatStates(SDL_JoystickGetHat(joystick_, 0));
  }
  const int buttons = std::min(SDL_JoystickNumButtons(joystick_), JoystickButtons);
  // Runs for controllers too, adding the raw buttons other than A and B to what the mapping gave.
  // A negative count, SDL's sign of failure, skips the loop.
  for (int n = 0; n < buttons; ++n)
    if (SDL_JoystickGetButton(joystick_, n) != 0) states |= RawButtonState(n);
  return states;
}

InputStates SdlInput::KeysHeld() const {
  InputStates states = 0;
  // States are gathered from every key that is down, so with two keys bound to one input, letting
  // go of one keeps the input held.
  for (std::size_t place = 0; place < key_down_.size(); ++place)
    if (key_down_[place]) states |= key_states_[place];
  return states;
}

}  // namespace pakumo
