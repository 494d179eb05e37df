#include "frontends/sdl/sdl_audio.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/midi_file.h"
#include "frontends/sdl/mixer_output.h"
#include "game/assets/assets.h"

namespace pakumo {
namespace {

constexpr int FirstChannels = 16;

// Each kind of tune trouble is told once per run, never once per tick.
template <typename... Args>
void TellOnce(bool& told, const char* format, Args... args) {
  if (told) return;
  told = true;
  std::fprintf(stderr, format, args...);
}

bool tell_tune_missing = false;
bool tell_tune_bad = false;

// Completion notices travel through SDL's event queue, as the game reads
// them between ticks.
std::uint32_t notice_event_type = 0;

// The game's tunes are tens of kilobytes; a file far larger is no tune.

// A real tune plays for seconds. One shorter than this would be replayed
// as fast as the queue can carry the notices, so it is not played at all.
constexpr Uint32 ShortestPlayMs = 250;

}  // namespace

// ---- mixer ---------------------------------------------------------------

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
    ApplyGain();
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

void SdlMixer::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  ApplyGain();
}

void SdlMixer::SetMuted(bool muted) {
  muted_ = muted;
  ApplyGain();
}

void SdlMixer::ApplyGain() {
  if (finisher_) finisher_->SetGain(muted_ ? 0.0f : VolumeGain(volume_));
}

// ---- sound effects -------------------------------------------------------

SdlSounds::SdlSounds(const SdlMixer& mixer, bool enabled) {
  if (!mixer.ready() || !enabled) return;
  for (int i = 0; i < SoundCount; ++i) {
    const std::span<const std::uint8_t> bytes = SoundFile(i);
    Mix_Chunk* chunk = nullptr;
    if (!bytes.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (rw != nullptr) chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (chunk == nullptr) {
      std::fprintf(stderr, "pakumo: sound %d is damaged (%s); it stays silent\n", i,
                   bytes.empty() ? "no data" : Mix_GetError());
    }
    chunks_[static_cast<std::size_t>(i)] = chunk;
  }
  channels_ = Mix_AllocateChannels(FirstChannels);
  ready_ = true;
}

SdlSounds::~SdlSounds() {
  if (!ready_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
}

void SdlSounds::Play(int sound) {
  if (!ready_) return;
  const int voice =
      voices_.Pick(sound, [this](int v) { return v < channels_ && Mix_Playing(v) != 0; });
  if (voice < 0) return;
  // More voices than channels: double them, so growth is rare.
  while (voice >= channels_) {
    const int wanted = channels_ * 2;
    channels_ = Mix_AllocateChannels(wanted);
    if (channels_ < wanted) return;
  }
  Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)];
  Mix_HaltChannel(voice);
  if (chunk == nullptr) return;
  Mix_Volume(voice, MIX_MAX_VOLUME);
  Mix_SetPanning(voice, 255, 255);
  if (Mix_PlayChannel(voice, chunk, 0) >= 0 && held_) Mix_Pause(voice);
}

void SdlSounds::Hold() {
  if (held_) return;
  held_ = true;
  if (ready_) Mix_Pause(-1);
}

void SdlSounds::Release() {
  if (!held_) return;
  held_ = false;
  if (ready_) Mix_Resume(-1);
}

// ---- tunes ---------------------------------------------------------------

SdlTunes::SdlTunes(const SdlMixer& mixer, bool enabled) {
  if (notice_event_type == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) notice_event_type = type;
  }
  if (mixer.ready() && enabled) synth_.emplace();
}

SdlTunes::~SdlTunes() = default;

std::uint32_t SdlTunes::EventType() { return notice_event_type; }

bool SdlTunes::Open(const char* path) {
  if (state_ != State::Closed) Close();
  if (!synth_) return false;           // no sound output, or the player turned the music off
  if (!synth_->ready()) return false;  // already told: no synthesiser or font
  // Read without waiting on it: a pipe or a device of that name is refused
  // as it is opened, a huge file by its size.
  const FileBytes file = ReadBoundedFile(path, MaxTuneBytes);
  if (file.error == ENOENT) {
    TellOnce(tell_tune_missing, "pakumo: tune %s not found; playing without music\n", path);
    return false;
  }
  if (!file.ok()) {
    TellOnce(tell_tune_bad, "pakumo: tune %s can't be read (%s); playing without music\n", path,
             file.reason.c_str());
    return false;
  }
  std::vector<std::uint8_t> bytes(file.bytes.begin(), file.bytes.end());
  const MidiFileInfo info = ReadMidiFileInfo(bytes);
  if (!info.ok() || info.length_ms < ShortestPlayMs) {
    TellOnce(tell_tune_bad, "pakumo: tune %s is damaged (%s)\n", path,
             info.ok() ? "it is too short to play" : info.error.c_str());
    return false;
  }
  length_ms_ = info.length_ms;
  if (!synth_->Load(std::move(bytes), info.presets)) return false;
  state_ = State::Opened;
  want_notice_ = false;
  return true;
}

// The play's clock runs while the game has it playing and the pause screen
// does not hold it: every stop moves the start on by the time it lasted.
void SdlTunes::Play(bool want_notice) {
  const std::uint32_t now = SDL_GetTicks();
  switch (state_) {
    case State::Playing: break;  // goes on from where it is; only the notice request changes
    case State::Paused:
      if (held_) {
        // Goes on at the release; the clock has stood since the game's stop.
        break;
      }
      synth_->Resume();
      play_started_ += now - stopped_at_;
      break;
    case State::Opened:
    case State::AtEnd:  // rewinds: a new play starts from the beginning
      play_started_ = now;
      stopped_at_ = now;
      synth_->Start(!held_);
      break;
    case State::Closed: return;
  }
  state_ = State::Playing;
  want_notice_ = want_notice;
}

void SdlTunes::Stop() {
  if (state_ != State::Playing) return;
  if (!held_) {
    synth_->Pause();  // keeps the position, as a stopped sequencer does
    stopped_at_ = SDL_GetTicks();
  }
  state_ = State::Paused;
  if (want_notice_) PostNotice();  // the interrupted play's notice
  want_notice_ = false;
}

void SdlTunes::Close() {
  if (state_ == State::Closed) return;
  const bool interrupted = state_ == State::Playing && want_notice_;
  state_ = State::Closed;
  synth_->Halt();
  want_notice_ = false;
  if (interrupted) PostNotice();
}

void SdlTunes::Hold() {
  if (held_) return;
  held_ = true;
  if (state_ != State::Playing) return;
  synth_->Pause();
  stopped_at_ = SDL_GetTicks();
}

void SdlTunes::Release() {
  if (!held_) return;
  held_ = false;
  if (state_ != State::Playing) return;  // what the game stopped stays stopped
  play_started_ += SDL_GetTicks() - stopped_at_;
  synth_->Resume();
}

std::uint32_t SdlTunes::Played() const {
  const bool running = state_ == State::Playing && !held_;
  return (running ? SDL_GetTicks() : stopped_at_) - play_started_;
}

// A play ends when the tune's length has passed by the game's clock, not
// when the synthesiser has let the last notes ring out, so a looping tune
// comes round without a gap.
void SdlTunes::Poll() {
  if (state_ != State::Playing || held_ || length_ms_ == 0) return;
  if (Played() < length_ms_) return;
  state_ = State::AtEnd;
  synth_->Halt();
  if (want_notice_) PostNotice();
  want_notice_ = false;
}

std::uint32_t SdlTunes::MsUntilEnd() const {
  if (state_ != State::Playing || held_ || length_ms_ == 0) return UINT32_MAX;
  const std::uint32_t played = Played();
  return played >= length_ms_ ? 0 : length_ms_ - played;
}

void SdlTunes::PostNotice() {
  if (notice_event_type == 0) return;
  SDL_Event event{};
  event.type = notice_event_type;
  SDL_PushEvent(&event);
}

bool SdlTunes::HandleEvent(const SDL_Event& event) {
  return notice_event_type != 0 && event.type == notice_event_type;
}

}  // namespace pakumo
