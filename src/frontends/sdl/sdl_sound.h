// The window's sound device: the mixer, the effects on it and the
// synthesiser that plays the tunes into it. When a tune starts, holds and
// ends is the tune clock's (app/tune_clock.h); this only sounds.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/sound_device.h"
#include "frontends/sdl/sdl_effects.h"
#include "frontends/sdl/sdl_mixer.h"
#include "frontends/sdl/tune_synth.h"

namespace pakumo {

// What the player asked to hear (--nosound, --nosfx, --nomusic turn it off).
struct SoundChoice {
  bool sound = true;
  bool effects = true;
  bool music = true;
};

class SdlSound : public SoundDevice {
 public:
  explicit SdlSound(const SoundChoice& choice = {});

  void PlayEffect(int sound) override { effects_.Play(sound); }
  void HoldEffects(bool held) override;
  void SetGain(float gain) override { mixer_.SetGain(gain); }
  bool PlaysTunes() override { return synth_ && synth_->ready(); }
  bool LoadTune(std::string_view path, std::span<const std::uint8_t> midi,
                const MidiFileInfo& info) override;
  void StartTune() override { synth_->Start(); }
  void PauseTune() override { synth_->Pause(); }
  void ResumeTune(std::uint32_t) override { synth_->Resume(); }  // from where it paused
  void HaltTune() override {
    if (synth_) synth_->Halt();
  }

  const SdlMixer& mixer() const { return mixer_; }
  const SdlEffects& effects() const { return effects_; }
  // True while the synthesiser is playing the tune out loud.
  bool tune_sounding() { return synth_ && synth_->sounding(); }

 private:
  SdlMixer mixer_;
  SdlEffects effects_;
  std::optional<TuneSynth> synth_;  // none without sound output or music
};

}  // namespace pakumo
