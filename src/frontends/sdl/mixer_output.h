// What the open mixer sends to the sound card: its rate, sample format and
// channels, as the device granted them.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>

namespace pakumo {

struct MixerOutput {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
};

// Nothing while no audio is open.
inline std::optional<MixerOutput> OpenMixerOutput() {
  MixerOutput out;
  if (Mix_QuerySpec(&out.rate, &out.format, &out.channels) == 0) return std::nullopt;
  return out;
}

}  // namespace pakumo
