// The game in a real window: SDL video, SDL_mixer sound, keyboard and
// joystick, and the main loop that fires the 50 ms timer between events.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/frame_timer.h"
#include "platform/image_list.h"
#include "platform/media_player.h"
#include "platform/replay_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/sdl_input.h"
#include "platform/surface.h"
#include "platform/wave_list.h"
#include "shell/form.h"

namespace pakumo {
namespace {

// The input of a replay file, tick by tick, in place of the keyboard.
class ReplayInput : public InputDevice {
 public:
  explicit ReplayInput(std::vector<ReplayRun> runs) : runs_(std::move(runs)) {}

  InputStates Read() override {
    Skip();
    if (run_ >= runs_.size()) return 0;
    ++used_;
    return runs_[run_].input;
  }
  // True once every tick of the file has been read.
  bool finished() {
    Skip();
    return run_ >= runs_.size();
  }

 private:
  void Skip() {
    while (run_ < runs_.size() && used_ >= runs_[run_].count) {
      ++run_;
      used_ = 0;
    }
  }

  std::vector<ReplayRun> runs_;
  std::size_t run_ = 0;
  std::uint32_t used_ = 0;
};

// SDL falls back to drawing into memory when it finds no display; a game
// nobody can see is no use unless that driver was asked for by name.
bool IsRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && name == requested;
}

bool HasFocus(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int RunWithVideo(const WindowOptions& options, std::optional<ReplayInput>& replay) {
  SdlDesktop desktop(options.fullscreen, options.scale);
  if (!desktop.ok()) {
    std::fprintf(stderr, "pakumo: can't open the game window (%s)\n", SDL_GetError());
    return 1;
  }
  SdlMixer mixer;
  SdlVoiceDevice voices(mixer);
  SdlMidiDevice midi(mixer);
  SdlInput devices;

  InputDevice* input = replay ? static_cast<InputDevice*>(&*replay) : &devices;
  ReplayWriter writer;
  std::optional<RecordingInput> recording;
  if (!options.record_path.empty()) {
    if (!writer.Open(options.record_path)) return 1;
    recording.emplace(*input, writer);
    input = &*recording;
  }

  Surface surface;
  const ImageList list = LoadPictureList();
  WaveList wave(&voices, SoundCount);
  Player player(&midi);
  FrameTimer timer(SDL_GetTicks());

  Components components;
  components.desktop = &desktop;
  components.draw = &surface;
  components.player = &player;
  components.list = &list;
  components.timer = &timer;
  components.wave = &wave;
  components.input = input;
  TForm1 form(components);
  form.FormCreate();
  desktop.Show();

  bool active = HasFocus(desktop.window());
  devices.set_active(active);
  const auto set_active = [&](bool now_active) {
    active = now_active;
    devices.set_active(now_active);
  };
  const auto close = [&] {
    if (!form.closed()) form.FormClose();
  };

  const auto handle = [&](const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        close();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: close(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: set_active(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: set_active(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: desktop.Refit(); desktop.Redraw(); break;
          case SDL_WINDOWEVENT_EXPOSED: desktop.Redraw(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
          std::uint16_t key = 27;
          form.FormKeyDown(key);
        }
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        devices.HandleEvent(event);
        break;
      default:
        // Completion notices of the tunes arrive here, between ticks.
        if (midi.HandleEvent(event) && !form.closed()) form.PlayerNotify();
        break;
    }
  };

  while (!form.closed()) {
    if (replay && replay->finished()) {
      close();  // the end of a replay closes the window as Esc does
      break;
    }
    // Sleep in the event queue until the next tick is due or the tune
    // reaches its end; in the background only these and events wake the loop.
    midi.Poll();
    std::uint32_t wait = active ? timer.MsUntilDue(SDL_GetTicks()) : 1000;
    wait = std::min(wait, midi.MsUntilEnd());
    SDL_Event event;
    if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) handle(event);
    while (!form.closed() && SDL_PollEvent(&event) != 0) handle(event);
    if (form.closed()) break;
    if (active && timer.Poll(SDL_GetTicks())) form.TimerTimer();
  }

  if (recording) writer.Finish();
  player.Stop();
  player.Close();
  return 0;
}

}  // namespace

int RunWindowed(const WindowOptions& options) {
  std::optional<ReplayInput> replay;
  if (!options.replay_path.empty()) {
    ReplayParseResult parsed = LoadReplayFile(options.replay_path);
    if (!parsed.ok()) {
      std::fprintf(stderr, "pakumo: %s\n", parsed.error.c_str());
      return 2;
    }
    replay.emplace(std::move(parsed.runs));
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pakumo: no display available (%s)\n", SDL_GetError());
    return 1;
  }
  if (!IsRealDisplay()) {
    SDL_Quit();
    std::fprintf(stderr,
                 "pakumo: no display available (no X11, Wayland or KMS display found; "
                 "is DISPLAY set?)\n");
    return 1;
  }
  const int status = RunWithVideo(options, replay);
  SDL_Quit();
  return status;
}

}  // namespace pakumo
