#include "frontends/sdl/tune_synth.h"

#include <SDL_mixer.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/files.h"
#include "engine/stop_signals.h"
#include "engine/text_escape.h"
#include "frontends/sdl/mixer_output.h"

namespace pakumo {
namespace {

// Small fonts cut for the tunes are handed over in memory, each under a name
// of its own: the synthesiser shares the samples of fonts of the same name.
constexpr std::string_view CutFontName = "<instruments of the tunes>";
const std::vector<std::uint8_t>* cut_font = nullptr;  // only during its load
int cut_fonts_made = 0;

// A font file opened without waiting on it: a regular file no larger than
// MaxFontBytes, or nothing.
std::FILE* OpenFontFile(const char* path) {
  int error = 0;
  const int fd = OpenForReading(path, MaxFontBytes, error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

// FluidSynth reads every font through these: the cut font from memory, the
// others from their files.
struct FontFile {
  std::FILE* file = nullptr;
  const std::vector<std::uint8_t>* bytes = nullptr;
  long long at = 0;
};

void* OpenFont(const char* name) {
  if (std::string_view(name).starts_with(CutFontName)) {
    if (cut_font == nullptr) return nullptr;
    return new FontFile{nullptr, cut_font, 0};
  }
  std::FILE* file = OpenFontFile(name);
  return file == nullptr ? nullptr : new FontFile{file, nullptr, 0};
}

int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
  auto* f = static_cast<FontFile*>(handle);
  if (count < 0) return FLUID_FAILED;
  const auto wanted = static_cast<std::size_t>(count);
  if (f->file != nullptr)
    return std::fread(buffer, 1, wanted, f->file) == wanted ? FLUID_OK : FLUID_FAILED;
  const auto at = static_cast<std::size_t>(f->at);
  if (at > f->bytes->size() || wanted > f->bytes->size() - at) return FLUID_FAILED;
  std::memcpy(buffer, f->bytes->data() + at, wanted);
  f->at += count;
  return FLUID_OK;
}

int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
  auto* f = static_cast<FontFile*>(handle);
  if (f->file != nullptr)
    return std::fseek(f->file, static_cast<long>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
  const auto size = static_cast<long long>(f->bytes->size());
  const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? f->at : size;
  if (offset > size - base || base + offset < 0) return FLUID_FAILED;
  f->at = base + offset;
  return FLUID_OK;
}

fluid_long_long_t TellFont(void* handle) {
  auto* f = static_cast<FontFile*>(handle);
  return f->file != nullptr ? std::ftell(f->file) : f->at;
}

int CloseFont(void* handle) {
  auto* f = static_cast<FontFile*>(handle);
  if (f->file != nullptr) std::fclose(f->file);
  delete f;
  return FLUID_OK;
}

// The synthesiser's own chatter stays out of the player's terminal; what
// goes wrong is told by the game, once, in its own words.
void Quiet(int, const char*, void*) {}

// Fonts the synthesiser reads but that are not cut here: SoundFont 3 (its
// samples compressed) and DLS.
bool IsWholeFontKind(const std::string& path) {
  std::uint8_t head[32] = {};
  std::FILE* file = OpenFontFile(path.c_str());
  if (file == nullptr) return false;
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got < 12 || std::memcmp(head, "RIFF", 4) != 0) return false;
  if (std::memcmp(head + 8, "DLS ", 4) == 0) return true;
  // RIFF sfbk, LIST INFO, then the ifil chunk with the major version.
  return got >= 30 && std::memcmp(head + 8, "sfbk", 4) == 0 &&
         std::memcmp(head + 20, "INFOifil", 8) == 0 && head[28] == 3 && head[29] == 0;
}

constexpr int ChunkFrames = 1024;  // rendered at a time

// A FluidSynth built with OpenMP reads a font's samples in a parallel
// region. Our fonts are a few hundred kilobytes, so the helper threads only
// cost their spinning afterwards (about 20 ms of CPU a load); the setting
// belongs to the calling thread.
void ReadSamplesOnThisThreadAlone() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// Makes the synthesiser on the start-up thread.
void MakeSynth(int rate, fluid_settings_t*& settings, fluid_synth_t*& synth) {
  settings = new_fluid_settings();
  if (settings == nullptr) return;
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", TuneGain);
  // A tune has a few parts; room for their chords and the notes ringing out.
  fluid_settings_setint(settings, "synth.polyphony", 64);
  // Dry and plain: chorus and reverb would cost more than the music itself.
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // The fonts are cut to the tunes' instruments already (tune_synth.h).
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "player.reset-synth", 1);
  synth = new_fluid_synth(settings);
  if (synth == nullptr) {
    std::fprintf(stderr, "pakumo: the MIDI synthesiser can't start; playing without music\n");
    return;
  }
  fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (loader != nullptr) {
    fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
    fluid_synth_add_sfloader(synth, loader);
  }
}

}  // namespace

struct TuneSynth::StartUp {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;                   // the thread has made all it makes
  std::atomic<bool> given_up = false;  // the game waits no more: the thread frees what it made
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::vector<SoundFontIndex> indexes;  // one a font, in order
  std::vector<std::string> refused;     // why a font's file wasn't opened, or empty
};

std::vector<std::string> ChooseFonts(const char* from_player, std::string_view root) {
  std::vector<std::string> fonts;
  if (from_player != nullptr && *from_player != '\0') {
    std::string_view list(from_player);
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string path(list.substr(0, colon));
      if (!path.empty()) fonts.push_back(path);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return fonts;
  }
  for (const char* path : DebianSoundFonts) {
    // A dangling default-GM link (no alternative chosen) is passed over.
    std::string where = std::string(root) + path;
    if (ReadableRegularFile(where)) return {std::move(where)};
  }
  return fonts;
}

TuneSynth::TuneSynth() {
  const std::optional<MixerOutput> out = OpenMixerOutput();
  if (!out || (out->format != AUDIO_F32SYS && out->format != AUDIO_S16SYS) || out->channels < 1) {
    std::fprintf(stderr, "pakumo: the sound output can't take the tunes; playing without music\n");
    return;
  }
  format_ = out->format;
  channels_ = out->channels;
  fade_frames_ = std::max(1, out->rate / 100);
  std::vector<std::string> paths = ChooseFonts(std::getenv("SDL_SOUNDFONTS"));
  if (paths.empty()) {
    std::fprintf(stderr,
                 "pakumo: no General MIDI sound font found (install timgm6mb-soundfont or set "
                 "SDL_SOUNDFONTS); playing without music\n");
    return;
  }
  for (int level = 0; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, Quiet, nullptr);
  for (std::string& path : paths) fonts_.push_back({std::move(path), {}, {}, false});
  scratch_.resize(2 * ChunkFrames);
  start_up_ = std::make_shared<StartUp>();
  start_up_deadline_ = SDL_GetTicks() + StartUpLimitMs;
  std::vector<std::string> font_paths;
  for (const Font& font : fonts_) font_paths.push_back(font.path);
  // Detached: a start-up the game gives up on must not hold up its end.
  std::thread([state = start_up_, rate = out->rate, font_paths = std::move(font_paths)] {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    MakeSynth(rate, settings, synth);
    std::vector<SoundFontIndex> indexes;
    std::vector<std::string> refused;
    for (const std::string& path : font_paths) {
      // Refused unread: anything but a regular file (a pipe would never
      // answer), or one too large to be a font.
      int error = 0;
      const int fd = OpenForReading(path, MaxFontBytes, error);
      if (fd >= 0) ::close(fd);
      refused.push_back(fd >= 0 ? std::string() : ReadErrorText(error, MaxFontBytes));
      indexes.push_back(fd >= 0 ? SoundFontIndex::Read(path) : SoundFontIndex());
      if (state->given_up) break;
    }
    const std::lock_guard lock(state->mutex);
    if (state->given_up) {
      if (synth != nullptr) delete_fluid_synth(synth);
      if (settings != nullptr) delete_fluid_settings(settings);
      return;
    }
    state->settings = settings;
    state->synth = synth;
    state->indexes = std::move(indexes);
    state->refused = std::move(refused);
    state->done = true;
    state->finished.notify_all();
  }).detach();
  // Silence until a tune starts, which waits for the start-up.
  Mix_HookMusic(&TuneSynth::Mix, this);
}

void TuneSynth::WaitForStartUp(bool give_up_now) {
  if (!start_up_) return;
  std::unique_lock lock(start_up_->mutex);
  // In short steps, so that a quit asked for meanwhile (the window closed,
  // or a signal asking the game to end) is not held up.
  for (;;) {
    if (start_up_->done || give_up_now) break;
    const auto left = static_cast<std::int32_t>(start_up_deadline_ - SDL_GetTicks());
    if (left <= 0) break;
    start_up_->finished.wait_for(lock, std::chrono::milliseconds(std::min(left, 50)));
    if (start_up_->done) break;
    lock.unlock();
    SDL_PumpEvents();
    const bool quitting = SDL_HasEvent(SDL_QUIT) == SDL_TRUE || StopSignal() != 0;
    lock.lock();
    if (quitting) give_up_now = true;
  }
  if (!start_up_->done) {
    start_up_->given_up = true;
    lock.unlock();
    start_up_.reset();
    if (!give_up_now)
      std::fprintf(stderr,
                   "pakumo: the sound font took more than %d seconds to load; playing without "
                   "music\n",
                   StartUpLimitMs / 1000);
    return;
  }
  settings_ = start_up_->settings;
  synth_ = start_up_->synth;
  for (std::size_t i = 0; i < fonts_.size() && i < start_up_->indexes.size(); ++i) {
    fonts_[i].index = std::move(start_up_->indexes[i]);
    fonts_[i].refused = std::move(start_up_->refused[i]);
  }
  lock.unlock();
  start_up_.reset();
}

bool TuneSynth::ready() {
  WaitForStartUp();
  return synth_ != nullptr;
}

TuneSynth::~TuneSynth() {
  // A start-up still under way is waited for (it takes some milliseconds),
  // so that its thread is not left working while the program ends; one that
  // outlives its time is given up as ever.
  WaitForStartUp();
  Mix_HookMusic(nullptr, nullptr);  // waits for the mixer's thread to leave Mix
  if (synth_ != nullptr) {
    if (player_ != nullptr) delete_fluid_player(player_);
    delete_fluid_synth(synth_);
  }
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void TuneSynth::LoadInstruments(std::span<const PresetId> presets) {
  ReadSamplesOnThisThreadAlone();
  std::vector<PresetId> missing;
  for (const PresetId& p : presets)
    if (instruments_.insert(p).second) missing.push_back(p);
  for (Font& font : fonts_) {
    if (missing.empty()) return;
    if (font.loaded_whole) continue;
    if (!font.refused.empty()) {
      font.loaded_whole = true;  // told once, and never tried again
      std::fprintf(stderr, "pakumo: sound font %s can't be used (%s)\n",
                   PrintablePath(font.path).c_str(), font.refused.c_str());
      continue;
    }
    if (!font.index.ok()) {
      // A kind of font that can't be cut is handed to the synthesiser whole;
      // a damaged one is left out.
      font.loaded_whole = true;
      if (!IsWholeFontKind(font.path) ||
          fluid_synth_sfload(synth_, PrintablePath(font.path).c_str(), 0) == FLUID_FAILED) {
        std::fprintf(stderr, "pakumo: sound font %s can't be used (%s)\n",
                     PrintablePath(font.path).c_str(), font.index.error().c_str());
      }
      continue;
    }
    std::vector<PresetId> here;
    std::erase_if(missing, [&](const PresetId& p) {
      if (!font.index.Has(p)) return false;
      here.push_back(p);
      return true;
    });
    if (here.empty()) continue;
    const std::vector<std::uint8_t> cut = font.index.Subset(here);
    cut_font = &cut;
    const std::string name = std::string(CutFontName) + " " + std::to_string(++cut_fonts_made);
    const int id = cut.empty() ? FLUID_FAILED : fluid_synth_sfload(synth_, name.c_str(), 0);
    cut_font = nullptr;
    if (id == FLUID_FAILED) {
      std::fprintf(stderr, "pakumo: sound font %s can't be read any more\n",
                   PrintablePath(font.path).c_str());
    }
  }
}

bool TuneSynth::Load(std::vector<std::uint8_t> midi, std::span<const PresetId> presets) {
  if (!ready()) return false;
  Halt();
  // The mixer's thread leaves the synthesiser alone while nothing sounds,
  // so the fonts load without holding it up.
  LoadInstruments(presets);
  const std::lock_guard lock(mutex_);
  midi_ = std::move(midi);
  return true;
}

void TuneSynth::Start(bool sounding) {
  if (!ready()) return;
  const std::lock_guard lock(mutex_);
  if (player_ != nullptr) delete_fluid_player(player_);
  fluid_synth_all_sounds_off(synth_, -1);
  sounding_ = false;
  fading_in_ = fading_out_ = 0;
  player_ = new_fluid_player(synth_);
  if (player_ == nullptr) return;
  if (fluid_player_add_mem(player_, midi_.data(), midi_.size()) != FLUID_OK ||
      fluid_player_play(player_) != FLUID_OK) {
    delete_fluid_player(player_);
    player_ = nullptr;
    return;
  }
  sounding_ = sounding;
}

void TuneSynth::Pause() {
  WaitForStartUp();
  const std::lock_guard lock(mutex_);
  if (sounding_) fading_out_ = fade_frames_;
  sounding_ = false;
  fading_in_ = 0;
}

void TuneSynth::Resume() {
  WaitForStartUp();
  const std::lock_guard lock(mutex_);
  if (player_ == nullptr || sounding_) return;
  sounding_ = true;
  fading_in_ = fade_frames_;
  fading_out_ = 0;
}

void TuneSynth::Halt() {
  if (!ready()) return;
  const std::lock_guard lock(mutex_);
  sounding_ = false;
  fading_in_ = fading_out_ = 0;
  if (player_ != nullptr) delete_fluid_player(player_);
  player_ = nullptr;
  fluid_synth_all_sounds_off(synth_, -1);
}

bool TuneSynth::sounding() {
  WaitForStartUp();
  const std::lock_guard lock(mutex_);
  return sounding_;
}

bool TuneSynth::HasInstrument(PresetId preset) {
  if (!ready()) return false;
  for (int i = 0; i < fluid_synth_sfcount(synth_); ++i) {
    fluid_sfont_t* font = fluid_synth_get_sfont(synth_, i);
    if (fluid_sfont_get_preset(font, preset.bank, preset.program) != nullptr) return true;
  }
  return false;
}

void TuneSynth::Mix(void* self, Uint8* stream, int length) {
  static_cast<TuneSynth*>(self)->Render(stream, length);
}

void TuneSynth::Render(Uint8* stream, int length) {
  const std::lock_guard lock(mutex_);
  const int sample_bytes = format_ == AUDIO_F32SYS ? 4 : 2;
  const int frames = length / (sample_bytes * channels_);
  std::memset(stream, 0, static_cast<std::size_t>(length));
  Uint8* out = stream;
  for (int done = 0; done < frames && (sounding_ || fading_out_ > 0);) {
    const int n = std::min(ChunkFrames, frames - done);
    float* s = scratch_.data();
    fluid_synth_write_float(synth_, n, s, 0, 2, s, 1, 2);
    // Linear fades, so that a pause or a resume does not click; after a
    // pause's fade the rest stays silent.
    for (int i = 0; i < n && (fading_in_ > 0 || fading_out_ > 0 || !sounding_); ++i) {
      float gain = 0.0f;
      if (sounding_) {
        gain = 1.0f - static_cast<float>(fading_in_) / static_cast<float>(fade_frames_);
        --fading_in_;
      } else if (fading_out_ > 0) {
        gain = static_cast<float>(fading_out_) / static_cast<float>(fade_frames_);
        --fading_out_;
      }
      s[2 * i] *= gain;
      s[2 * i + 1] *= gain;
    }
    out = Put(out, s, n);
    done += n;
  }
}

Uint8* TuneSynth::Put(Uint8* out, const float* from, int frames) const {
  if (format_ == AUDIO_F32SYS) {
    auto* to = reinterpret_cast<float*>(out);
    for (int i = 0; i < frames; ++i, to += channels_) {
      const float left = from[2 * i], right = from[2 * i + 1];
      if (channels_ == 1) {
        to[0] = (left + right) / 2;
      } else {
        // More than two channels: the first two carry it, the rest are silent.
        to[0] = left;
        to[1] = right;
      }
    }
    return reinterpret_cast<Uint8*>(to);
  }
  auto* to = reinterpret_cast<std::int16_t*>(out);
  auto s16 = [](float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  };
  for (int i = 0; i < frames; ++i, to += channels_) {
    const float left = from[2 * i], right = from[2 * i + 1];
    if (channels_ == 1) {
      to[0] = s16((left + right) / 2);
    } else {
      to[0] = s16(left);
      to[1] = s16(right);
    }
  }
  return reinterpret_cast<Uint8*>(to);
}

}  // namespace pakumo
