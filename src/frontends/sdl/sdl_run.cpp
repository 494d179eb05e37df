// The game in a real window: SDL video, SDL_mixer sound, keyboard and
// joystick, and the main loop that sleeps in the event queue and runs a tick
// whenever the 50 ms timer is due.
#include "frontends/sdl/sdl_run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <optional>
#include <string_view>
#include <utility>

#include "app/session.h"
#include "engine/frame_timer.h"
#include "engine/replay_file.h"
#include "frontends/sdl/screenshots.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_input.h"
#include "frontends/sdl/sdl_port.h"
#include "frontends/sdl/sdl_window.h"
#include "game/assets/assets.h"

namespace pakumo {
namespace {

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

// One session in the window, from the first tick to the close.
class MainLoop {
 public:
  // A replay, when given, takes the keyboard's place; a writer, when given,
  // records the input of every tick.
  MainLoop(SdlWindow& window, const SdlMixer& mixer, std::future<ImageList>& pictures,
           std::optional<ReplayCursor>& replay, ReplayWriter* writer)
      : window_(window),
        sounds_(mixer),
        tunes_(mixer),
        port_(window, sounds_, tunes_),
        session_(port_, pictures.get(), timer_),  // the sounds and tunes start first
        replay_(replay),
        writer_(writer) {}

  void Run();

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  // Sleeps in the event queue until the next tick is due or the tune reaches
  // its end, handling what arrives; in the background only these wake it.
  void WaitForEvents();
  void Tick();
  void SetActive(bool active) {
    active_ = active;
    input_.set_active(active);
  }
  void Close() {
    if (!session_.closed()) session_.Close();
  }

  SdlWindow& window_;
  SdlSounds sounds_;
  SdlTunes tunes_;
  SdlInput input_;
  SdlPort port_;
  // The first tick is due as soon as the window shows.
  FrameTimer timer_{SDL_GetTicks() - FrameTimer::Interval};
  Session session_;
  std::optional<ReplayCursor>& replay_;
  ReplayWriter* writer_;
  WindowCaptures captures_ = WindowCaptures::FromEnvironment();
  long ticks_ = 0;
  bool active_ = false;
};

void MainLoop::Run() {
  session_.Start();
  window_.Show();
  // The surface before the first tick, at once: a Wayland compositor gives
  // the focus, and so the first tick, only to a window that has drawn.
  window_.Present(session_.surface());
  SetActive(HasFocus(window_.window()));
  while (!session_.closed()) {
    if (replay_ && replay_->finished()) {
      Close();  // the end of a replay closes the window as Esc does
      break;
    }
    WaitForEvents();
    if (session_.closed()) break;
    if (active_ && timer_.Poll(SDL_GetTicks())) Tick();
  }
}

void MainLoop::WaitForEvents() {
  tunes_.Poll();
  std::uint32_t wait = active_ ? timer_.MsUntilDue(SDL_GetTicks()) : 1000;
  wait = std::min(wait, tunes_.MsUntilEnd());
  SDL_Event event;
  if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) Handle(event);
  while (!session_.closed() && SDL_PollEvent(&event) != 0) Handle(event);
}

void MainLoop::Tick() {
  captures_.Before(++ticks_, window_);
  const InputStates input = replay_ ? replay_->Next() : input_.Read();
  if (writer_ != nullptr) writer_->Add(static_cast<std::uint8_t>(input & 0xFF));
  session_.Tick(input);
  window_.Present(session_.surface());
}

void MainLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: Close(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN: HandleKey(event.key); break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: input_.HandleEvent(event); break;
    default:
      // Completion notices of the tunes arrive here, between ticks.
      if (tunes_.HandleEvent(event) && !session_.closed()) session_.TuneEnded();
      break;
  }
}

void MainLoop::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Close(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetActive(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetActive(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window_.Refit();
      window_.Redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED: window_.Redraw(); break;
    default: break;
  }
}

void MainLoop::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_ESCAPE) {
    session_.KeyDown(Key::Escape);
  } else if (key.repeat != 0) {
    return;
  } else if (sym == SDLK_F11 || (sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0)) {
    window_.ToggleFullscreen();
  } else if (sym == SDLK_F12) {
    SaveScreenshot(session_.surface());
  }
}

int RunWithVideo(const WindowOptions& options, std::optional<ReplayCursor>& replay) {
  // The pictures are decoded while the window and its renderer start up.
  std::future<ImageList> pictures = std::async(std::launch::async, LoadPictureList);
  SdlWindow window(options.fullscreen, options.scale);
  if (!window.ok()) {
    std::fprintf(stderr, "pakumo: can't open the game window (%s)\n", SDL_GetError());
    return 1;
  }
  SdlMixer mixer;
  ReplayWriter writer;
  const bool recording = !options.record_path.empty();
  if (recording && !writer.Open(options.record_path)) return 1;
  MainLoop loop(window, mixer, pictures, replay, recording ? &writer : nullptr);
  loop.Run();
  return 0;
}

}  // namespace

int RunWindowed(const WindowOptions& options) {
  std::optional<ReplayCursor> replay;
  if (!options.replay_path.empty()) {
    ReplayParseResult parsed = LoadReplayFile(options.replay_path);
    if (!parsed.ok()) {
      std::fprintf(stderr, "pakumo: %s\n", parsed.error.c_str());
      return 2;
    }
    replay.emplace(std::move(parsed.runs));
  }
  // The name sound servers and desktops show for the game.
  SDL_SetHint(SDL_HINT_APP_NAME, "pakumo");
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
