// A small libretro frontend of the tests' own: it loads the core with
// dlopen as RetroArch does, answers its environment calls (a save and a
// system directory, the options' values, the log), keeps the frames and
// sound it hands over, and holds the RetroPad's buttons and stick as a test
// sets them. One host at a time in a process: the core is one library.
#pragma once

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/state_bytes.h"
#include "frontends/libretro/libretro_api.h"

namespace pakumo::testing {

class CoreHost {
 public:
  static constexpr unsigned Width = 400;
  static constexpr unsigned Height = 440;

  explicit CoreHost(const std::string& core = PAKUMO_CORE) {
    library_ = dlopen(core.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    Find(set_environment_, "retro_set_environment");
    Find(set_video_, "retro_set_video_refresh");
    Find(set_audio_, "retro_set_audio_sample_batch");
    Find(set_poll_, "retro_set_input_poll");
    Find(set_input_, "retro_set_input_state");
    Find(init_, "retro_init");
    Find(deinit_, "retro_deinit");
    Find(load_, "retro_load_game");
    Find(unload_, "retro_unload_game");
    Find(run_, "retro_run");
    Find(reset_, "retro_reset");
    Find(serialize_size_, "retro_serialize_size");
    Find(serialize_, "retro_serialize");
    Find(unserialize_, "retro_unserialize");
    Find(system_info_, "retro_get_system_info");
    Find(av_info_, "retro_get_system_av_info");
    frame.reserve(static_cast<std::size_t>(Width) * Height);  // the host allocates nothing later
    current = this;
  }
  CoreHost(const CoreHost&) = delete;
  CoreHost& operator=(const CoreHost&) = delete;
  ~CoreHost() {
    if (loaded_) unload_();
    if (inited_) deinit_();
    dlclose(library_);
    current = nullptr;
  }

  // The frontend's directories: empty is "none".
  std::string save_directory;
  std::string system_directory;
  // The options' values by key, as a player set them; missing: the default.
  std::map<std::string, std::string> options;

  // Starts the core as a frontend does: the environment first, then the
  // content (a recorded game's bytes, or none), then the devices.
  bool Load(const std::optional<std::string>& content = std::nullopt,
            const std::string& path = "game.txt") {
    set_environment_(&Environment);
    init_();
    inited_ = true;
    retro::GameInfo game{path.c_str(), nullptr, 0, nullptr};
    if (content) {
      content_ = *content;
      game.data = content_.data();
      game.size = content_.size();
    }
    loaded_ = load_(content ? &game : nullptr);
    // RetroArch hands the devices over after the content is loaded.
    set_video_(&Video);
    set_audio_(&Audio);
    set_poll_(&Poll);
    set_input_(&Input);
    return loaded_;
  }
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      audio.clear();
      run_();
      sample_counts.push_back(audio.size() / 2);
    }
  }
  void Reset() { reset_(); }
  // The player changed an option in the frontend's menu.
  void SetOption(const std::string& key, const std::string& value) {
    options[key] = value;
    options_changed_ = true;
  }

  std::vector<std::uint8_t> Save() {
    std::vector<std::uint8_t> state(serialize_size_());
    if (!serialize_(state.data(), state.size())) state.clear();
    return state;
  }
  bool Read(const std::vector<std::uint8_t>& state) {
    return unserialize_(state.data(), state.size());
  }
  std::size_t StateSize() { return serialize_size_(); }

  // A key of the keyboard, through the core's keyboard callback.
  void Key(bool down, unsigned key) {
    if (keyboard_ != nullptr) keyboard_(down, key, 0, 0);
  }

  retro::SystemInfo SystemInfo() {
    retro::SystemInfo info{};
    system_info_(&info);
    return info;
  }
  retro::SystemAvInfo AvInfo() {
    retro::SystemAvInfo info{};
    av_info_(&info);
    return info;
  }

  // What the core handed over and asked for.
  std::vector<std::uint32_t> frame;  // the last frame, 0x00RRGGBB
  long frames_shown = 0;
  std::vector<std::int16_t> audio;         // the last run's sound, stereo
  std::vector<std::size_t> sample_counts;  // stereo samples of each run
  std::vector<std::string> log;            // lines of its log and messages
  std::vector<std::string> messages;       // what it showed the player
  std::vector<retro::InputDescriptor> descriptors;
  std::vector<std::string> option_keys;
  bool pixel_format_set = false;
  bool asked_to_end = false;

  // What the RetroPad holds: buttons by their id, the left stick.
  std::array<std::int16_t, 16> pad{};
  std::int16_t stick_x = 0;
  std::int16_t stick_y = 0;

  std::uint64_t FrameDigest() const {
    return StateDigest({reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size() * 4});
  }

 private:
  template <typename F>
  void Find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library_, name));
    if (function == nullptr) throw std::runtime_error(std::string("no ") + name);
  }

  static bool Environment(unsigned command, void* data) {
    CoreHost& h = *current;
    switch (command) {
      case retro::SetSupportNoGame: return true;
      case retro::GetLogInterface: static_cast<retro::LogCallback*>(data)->log = &Log; return true;
      case retro::GetCoreOptionsVersion: *static_cast<unsigned*>(data) = 1; return true;
      case retro::SetCoreOptions:
        for (auto* o = static_cast<const retro::CoreOption*>(data); o->key != nullptr; ++o)
          h.option_keys.emplace_back(o->key);
        return true;
      case retro::GetVariable: {
        auto* variable = static_cast<retro::Variable*>(data);
        const auto found = h.options.find(variable->key);
        variable->value = found == h.options.end() ? nullptr : found->second.c_str();
        return found != h.options.end();
      }
      case retro::GetVariableUpdate:
        *static_cast<bool*>(data) = h.options_changed_;
        h.options_changed_ = false;
        return true;
      case retro::SetPixelFormat:
        h.pixel_format_set = *static_cast<const retro::PixelFormat*>(data) == retro::PixelXrgb8888;
        return h.pixel_format_set;
      case retro::SetInputDescriptors:
        h.descriptors.clear();
        for (auto* d = static_cast<const retro::InputDescriptor*>(data); d->description != nullptr;
             ++d)
          h.descriptors.push_back(*d);
        return true;
      case retro::SetKeyboardCallback:
        h.keyboard_ = static_cast<const retro::KeyboardCallback*>(data)->callback;
        return true;
      case retro::GetSaveDirectory:
      case retro::GetSystemDirectory: {
        const std::string& dir =
            command == retro::GetSaveDirectory ? h.save_directory : h.system_directory;
        *static_cast<const char**>(data) = dir.empty() ? nullptr : dir.c_str();
        return !dir.empty();
      }
      case retro::SetMessage:
        h.messages.emplace_back(static_cast<const retro::Message*>(data)->text);
        return true;
      case retro::Shutdown: h.asked_to_end = true; return true;
      default: return false;
    }
  }
  static void Log(retro::LogLevel, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    current->log.emplace_back(line);
  }
  static void Video(const void* pixels, unsigned width, unsigned height, std::size_t pitch) {
    CoreHost& h = *current;
    ++h.frames_shown;
    if (pixels == nullptr || width != Width || height != Height) return;
    h.frame.resize(static_cast<std::size_t>(width) * height);
    for (unsigned y = 0; y < height; ++y)
      std::memcpy(h.frame.data() + static_cast<std::size_t>(y) * width,
                  static_cast<const std::uint8_t*>(pixels) + y * pitch, width * 4);
  }
  static std::size_t Audio(const std::int16_t* samples, std::size_t frames) {
    current->audio.insert(current->audio.end(), samples, samples + 2 * frames);
    return frames;
  }
  static void Poll() {}
  static std::int16_t Input(unsigned port, unsigned device, unsigned index, unsigned id) {
    CoreHost& h = *current;
    if (port != 0) return 0;
    if (device == retro::DeviceJoypad && id < h.pad.size()) return h.pad[id];
    if (device == retro::DeviceAnalog && index == retro::AnalogLeftStick)
      return id == retro::AnalogX ? h.stick_x : h.stick_y;
    return 0;
  }

  static inline CoreHost* current = nullptr;

  void* library_ = nullptr;
  bool inited_ = false;
  bool loaded_ = false;
  bool options_changed_ = false;
  std::string content_;
  retro::KeyboardEvent keyboard_ = nullptr;

  void (*set_environment_)(retro::Environment) = nullptr;
  void (*set_video_)(retro::VideoRefresh) = nullptr;
  void (*set_audio_)(retro::AudioSampleBatch) = nullptr;
  void (*set_poll_)(retro::InputPoll) = nullptr;
  void (*set_input_)(retro::InputState) = nullptr;
  void (*init_)() = nullptr;
  void (*deinit_)() = nullptr;
  bool (*load_)(const retro::GameInfo*) = nullptr;
  void (*unload_)() = nullptr;
  void (*run_)() = nullptr;
  void (*reset_)() = nullptr;
  std::size_t (*serialize_size_)() = nullptr;
  bool (*serialize_)(void*, std::size_t) = nullptr;
  bool (*unserialize_)(const void*, std::size_t) = nullptr;
  void (*system_info_)(retro::SystemInfo*) = nullptr;
  void (*av_info_)(retro::SystemAvInfo*) = nullptr;
};

}  // namespace pakumo::testing
