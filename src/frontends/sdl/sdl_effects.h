// The seven sound effects through SDL2_mixer, loaded from the copies built
// into the program. A voice is a mixer channel; channels are added as the
// voice list makes voices.
#pragma once

#include <SDL_mixer.h>

#include <array>

#include "engine/voice_list.h"
#include "frontends/sdl/sdl_mixer.h"
#include "game/core/catalogue.h"

namespace pakumo {

class SdlEffects {
 public:
  // Nothing is loaded and every play is silent without sound output, or
  // when not enabled (the player turned the effects off).
  explicit SdlEffects(const SdlMixer& mixer, bool enabled = true);
  ~SdlEffects();
  SdlEffects(const SdlEffects&) = delete;
  SdlEffects& operator=(const SdlEffects&) = delete;

  // From its beginning, centred, at full volume, overlapping the copies
  // still sounding.
  void Play(int sound);
  int VoiceCount(int sound) const { return voices_.VoiceCount(sound); }

  // Every voice falls silent where it is, and Release lets each go on from
  // there. A sound played while held waits for the release too. Repeating
  // either does nothing more.
  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  bool ready_ = false;
  bool held_ = false;
  std::array<Mix_Chunk*, SoundCount> chunks_{};
  VoiceList voices_{SoundCount};
  int channels_ = 0;  // mixer channels allocated so far
};

}  // namespace pakumo
