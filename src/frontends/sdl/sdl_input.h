// The input states from the keyboard and the first game pad, read through
// SDL: what each event pressed, and what is held now. The player's loop
// latches them between ticks.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/settings.h"
#include "engine/input_states.h"
#include "frontends/sdl/sdl_input_keys.h"

namespace pakumo {

// What one event did: the inputs it pressed, and the pad's command (Start
// pauses, Back quits while paused: app/controls.h).
struct SdlInputEvent {
  InputStates pressed = 0;
  Command command = Command::None;
  bool button_down = false;  // one of the pad's buttons went down
};

class SdlInput {
 public:
  // The default keys; the first pad already plugged in, if any, unless the
  // pads are to be opened later (OpenPads).
  explicit SdlInput(bool open_pads = true);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game controller system and opens the first pad plugged in;
  // once.
  void OpenPads();

  // The keys the settings give each input (see BindKeys); a line for each
  // name SDL doesn't know, ready to print.
  std::vector<std::string> UseKeys(const KeyNames& keys, const std::string& settings_file);

  // Takes every event: keys, pad buttons, sticks and hats, pads plugged in
  // and out, keyboard layout changes; ignores the rest. Consumes nothing:
  // the main loop handles its own keys as before. The inputs an event
  // pressed are told even when the same pump also released them, so that
  // the player's loop latches a tap shorter than a tick.
  SdlInputEvent HandleEvent(const SDL_Event& event);

  // The keys bound to each input as SDL names them ("Z", "Left Shift"):
  // those of the settings SDL knows, or an input's default keys.
  KeyNames BoundNames() const;

  // The inputs the keys held now hold.
  InputStates KeysHeld() const;
  // The inputs the pad holds now.
  InputStates PadHeld() const;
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
  SdlInputEvent ControllerButtonDown(int button);

  std::vector<BoundKey> keys_ = DefaultBoundKeys();
  std::array<InputStates, SDL_NUM_SCANCODES> key_states_{};  // by place on the keyboard
  std::array<bool, SDL_NUM_SCANCODES> key_down_{};

  bool pad_system_ = false;
  bool pads_tried_ = false;           // OpenPads ran
  SDL_Joystick* joystick_ = nullptr;  // the pad's joystick, also when a controller
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID pad_id_ = -1;
  int a_button_ = -1;  // the raw buttons the mapping gives A and B
  int b_button_ = -1;
};

}  // namespace pakumo
