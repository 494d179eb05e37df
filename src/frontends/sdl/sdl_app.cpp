// The game in a real window: SDL video, SDL_mixer sound, keyboard and
// joystick, and the main loop that fires the 50 ms timer between events.
#include "frontends/sdl/sdl_app.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/media_player.h"
#include "engine/png_file.h"
#include "engine/replay_file.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_desktop.h"
#include "frontends/sdl/sdl_input.h"
#include "engine/surface.h"
#include "engine/wave_list.h"
#include "app/form.h"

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

// F12: the current frame, as the game drew it, into
// screenshots/pakumo-YYYYMMDD-HHMMSS-N.png of the current directory; one line
// on standard output names the file.
void SaveScreenshot(const Surface& surface) {
  static int taken = 0;
  if (::mkdir("screenshots", 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "pakumo: can't make the folder screenshots (%s)\n", std::strerror(errno));
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string path;
  struct stat st {};
  do {  // never over an earlier shot
    path = "screenshots/pakumo-" + std::string(stamp) + "-" + std::to_string(++taken) + ".png";
  } while (::stat(path.c_str(), &st) == 0);
  if (!WriteSurfacePng(surface, path)) {
    std::fprintf(stderr, "pakumo: can't write the screenshot %s\n", path.c_str());
    return;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
}

// PAKUMO_WINDOW_CAPTURE_TICKS=70,200 with PAKUMO_WINDOW_CAPTURE_DIR=DIR reads
// the window back right after those ticks are shown, into
// DIR/window-tick-NNNNNN.png: the picture as it reached the screen, for tests.
struct WindowCaptures {
  std::vector<long> ticks;  // ascending
  std::string dir;
  std::size_t next = 0;

  static WindowCaptures FromEnvironment() {
    WindowCaptures c;
    const char* list = SDL_getenv("PAKUMO_WINDOW_CAPTURE_TICKS");
    const char* dir = SDL_getenv("PAKUMO_WINDOW_CAPTURE_DIR");
    if (list == nullptr || dir == nullptr || *dir == '\0') return c;
    c.dir = dir;
    const char* p = list;
    while (*p != '\0') {
      char* end = nullptr;
      const long tick = std::strtol(p, &end, 10);
      if (end == p) break;
      if (tick > 0) c.ticks.push_back(tick);
      p = *end == ',' ? end + 1 : end;
      if (*end != ',') break;
    }
    std::sort(c.ticks.begin(), c.ticks.end());
    return c;
  }
  // Called before tick `tick` runs.
  void Before(long tick, SdlDesktop& desktop) {
    while (next < ticks.size() && ticks[next] < tick) ++next;
    if (next < ticks.size() && ticks[next] == tick) {
      char name[64];
      std::snprintf(name, sizeof name, "/window-tick-%06ld.png", tick);
      desktop.CaptureNextPresent(dir + name);
    }
  }
};

bool HasFocus(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int RunWithVideo(const WindowOptions& options, std::optional<ReplayInput>& replay) {
  // The pictures are decoded while the window and its renderer start up.
  std::future<ImageList> pictures = std::async(std::launch::async, LoadPictureList);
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
  const ImageList list = pictures.get();
  WaveList wave(&voices, SoundCount);
  Player player(&midi);
  // The first tick is due as soon as the window shows.
  FrameTimer timer(SDL_GetTicks() - FrameTimer::Interval);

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

  WindowCaptures captures = WindowCaptures::FromEnvironment();
  long ticks = 0;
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
      case SDL_KEYDOWN: {
        const SDL_Keycode sym = event.key.keysym.sym;
        if (sym == SDLK_ESCAPE) {
          std::uint16_t key = 27;
          form.FormKeyDown(key);
        } else if (event.key.repeat != 0) {
          break;
        } else if (sym == SDLK_F11 ||
                   (sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
          desktop.ToggleFullscreen();
        } else if (sym == SDLK_F12) {
          SaveScreenshot(surface);
        }
        break;
      }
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
    if (active && timer.Poll(SDL_GetTicks())) {
      captures.Before(++ticks, desktop);
      form.TimerTimer();
    }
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
  // Wayland needs XDG_RUNTIME_DIR; without it the Wayland library would only
  // add a line of its own to our message, so it isn't tried.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("XDG_RUNTIME_DIR") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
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
