// The input states from the keyboard and the first game pad, read through
// SDL: what is held when the tick reads it, and what was pressed since the
// tick before, so that a tap between two ticks is never lost.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/input_states.h"
#include "frontends/sdl/sdl_input_keys.h"

namespace pakumo {

// What the pad asks of the main loop besides input states.
enum class PadCommand {
  None,
  Start,  // the Start button went down (pause, resume)
  Back,   // the Back button went down (quit while paused)
};

class SdlInput {
 public:
  // The default keys; the first pad already plugged in, if any.
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The keys the settings give each input (see BindKeys); prints a line on
  // standard error for each name SDL doesn't know.
  void UseKeys(const KeyNames& keys, const std::string& settings_file);

  // Takes every event: keys, pad buttons, sticks and hats, pads plugged in
  // and out, keyboard layout changes; ignores the rest. Consumes nothing:
  // the main loop handles its own keys as before.
  PadCommand HandleEvent(const SDL_Event& event);

  // The states held now, and those pressed since the last Read even if
  // released again; then forgets those presses. All off while inactive.
  InputStates Read();

  // While the window is not focused, or the game is paused, every state
  // reads as off and what was pressed until then is forgotten; the pad's
  // commands still come, so that Start ends a pause.
  void set_active(bool active);
  bool has_joystick() const { return joystick_ != nullptr; }
  // Whether the pad plays through SDL's game controller mapping.
  bool has_game_controller() const { return controller_ != nullptr; }

 private:
  void PlaceKeys();
  void OpenFirstPad();
  bool OpenPad(int device_index);
  void ClosePad();
  bool IsPad(SDL_JoystickID which) const { return joystick_ != nullptr && which == pad_id_; }
  // A raw button's state, but none for the buttons that carry A and B.
  InputStates RawButtonState(int button) const;
  PadCommand ControllerButtonDown(int button);
  InputStates PadStates() const;
  void Pressed(InputStates states) {
    if (active_) pressed_ |= states;
  }

  std::vector<BoundKey> keys_ = DefaultBoundKeys();
  std::array<InputStates, SDL_NUM_SCANCODES> key_states_{};  // by place on the keyboard
  std::array<bool, SDL_NUM_SCANCODES> key_down_{};
  InputStates pressed_ = 0;
  bool active_ = true;

  bool pad_system_ = false;
  SDL_Joystick* joystick_ = nullptr;  // the pad's joystick, also when a controller
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID pad_id_ = -1;
  int a_button_ = -1;  // the raw buttons the mapping gives A and B
  int b_button_ = -1;
};

}  // namespace pakumo
