#include "frontends/sdl/sdl_mixer.h"

#include <SDL_mixer.h>

#include <cstdio>

#include "frontends/sdl/mixer_output.h"

namespace pakumo {

SdlMixer::SdlMixer(bool open_audio) {
  if (!open_audio) return;  // the player asked for silence: nothing to tell
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "pakumo: no sound output (%s); playing silently\n", SDL_GetError());
    return;
  }
  // The effects are 22050 and 11025 Hz sounds; mixing (and synthesising the
  // tunes) at 22050 Hz costs half of what 44100 would. Buffers of 1024
  // frames (46 ms, less than a tick) wake the mixer's thread half as often as
  // 512 would, which saves as much CPU as synthesising the tune costs.
  // The mix is made in floating point: 16-bit mixing clips each voice as it
  // is added, long before the finisher could bring a pile-up down. SDL
  // converts the finished mix to what the device takes.
  if (Mix_OpenAudioDevice(22050, AUDIO_F32SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    std::fprintf(stderr, "pakumo: no sound output (%s); playing silently\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The format was not allowed to change, so this holds; were it otherwise,
  // the mix would go out as it is, without volume or limiter.
  const std::optional<MixerOutput> out = OpenMixerOutput();
  if (out && out->format == AUDIO_F32SYS) {
    finisher_.emplace(out->rate, out->channels);
    finisher_->SetGain(gain_);
    Mix_SetPostMix(&SdlMixer::Finish, &*finisher_);
  }
  ready_ = true;
}

SdlMixer::~SdlMixer() {
  if (!ready_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::Finish(void* finisher, Uint8* stream, int length) {
  static_cast<MixFinisher*>(finisher)->Process(
      {reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

void SdlMixer::SetGain(float gain) {
  gain_ = gain;
  if (finisher_) finisher_->SetGain(gain_);
}

}  // namespace pakumo
