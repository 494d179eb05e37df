// The core's options, where a RetroArch player looks for them (Quick Menu,
// Core Options): the music on or off, and the game's own volume under the
// frontend's.
#pragma once

#include "frontends/libretro/frontend.h"

namespace pakumo {

struct CoreOptions {
  bool music = true;
  int volume = 100;  // per cent, in steps of 10
};

// Tells the frontend the options and their values, in the form it takes
// (the options with their descriptions, or the older plain list).
void OfferOptions(const Frontend& frontend);

// The options' values now; any the frontend does not know, or gives a value
// not offered, keeps its default.
CoreOptions ReadOptions(const Frontend& frontend);

// Whether the player changed an option since they were last read.
bool OptionsChanged(const Frontend& frontend);

}  // namespace pakumo
