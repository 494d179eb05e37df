// The page's sound device: the effects, the tunes and the master volume go
// to the page's Web Audio player (site/sound.js). The tunes are the two the
// game has, rendered at build time; which one a file is, is told by its name.
// The effects are the game's WAVE files, fetched by the page (sound-N.wav).
#pragma once

#include <cstdint>
#include <span>

#include "app/sound_device.h"

namespace pakumo {

class WebSound : public SoundDevice {
 public:
  // The page fetches the effects' files when the player first acts (they
  // are not built into the program, whose first frame needs none of them)
  // and hands each over here: its samples go to the page's player.
  void TakeEffectFile(int sound, std::span<const std::uint8_t> bytes);

  void PlayEffect(int sound) override;
  void HoldEffects(bool held) override;
  void SetGain(float gain) override;
  bool PlaysTunes() override { return true; }
  bool LoadTune(std::string_view path, std::span<const std::uint8_t> midi,
                const MidiFileInfo& info) override;
  void StartTune() override { ResumeTune(0); }
  void PauseTune() override;
  void ResumeTune(std::uint32_t at_ms) override;
  void HaltTune() override { PauseTune(); }

 private:
  int tune_ = -1;  // 0: the title's, 1: the stage's
};

}  // namespace pakumo
