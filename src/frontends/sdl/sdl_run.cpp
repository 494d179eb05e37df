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

// The notices the presenter lays over the picture.
constexpr std::uint32_t VolumeNoticeMs = 1200;

// One session in the window, from the first tick to the close. The game
// ticks while the window has the focus and the player has not paused it;
// standing still, its tune holds and a notice says so.
class MainLoop {
 public:
  // A replay, when given, takes the keyboard's place; a writer, when given,
  // records the input of every tick.
  MainLoop(SdlWindow& window, SdlMixer& mixer, std::future<ImageList>& pictures,
           const WindowOptions& options, std::optional<ReplayCursor>& replay, ReplayWriter* writer)
      : window_(window),
        mixer_(mixer),
        sounds_(mixer, options.effects),
        tunes_(mixer, options.music),
        port_(window, sounds_, tunes_),
        session_(port_, pictures.get(), timer_),  // the sounds and tunes start first
        replay_(replay),
        writer_(writer) {
    input_.UseKeys(options.keys, options.settings_file);
    mixer_.SetVolume(options.volume);
    mixer_.SetMuted(options.muted);
  }

  void Run();
  WindowResult result() const {
    const int sized = window_.ScaleOfItsSize();
    return {window_.fullscreen(), mixer_.volume(), mixer_.muted(),
            sized != window_.scale() ? sized : 0};
  }

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandlePad(PadCommand command);
  // Sleeps in the event queue until the next tick is due, the tune reaches
  // its end or a notice runs out, handling what arrives.
  void WaitForEvents();
  void Tick();
  void Close() {
    if (!session_.closed()) session_.Close();
  }

  // Standing still: paused by the player, or without the focus.
  bool StandingStill() const { return paused_ || !focused_; }
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  // The tune, the input and the notice follow whether the game stands still.
  void StandStillOrGo(bool tell);
  void StepVolume(int step);
  void ToggleMute();
  void ShowVolume();
  // The notice that stays while nothing else is shown: the pause notice
  // while standing still, else none.
  void ShowStandingNotice();

  SdlWindow& window_;
  SdlMixer& mixer_;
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
  bool paused_ = false;
  bool focused_ = false;
  bool volume_notice_ = false;      // the volume notice is up
  std::uint32_t volume_until_ = 0;  // SDL_GetTicks() when it goes
};

void MainLoop::Run() {
  session_.Start();
  window_.Show();
  // The surface before the first tick, at once: a Wayland compositor gives
  // the focus, and so the first tick, only to a window that has drawn.
  window_.Present(session_.surface());
  // No notice for a window that simply has not got the focus yet.
  focused_ = HasFocus(window_.window());
  StandStillOrGo(false);
  while (!session_.closed()) {
    if (replay_ && replay_->finished()) {
      Close();  // the end of a replay closes the window as Esc does
      break;
    }
    WaitForEvents();
    if (session_.closed()) break;
    if (!StandingStill() && timer_.Poll(SDL_GetTicks())) Tick();
  }
}

void MainLoop::WaitForEvents() {
  tunes_.Poll();
  const std::uint32_t now = SDL_GetTicks();
  std::uint32_t wait = StandingStill() ? 1000 : timer_.MsUntilDue(now);
  wait = std::min(wait, tunes_.MsUntilEnd());
  if (volume_notice_) wait = std::min(wait, volume_until_ - now < 60000 ? volume_until_ - now : 0u);
  SDL_Event event;
  if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) Handle(event);
  while (!session_.closed() && SDL_PollEvent(&event) != 0) Handle(event);
  if (volume_notice_ && static_cast<std::int32_t>(SDL_GetTicks() - volume_until_) >= 0) {
    volume_notice_ = false;
    ShowStandingNotice();
  }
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
    case SDL_KEYDOWN:
      HandleKey(event.key);
      input_.HandleEvent(event);
      break;
    default:
      // Completion notices of the tunes arrive here, between ticks.
      if (tunes_.HandleEvent(event)) {
        if (!session_.closed()) session_.TuneEnded();
      } else {
        HandlePad(input_.HandleEvent(event));
      }
      break;
  }
}

void MainLoop::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Close(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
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
  switch (sym) {
    case SDLK_ESCAPE: session_.KeyDown(Key::Escape); return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: StepVolume(-10); return;  // held, it steps on
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: StepVolume(10); return;
    default: break;
  }
  if (key.repeat != 0) return;
  if (sym == SDLK_F11 || (sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0)) {
    window_.ToggleFullscreen();
  } else if (sym == SDLK_F12) {
    SaveScreenshot(session_.surface());
  } else if (sym == SDLK_p || sym == SDLK_PAUSE) {
    SetPaused(!paused_);
  } else if (sym == SDLK_m) {
    ToggleMute();
  }
}

void MainLoop::HandlePad(PadCommand command) {
  if (command == PadCommand::Start) SetPaused(!paused_);
  if (command == PadCommand::Back && paused_) session_.KeyDown(Key::Escape);
}

void MainLoop::SetPaused(bool paused) {
  paused_ = paused;
  StandStillOrGo(true);
}

void MainLoop::SetFocused(bool focused) {
  focused_ = focused;
  StandStillOrGo(true);
}

void MainLoop::StandStillOrGo(bool tell) {
  const bool still = StandingStill();
  input_.set_active(!still);
  if (still) {
    tunes_.Hold();
  } else {
    tunes_.Release();
  }
  if (tell && !volume_notice_) ShowStandingNotice();
}

void MainLoop::ShowStandingNotice() {
  if (StandingStill()) {
    window_.ShowNotice({{"paused", 3},
                        {"", 1},
                        {"P, Pause or Start: go on", 1},
                        {"Esc (Back on a pad): quit", 1}});
  } else {
    window_.HideNotice();
  }
}

void MainLoop::StepVolume(int step) {
  mixer_.SetVolume(std::clamp(mixer_.volume() + step, 0, 100));
  if (mixer_.muted()) mixer_.SetMuted(false);  // turning it up or down is to hear it
  ShowVolume();
}

void MainLoop::ToggleMute() {
  mixer_.SetMuted(!mixer_.muted());
  ShowVolume();
}

void MainLoop::ShowVolume() {
  char level[24];
  std::snprintf(level, sizeof level, "volume %d %%", mixer_.volume());
  if (mixer_.muted()) {
    window_.ShowNotice({{"sound off", 2}, {"M: sound on", 1}});
  } else {
    window_.ShowNotice({{level, 2}, {"- and =: down and up, M: off", 1}});
  }
  volume_notice_ = true;
  volume_until_ = SDL_GetTicks() + VolumeNoticeMs;
}

int RunWithVideo(const WindowOptions& options, std::optional<ReplayCursor>& replay,
                 WindowResult& result) {
  // The pictures are decoded while the window and its renderer start up.
  std::future<ImageList> pictures = std::async(std::launch::async, LoadPictureList);
  SdlWindow window(options.fullscreen, options.scale);
  if (!window.ok()) {
    std::fprintf(stderr, "pakumo: can't open the game window (%s)\n", SDL_GetError());
    return 1;
  }
  SdlMixer mixer(options.sound);
  ReplayWriter writer;
  const bool recording = !options.record_path.empty();
  if (recording && !writer.Open(options.record_path)) return 1;
  MainLoop loop(window, mixer, pictures, options, replay, recording ? &writer : nullptr);
  loop.Run();
  result = loop.result();
  return 0;
}

}  // namespace

int RunWindowed(const WindowOptions& options, WindowResult& result) {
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
  const int status = RunWithVideo(options, replay, result);
  SDL_Quit();
  return status;
}

}  // namespace pakumo
