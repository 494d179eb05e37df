// The RetroPad as the window's game controller: the d-pad and the left
// stick walk and jump, the bottom face button eats and the right one
// dashes, Start pauses and Select quits while paused (app/controls.h,
// where buttons go by their place on the pad; the RetroPad names its face
// buttons as the SNES pad does, B at the bottom and A on the right).
#pragma once

#include <cstdint>
#include <span>

#include "app/controls.h"
#include "engine/input_states.h"
#include "frontends/libretro/libretro_api.h"

namespace pakumo {

struct PadPlace {
  unsigned id;  // the RetroPad's button
  PadButton place;
  const char* description;  // what the remapping menu shows; null: not shown
};

// Every RetroPad button the game uses, with its place and meaning.
std::span<const PadPlace> PadPlaces();

// What the pad holds now: its buttons and the left stick, the stick read
// with the window's dead zone.
struct PadReading {
  InputStates held = 0;
  bool start = false;
  bool select = false;
};
PadReading ReadPad(retro::InputState state);

// The frontend's input descriptors for the pad, ended by a null
// description.
std::span<const retro::InputDescriptor> PadDescriptors();

}  // namespace pakumo
