/*
 * Opens the mixer before the effects and synthesiser that sound through it, then passes holds and
 * tunes on to them.
 */
#include "frontends/sdl/sdl_sound.h"

#include <vector>

namespace pakumo {

SdlSound::SdlSound(const SoundChoice& choice)
    : mixer_(choice.sound), effects_(mixer_, choice.effects) {
  // The synthesiser's instruments load on a thread of their own.
  if (mixer_.ready() && choice.music) synth_.emplace();
}

void SdlSound::HoldEffects(bool held) {
  if (held) {
    effects_.Hold();
  } else {
    effects_.Release();
  }
}

bool SdlSound::LoadTune(std::string_view, std::span<const std::uint8_t> midi,
                        const MidiFileInfo& info) {
  // False without a synthesiser; the copy is the synthesiser's to keep, since every Start reads it
  // again.
  return synth_ && synth_->Load(std::vector<std::uint8_t>(midi.begin(), midi.end()), info.presets);
}

}  // namespace pakumo
