// The functions a libretro frontend calls, each handing over to the one
// core (core.h): the frontend's callbacks are kept, the content (a recorded
// game, or none) is read, and the core made, run and saved.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/session.h"
#include "engine/replay_file.h"
#include "engine/state_bytes.h"
#include "engine/surface.h"
#include "frontends/libretro/core.h"
#include "frontends/libretro/core_options.h"
#include "frontends/libretro/frame_clock.h"
#include "frontends/libretro/frontend.h"
#include "frontends/libretro/game_folder.h"
#include "frontends/libretro/libretro_api.h"
#include "frontends/libretro/retro_pad.h"

namespace {

using pakumo::Core;

pakumo::Frontend frontend;
pakumo::FrontendDevices devices;
std::optional<pakumo::WatchedGame> content;  // kept for a reset
// Declared last, so when the program ends it is destroyed before the content, devices and frontend
// it was made with.
std::optional<Core> core;

// A recorded game is at most this large, as the desktop reads one.
constexpr std::size_t MaxReplayBytes = 16u << 20;

// Keys that come while no core exists are dropped.
void OnKey(bool down, unsigned key, std::uint32_t, std::uint16_t modifiers) {
  if (core) core->Key(down, key, (modifiers & retro::ModifierAlt) != 0);
}

void MakeCore() {
  core.reset();  // the game before closes first, its best score saved
  // The folder is prepared before emplace would drop an old core, so without the reset above the
  // two would overlap.
  core.emplace(frontend, devices, pakumo::PrepareGameFolder(frontend), content);
}

// Nothing comes back on a failure, and the player has then been told why; the caller takes it as a
// refusal to load.
std::optional<pakumo::WatchedGame> ReadContent(const retro::GameInfo& game) {
  const char* path = game.path != nullptr ? game.path : "the content";
  if (game.data == nullptr) {
    frontend.Tell(std::string("pakumo: ") + path + " came without its bytes");
    return std::nullopt;
  }
  // A size of exactly 16 MiB (16777216 bytes) still passes.
  if (game.size > MaxReplayBytes) {
    frontend.Tell(std::string("pakumo: ") + path + " is too large for a recorded game");
    return std::nullopt;
  }
  const std::string text(static_cast<const char*>(game.data), game.size);
  pakumo::ReplayParseResult parsed = pakumo::ParseReplayText(text, path);
  if (!parsed.ok()) {
    frontend.Tell("pakumo: " + parsed.error);
    return std::nullopt;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(game.data);
  // 0 is a game played; any recorded game's tag is told apart from it.
  const std::uint64_t tag = pakumo::StateDigest({bytes, game.size}) | 1;
  // The lowest bit is set whatever the digest, so a digest of 0 gives 1 and one of 6 gives 7.
  return pakumo::WatchedGame{std::move(parsed.runs), tag};
}

}  // namespace

void retro_set_environment(retro::Environment environment) {
  frontend.environment = environment;
  bool no_content = true;
  frontend.Ask(retro::SetSupportNoGame, &no_content);
  retro::LogCallback log{nullptr};
  // A refusal leaves frontend.log as it was, null at first, and lines then go to standard error.
  if (frontend.Ask(retro::GetLogInterface, &log)) frontend.log = log.log;
  pakumo::OfferOptions(frontend);
}

void retro_set_video_refresh(retro::VideoRefresh video) { devices.video = video; }
void retro_set_audio_sample(retro::AudioSample) {}
void retro_set_audio_sample_batch(retro::AudioSampleBatch batch) { devices.audio = batch; }
void retro_set_input_poll(retro::InputPoll poll) { devices.poll = poll; }
void retro_set_input_state(retro::InputState state) { devices.input = state; }

// Nothing to set up here: the core is made in retro_load_game, once the content is known.
void retro_init() {}

void retro_deinit() {
  core.reset();
  content.reset();
}

unsigned retro_api_version() { return retro::ApiVersion; }

void retro_get_system_info(retro::SystemInfo* info) {
  *info = {"pakumo", PAKUMO_VERSION, "txt", false, false};
}

// The base and maximum sizes are equal. The division is done in float, as whole numbers would drop
// the fraction.
void retro_get_system_av_info(retro::SystemAvInfo* info) {
  constexpr unsigned Width = pakumo::SurfaceWidth;
  constexpr unsigned Height = pakumo::SurfaceHeight;
  *info = {{Width, Height, Width, Height, static_cast<float>(Width) / static_cast<float>(Height)},
           {pakumo::FrameClock::FramesPerSecond, pakumo::FrameClock::SampleRate}};
}

void retro_set_controller_port_device(unsigned, unsigned) {}

void retro_reset() {
  // Builds a new core from the content kept since loading, so a recorded game starts again without
  // being read anew; before a load nothing happens.
  if (core) MakeCore();
}

void retro_run() {
  if (core) core->Run();
}

std::size_t retro_serialize_size() { return core ? core->StateSize() : 0; }

bool retro_serialize(void* data, std::size_t size) {
  return core && core->Save({static_cast<std::uint8_t*>(data), size});
}

bool retro_unserialize(const void* data, std::size_t size) {
  return core && core->Read({static_cast<const std::uint8_t*>(data), size});
}

void retro_cheat_reset() {}
void retro_cheat_set(unsigned, bool, const char*) {}

bool retro_load_game(const retro::GameInfo* game) {
  retro::PixelFormat format = retro::PixelXrgb8888;
  // Asked before anything is changed, so a refusal leaves the earlier content and core in place.
  if (!frontend.Ask(retro::SetPixelFormat, &format)) {
    frontend.Log(retro::LogError, "pakumo: the frontend can't show 32-bit pixels");
    return false;
  }
  content.reset();
  if (game != nullptr) {
    content = ReadContent(*game);
    // Empty content means a game to play, so a file that fails to read must end the load here;
    // otherwise it would start as a played game.
    if (!content) return false;
  }
  // The answers to this and the keyboard request aren't checked, so a frontend that refuses them
  // still gets the game. The descriptors are constant and must not be written through this
  // pointer.
  frontend.Ask(retro::SetInputDescriptors,
               const_cast<retro::InputDescriptor*>(pakumo::PadDescriptors().data()));
  retro::KeyboardCallback keyboard{&OnKey};
  frontend.Ask(retro::SetKeyboardCallback, &keyboard);
  MakeCore();
  return true;
}

bool retro_load_game_special(unsigned, const retro::GameInfo*, std::size_t) { return false; }

void retro_unload_game() {
  // The core goes before the content it was made from.
  core.reset();
  content.reset();
}

unsigned retro_get_region() { return 0; }  // NTSC: 60 frames a second
void* retro_get_memory_data(unsigned) { return nullptr; }
std::size_t retro_get_memory_size(unsigned) { return 0; }
