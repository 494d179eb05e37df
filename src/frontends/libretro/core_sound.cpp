/*
 * Mixes the effects and at most one tune into 16-bit stereo. The constructor does the decoding of
 * effects and the opening of streams; afterwards the calls only change small state: the voices,
 * the chosen tune, its position and its fades. Mix reads that state block by block, adds the tune,
 * then the effects, and passes the sum through the finisher. LoadTune must succeed before
 * StartTune or ResumeTune has an effect. The tune's position is kept here, not taken from the
 * stream, so a moment read back can go on from its frame.
 */
#include "frontends/libretro/core_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/wave_file.h"
#include "frontends/libretro/built_in_tunes.h"
#include "game/assets/assets.h"

namespace pakumo {
namespace {

constexpr std::size_t BlockFrames = 1024;  // mixed at a time

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Matches by file name alone, whatever folder the path names; -1 means the tune is not built in.
int TuneIndex(std::string_view path) {
  const std::span<const BuiltInTuneFiles> tunes = BuiltInTunes();
  for (std::size_t i = 0; i < tunes.size(); ++i)
    if (tunes[i].name == FileName(path)) return static_cast<int>(i);
  return -1;
}

// An effect as one channel at the mixer's rate: two channels are averaged,
// and another rate (the high score's 11025 Hz) is met by straight lines
// between neighbouring samples, the last one towards silence.
std::vector<float> MonoAtRate(const WaveSamples& wave, int rate) {
  const std::size_t frames = wave.frames;
  const auto channels = static_cast<std::size_t>(wave.channels);
  std::vector<float> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0.0f;
    // The samples lie channel after channel, not interleaved: with 100 frames, frame 3 of the
    // second channel is samples[103].
    for (std::size_t c = 0; c < channels; ++c) sum += wave.samples[c * frames + i];
    mono[i] = sum / static_cast<float>(channels);
  }
  if (wave.rate == rate || frames == 0) return mono;
  const auto from = static_cast<std::uint64_t>(wave.rate);
  const auto to = static_cast<std::uint64_t>(rate);
  // Rounded up, which covers the last sample and still keeps i below frames. Three frames at 11025
  // Hz become six at 22050; the last, j = 5, falls at 2.5, halfway from the final sample to
  // silence.
  std::vector<float> out(static_cast<std::size_t>((frames * to + from - 1) / from));
  for (std::size_t j = 0; j < out.size(); ++j) {
    const std::uint64_t at = j * from;
    const auto i = static_cast<std::size_t>(at / to);
    const float part = static_cast<float>(at % to) / static_cast<float>(to);
    const float next = i + 1 < frames ? mono[i + 1] : 0.0f;
    out[j] = mono[i] + (next - mono[i]) * part;
  }
  return out;
}

std::int16_t Sample16(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

CoreSound::CoreSound(const Frontend& frontend)
    : mix_(2 * BlockFrames), tune_block_(2 * BlockFrames) {
  for (int i = 0; i < SoundCount; ++i) {
    const WaveSamples wave = ReadWaveSamples(SoundFile(i));
    if (wave.ok()) {
      effects_[static_cast<std::size_t>(i)] = MonoAtRate(wave, Rate);
    } else {
      frontend.Log(retro::LogError, "pakumo: sound " + std::to_string(i) + " is damaged (" +
                                        wave.error + "); it stays silent");
    }
  }
  const std::span<const BuiltInTuneFiles> tunes = BuiltInTunes();
  // Streams and infos share the index of BuiltInTunes, the one TuneIndex returns.
  for (std::size_t i = 0; i < tunes.size() && i < streams_.size(); ++i) {
    infos_[i] = ReadMidiFileInfo(tunes[i].midi);  // read now, not as a tick opens the tune
    std::string error;
    if (streams_[i].Open(tunes[i].ogg, Rate, &error)) {
      tunes_ready_ = true;
    } else {
      frontend.Log(retro::LogError, "pakumo: the built-in tune " + std::string(tunes[i].name) +
                                        " can't be decoded (" + error + "); it stays silent");
    }
  }
}

void CoreSound::PlayEffect(int sound) {
  // An effect that could not be decoded is empty and takes no voice.
  if (sound < 0 || sound >= SoundCount || effects_[static_cast<std::size_t>(sound)].empty()) return;
  Voice* voice = nullptr;
  std::size_t least_left = SIZE_MAX;
  for (Voice& v : voices_) {
    if (v.sound < 0) {
      voice = &v;
      break;
    }
    // Every voice busy: the copy nearest its end gives way.
    const std::size_t left = effects_[static_cast<std::size_t>(v.sound)].size() - v.at;
    if (left < least_left) {
      least_left = left;
      voice = &v;
    }
  }
  voice->sound = static_cast<std::int8_t>(sound);
  voice->at = 0;  // while held, it waits silent at its start
}

int CoreSound::sounding() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; }));
}

SoundDevice::BuiltIn CoreSound::BuiltInTune(std::string_view path) {
  const int index = TuneIndex(path);
  if (index < 0) return {};
  const auto i = static_cast<std::size_t>(index);
  return {BuiltInTunes()[i].midi, &infos_[i]};
}

// The bytes and info passed in go unused, since the built-in rendering is what plays. On failure
// no tune stays loaded, so a later start or resume does nothing.
bool CoreSound::LoadTune(std::string_view path, std::span<const std::uint8_t>,
                         const MidiFileInfo&) {
  HaltTune();
  const int index = TuneIndex(path);
  if (index < 0 || !streams_[static_cast<std::size_t>(index)].open()) {
    tune_ = -1;
    return false;
  }
  tune_ = static_cast<std::int8_t>(index);
  position_ = 0;
  return true;
}

TuneStream* CoreSound::Tune() {
  return tune_ < 0 ? nullptr : &streams_[static_cast<std::size_t>(tune_)];
}

void CoreSound::StartTune() {
  if (tune_ < 0) return;
  position_ = 0;
  sounding_ = true;
  fading_in_ = fading_out_ = 0;
}

void CoreSound::PauseTune() {
  // Only a sounding tune begins the fade, so a second pause does not restart it. Mix still moves
  // the position through these 220 frames.
  if (sounding_) fading_out_ = FadeFrames;
  sounding_ = false;
  fading_in_ = 0;
}

void CoreSound::ResumeTune(std::uint32_t at_ms) {
  if (tune_ < 0 || sounding_) return;
  // Multiplied in 64 bits: 1500 ms gives frame 33075, but a 32-bit product would wrap a little
  // past 194 seconds.
  position_ = static_cast<std::uint32_t>(std::uint64_t{at_ms} * Rate / 1000);
  sounding_ = true;
  fading_in_ = FadeFrames;
  fading_out_ = 0;
}

// Cuts the tune at once, without the fade of a pause; it stays loaded.
void CoreSound::HaltTune() {
  sounding_ = false;
  fading_in_ = fading_out_ = 0;
}

void CoreSound::Mix(std::span<std::int16_t> out) {
  for (std::size_t done = 0; done < out.size() / 2;) {
    // The buffers hold BlockFrames stereo frames, so longer requests are split: 2500 frames go as
    // 1024, 1024 and 452.
    const std::size_t frames = std::min(BlockFrames, out.size() / 2 - done);
    float* mix = mix_.data();
    std::fill(mix, mix + 2 * frames, 0.0f);

    TuneStream* tune = Tune();
    if (tune != nullptr && (sounding_ || fading_out_ > 0)) {
      // Fades as the window's synthesiser makes them: straight lines over
      // FadeFrames; after a pause's fade the tune stands still. With the
      // music turned off it goes on silently, on time.
      const std::size_t length =
          sounding_ ? frames : std::min<std::size_t>(frames, static_cast<std::size_t>(fading_out_));
      std::size_t got = 0;
      if (music_) {
        // A start, a resume or a state read may have moved the position since the last block, so
        // the stream is placed anew each time.
        tune->Seek(position_);
        got = tune->Read(tune_block_.data(), length);
      }
      // The fades count down even where the stream gave no samples, which keeps their timing the
      // same with the music off. A fade-in rises from 0, reaching one half with 110 frames left; a
      // fade-out falls from 1 to 1/220.
      for (std::size_t i = 0; i < length; ++i) {
        float gain = 1.0f;
        if (sounding_ && fading_in_ > 0) {
          gain = 1.0f - static_cast<float>(fading_in_) / FadeFrames;
          --fading_in_;
        } else if (!sounding_) {
          gain = static_cast<float>(fading_out_) / FadeFrames;
          --fading_out_;
        }
        if (i < got) {
          mix[2 * i] += tune_block_[2 * i] * gain;
          mix[2 * i + 1] += tune_block_[2 * i + 1] * gain;
        }
      }
      position_ += static_cast<std::uint32_t>(length);
    }

    // Held voices keep their place and go on from it when released.
    if (!held_) {
      for (Voice& voice : voices_) {
        if (voice.sound < 0) continue;
        const std::vector<float>& effect = effects_[static_cast<std::size_t>(voice.sound)];
        const std::size_t n = std::min<std::size_t>(frames, effect.size() - voice.at);
        const float* from = effect.data() + voice.at;
        for (std::size_t i = 0; i < n; ++i) {
          mix[2 * i] += from[i];
          mix[2 * i + 1] += from[i];
        }
        voice.at += static_cast<std::uint32_t>(n);
        // Freed in the block where it ends, so the next PlayEffect can use it.
        if (voice.at >= effect.size()) voice = Voice{};
      }
    }

    // Run on the finished sum, so the gain covers tune and effects together.
    finisher_.Process({mix, 2 * frames});
    for (std::size_t i = 0; i < 2 * frames; ++i) out[2 * done + i] = Sample16(mix[i]);
    done += frames;
  }
}

}  // namespace pakumo
