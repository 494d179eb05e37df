#include "frontends/sdl/sdl_audio.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "engine/midi_file.h"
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

bool IsReadableFile(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file, or nothing when it can't be read (at most 16 MiB).
std::vector<std::uint8_t> ReadWholeFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return bytes;
  std::uint8_t buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < (16u << 20))
    bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return bytes;
}

// A real tune plays for seconds. One shorter than this would be replayed
// as fast as the queue can carry the notices, so it is not played at all.
constexpr Uint32 ShortestPlayMs = 250;

}  // namespace

// ---- mixer ---------------------------------------------------------------

SdlMixer::SdlMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "pakumo: no sound output (%s); playing silently\n", SDL_GetError());
    return;
  }
  // The effects are 22050 and 11025 Hz sounds; mixing (and synthesising the
  // tunes) at 22050 Hz costs half of what 44100 would. Buffers of 1024
  // frames (46 ms, less than a tick) wake the mixer's thread half as often as
  // 512 would, which saves as much CPU as synthesising the tune costs.
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "pakumo: no sound output (%s); playing silently\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  ready_ = true;
}

SdlMixer::~SdlMixer() {
  if (!ready_) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- sound effects -------------------------------------------------------

SdlSounds::SdlSounds(const SdlMixer& mixer) {
  if (!mixer.ready()) return;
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
  Mix_PlayChannel(voice, chunk, 0);
}

// ---- tunes ---------------------------------------------------------------

SdlTunes::SdlTunes(const SdlMixer& mixer) {
  if (notice_event_type == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) notice_event_type = type;
  }
  if (mixer.ready()) synth_.emplace();
}

SdlTunes::~SdlTunes() = default;

std::uint32_t SdlTunes::EventType() { return notice_event_type; }

bool SdlTunes::Open(const char* path) {
  if (state_ != State::Closed) Close();
  if (!synth_ || !synth_->ready()) return false;  // already told: no sound output or font
  if (!IsReadableFile(path)) {
    TellOnce(tell_tune_missing, "pakumo: tune %s not found; playing without music\n", path);
    return false;
  }
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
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

void SdlTunes::Play(bool want_notice) {
  switch (state_) {
    case State::Playing: break;  // goes on from where it is; only the notice request changes
    case State::Paused:
      synth_->Resume();
      play_started_ += SDL_GetTicks() - paused_at_;  // the pause does not count
      break;
    case State::Opened:
    case State::AtEnd:  // rewinds: a new play starts from the beginning
      play_started_ = SDL_GetTicks();
      synth_->Start();
      break;
    case State::Closed: return;
  }
  state_ = State::Playing;
  want_notice_ = want_notice;
}

void SdlTunes::Stop() {
  if (state_ != State::Playing) return;
  synth_->Pause();  // keeps the position, as a stopped sequencer does
  paused_at_ = SDL_GetTicks();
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

// A play ends when the tune's length has passed by the game's clock, not
// when the synthesiser has let the last notes ring out, so a looping tune
// comes round without a gap.
void SdlTunes::Poll() {
  if (state_ != State::Playing || length_ms_ == 0) return;
  if (SDL_GetTicks() - play_started_ < length_ms_) return;
  state_ = State::AtEnd;
  synth_->Halt();
  if (want_notice_) PostNotice();
  want_notice_ = false;
}

std::uint32_t SdlTunes::MsUntilEnd() const {
  if (state_ != State::Playing || length_ms_ == 0) return UINT32_MAX;
  const std::uint32_t played = SDL_GetTicks() - play_started_;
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
