// The audio device through SDL2_mixer, open for the lifetime of the object,
// with the finished mix's master volume and limiter (engine/mix_finisher.h)
// hooked into it.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/mix_finisher.h"

namespace pakumo {

class SdlMixer {
 public:
  // Opens the device, unless told to play silently. When opening fails, one
  // line goes to stderr and ready() stays false.
  explicit SdlMixer(bool open_audio = true);
  ~SdlMixer();
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;
  bool ready() const { return ready_; }

  // The master volume's gain over the whole mix, effects and tune together,
  // reached with a short glide; kept while no audio is open.
  void SetGain(float gain);
  float gain() const { return gain_; }

 private:
  static void Finish(void* finisher, Uint8* stream, int length);

  bool ready_ = false;
  float gain_ = 1.0f;
  std::optional<MixFinisher> finisher_;
};

}  // namespace pakumo
