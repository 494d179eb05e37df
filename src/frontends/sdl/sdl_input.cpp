#include "frontends/sdl/sdl_input.h"

#include <cstdio>

#include "game/core/input_bindings.h"

namespace pakumo {

SDL_Scancode ScancodeOfVirtualKey(int virtual_key) {
  switch (virtual_key) {
    case 38: return SDL_SCANCODE_UP;
    case 40: return SDL_SCANCODE_DOWN;
    case 37: return SDL_SCANCODE_LEFT;
    case 39: return SDL_SCANCODE_RIGHT;
    case 104: return SDL_SCANCODE_KP_8;
    case 98: return SDL_SCANCODE_KP_2;
    case 100: return SDL_SCANCODE_KP_4;
    case 102: return SDL_SCANCODE_KP_6;
    case 97: return SDL_SCANCODE_KP_1;
    case 13: return SDL_SCANCODE_RETURN;
    case 32: return SDL_SCANCODE_SPACE;
    case 113: return SDL_SCANCODE_F2;
    default: break;
  }
  // Letters are named by what the key shows, wherever the layout puts it.
  if (virtual_key >= 'A' && virtual_key <= 'Z') {
    const SDL_Scancode code =
        SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(virtual_key - 'A' + 'a'));
    if (code != SDL_SCANCODE_UNKNOWN) return code;
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtual_key - 'A'));
  }
  return SDL_SCANCODE_UNKNOWN;
}

SdlInput::SdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    std::fprintf(stderr, "pakumo: no joystick support (%s); keyboard only\n", SDL_GetError());
    return;
  }
  joystick_system_ = true;
  OpenFirstJoystick();
}

SdlInput::~SdlInput() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (joystick_system_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlInput::OpenFirstJoystick() {
  if (!joystick_system_ || joystick_ != nullptr) return;
  if (SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_JOYDEVICEADDED) {
    OpenFirstJoystick();
  } else if (event.type == SDL_JOYDEVICEREMOVED) {
    if (joystick_ != nullptr && SDL_JoystickInstanceID(joystick_) == event.jdevice.which) {
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
      OpenFirstJoystick();  // another stick may take its place
    }
  }
}

InputStates SdlInput::JoystickStates() const {
  if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return 0;
  const int x =
      AxisValue(SDL_JoystickGetAxis(joystick_, 0), SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX);
  const int y =
      AxisValue(SDL_JoystickGetAxis(joystick_, 1), SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX);
  InputStates states = AxisStates(x, y);
  const int buttons = SDL_JoystickNumButtons(joystick_);
  for (int n = 0; n < buttons && n < JoystickButtons; ++n)
    if (SDL_JoystickGetButton(joystick_, n) != 0) states |= ButtonState(n);
  return states;
}

InputStates SdlInput::Read() {
  if (!active_) return 0;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  const InputStates keyboard = KeyboardStates([&](int virtual_key) {
    const SDL_Scancode code = ScancodeOfVirtualKey(virtual_key);
    return code != SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
  });
  return keyboard | JoystickStates();
}

}  // namespace pakumo
