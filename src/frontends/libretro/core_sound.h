// The core's sound: the seven effects and the two tunes mixed into the
// frames the frontend takes, 22050 a second, as the window mixes them: each
// effect at full level in both channels and as many copies as are sounding,
// the tune as the window's synthesiser renders it, then the window's
// finisher (master volume, soft limiter) and 16-bit samples. A pause fades
// the tune out over 10 ms and a resume fades it in, as the window does.
//
// Everything is made when the core starts; mixing a frame allocates
// nothing. What sounds at a moment is saved with it (VisitState), so a
// moment read back goes on sample for sample.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/sound_device.h"
#include "engine/mix_finisher.h"
#include "frontends/libretro/frontend.h"
#include "frontends/libretro/tune_stream.h"
#include "game/core/catalogue.h"

namespace pakumo {

class CoreSound : public SoundDevice {
 public:
  static constexpr int Rate = 22050;
  // Copies of effects sounding at once; a play beyond them takes the place
  // of the copy nearest its end. No game comes near it.
  static constexpr int Voices = 48;
  static constexpr int FadeFrames = Rate / 100;

  // Decodes the effects and opens the built-in tunes; whatever fails is
  // told in one line in the frontend's log and stays silent.
  explicit CoreSound(const Frontend& frontend);

  void PlayEffect(int sound) override;
  void HoldEffects(bool held) override { held_ = held; }
  void SetGain(float gain) override { finisher_.SetGain(gain); }
  bool PlaysTunes() override { return music_ && tunes_ready_; }
  BuiltIn BuiltInTune(std::string_view path) override;
  bool LoadTune(std::string_view path, std::span<const std::uint8_t> midi,
                const MidiFileInfo& info) override;
  void StartTune() override;
  void PauseTune() override;
  void ResumeTune(std::uint32_t at_ms) override;
  void HaltTune() override;

  // The music option: off, the tunes are not even opened, and one playing
  // now falls silent.
  void set_music(bool on) { music_ = on; }

  // Mixes the next frames (interleaved stereo, `out.size() / 2` of them).
  void Mix(std::span<std::int16_t> out);

  // Effects sounding now, for the tests.
  int sounding() const;

  // What sounds now; the tune's stream finds its place again at the next
  // mix.
  template <typename Fields>
  void VisitState(Fields& fields);

 private:
  struct Voice {
    std::int8_t sound = -1;  // -1: free
    std::uint32_t at = 0;    // the next sample
  };
  // The tune's stream, or none.
  TuneStream* Tune();

  std::array<std::vector<float>, SoundCount> effects_;
  std::array<Voice, Voices> voices_{};
  bool held_ = false;

  std::array<TuneStream, 2> streams_;
  std::array<MidiFileInfo, 2> infos_;  // each built-in tune's, read once
  bool tunes_ready_ = false;
  bool music_ = true;
  std::int8_t tune_ = -1;        // the loaded tune, -1: none
  bool sounding_ = false;        // the tune sounds (or fades in)
  std::int16_t fading_in_ = 0;   // frames of the fade-in still to come
  std::int16_t fading_out_ = 0;  // frames of the fade-out still to come after a pause
  std::uint32_t position_ = 0;   // the tune's next frame

  MixFinisher finisher_{Rate, 2};
  std::vector<float> mix_;         // a block of the mix, reused
  std::vector<float> tune_block_;  // the tune's part of it
};

template <typename Fields>
void CoreSound::VisitState(Fields& fields) {
  for (Voice& voice : voices_) {
    fields(voice.sound);
    fields(voice.at);
    const bool valid =
        voice.sound == -1 ||
        (voice.sound >= 0 && voice.sound < SoundCount &&
         voice.at <= effects_[static_cast<std::size_t>(voice.sound < 0 ? 0 : voice.sound)].size());
    fields.Check(valid);
    if (!valid) voice.sound = -1;
  }
  fields(held_);
  fields(tune_);
  fields(sounding_);
  fields(fading_in_);
  fields(fading_out_);
  fields(position_);
  fields.Check(tune_ >= -1 && tune_ < static_cast<int>(streams_.size()) && fading_in_ >= 0 &&
               fading_in_ <= FadeFrames && fading_out_ >= 0 && fading_out_ <= FadeFrames);
  finisher_.VisitState(fields);
}

}  // namespace pakumo
