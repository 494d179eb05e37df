// The input states from the keyboard and joystick 0, read through SDL.
#pragma once

#include <SDL.h>

#include "engine/input_states.h"

namespace pakumo {

// The SDL scancode of a bound Windows virtual key, by the key's place on the
// keyboard; the letters follow the player's layout. SDL_SCANCODE_UNKNOWN for
// a key the bindings do not use.
SDL_Scancode ScancodeOfVirtualKey(int virtual_key);

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The states of the keyboard and the joystick now; all off while inactive.
  InputStates Read();

  // Joystick hot-plugging; other events are ignored.
  void HandleEvent(const SDL_Event& event);
  // While the window is not focused every state reads as off.
  void set_active(bool active) { active_ = active; }
  bool has_joystick() const { return joystick_ != nullptr; }

 private:
  void OpenFirstJoystick();
  InputStates JoystickStates() const;

  SDL_Joystick* joystick_ = nullptr;
  bool joystick_system_ = false;
  bool active_ = true;
};

}  // namespace pakumo
