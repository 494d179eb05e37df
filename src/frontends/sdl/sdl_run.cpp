// The game in a real window: SDL video, SDL_mixer sound, keyboard and
// joystick, fed to the player's loop, which sleeps in the event queue until
// the next tick is due.
#include "frontends/sdl/sdl_run.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "app/clock.h"
#include "app/controls.h"
#include "app/player_loop.h"
#include "engine/replay_file.h"
#include "engine/stop_signals.h"
#include "frontends/sdl/screenshots.h"
#include "frontends/sdl/sdl_input.h"
#include "frontends/sdl/sdl_sound.h"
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

class SdlClock : public Clock {
 public:
  std::uint32_t NowMs() const override { return SDL_GetTicks(); }
};

// One session in the window, from the start-up to the close: turns SDL's
// events into the player's loop's, and carries out what the loop answers
// (a new frame, the notice, a screenshot, full-screen).
class WindowFrontend {
 public:
  // A replay, when given, takes the keyboard's place; a writer, when given,
  // records the input of every tick.
  WindowFrontend(SdlWindow& window, const WindowOptions& options, const Settings& settings,
                 ReplayCursor* replay, ReplayWriter* writer)
      : window_(window),
        input_(false),  // the pads open after the first frame
        // the pictures and the sound join before the first tick, which is due at once
        loop_(window, clock_, ImageList{}, settings) {
    // What is wrong in the settings file, its key names too, line by line.
    std::vector<std::string> warnings = options.settings_warnings;
    for (std::string& warning : input_.UseKeys(settings.keys, options.settings_file))
      warnings.push_back(std::move(warning));
    PutInLineOrder(warnings, options.settings_file);
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    // The keys as SDL knows them: a name it doesn't know binds nothing.
    loop_.UseKeys(input_.BoundNames());
    if (replay != nullptr) loop_.Replay(replay);
    loop_.Record(writer);
  }

  // The session's start-up (the score file, the window's place and title),
  // then the window on the screen with its first frame. False when the
  // window can't be made.
  bool Open() {
    loop_.Start();
    // Asked to end while the start-up's box was up: the game ends as usual,
    // and its window never shows.
    if (StopSignal() != 0) {
      loop_.Close();
      return true;
    }
    return window_.Open();
  }
  bool closed() const { return loop_.closed(); }
  // The game, once the window shows: the sound and the pictures join, and
  // the ticks run until the session closes.
  void Run(SdlSound& sound, ImageList pictures);
  // The settings as the player left them.
  void Result(Settings& settings) const {
    settings.fullscreen = window_.fullscreen();
    settings.volume = loop_.volume();
    settings.muted = loop_.muted();
    const int sized = window_.ScaleOfItsSize();
    if (sized != 0 && sized != window_.scale()) settings.scale = sized;
  }

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // Sleeps in the event queue until the loop has something to do, handling
  // what arrives.
  void WaitForEvents();
  // Carries out what the loop asks for; shows the picture again when it is
  // a new frame or the notice changed.
  void CarryOutChanges(bool new_frame);

  SdlClock clock_;
  SdlWindow& window_;
  SdlInput input_;
  PlayerLoop loop_;
  WindowCaptures captures_ = WindowCaptures::FromEnvironment();
};

void WindowFrontend::Run(SdlSound& sound, ImageList pictures) {
  input_.OpenPads();
  loop_.session().game().pictures = std::move(pictures);
  loop_.ConnectSound(&sound);
  loop_.Shown(HasFocus(window_.window()));
  CarryOutChanges(false);
  while (!loop_.closed()) {
    WaitForEvents();
    if (StopSignal() != 0) loop_.Close();
    if (loop_.closed()) break;
    loop_.Hold(InputSource::Keyboard, input_.KeysHeld());
    loop_.Hold(InputSource::Pad, input_.PadHeld());
    const bool ticked = loop_.Advance();
    if (ticked) captures_.BeforeShowing(loop_.ticks(), window_);
    CarryOutChanges(ticked);
  }
}

void WindowFrontend::WaitForEvents() {
  const std::uint32_t wait = loop_.MsUntilNext();
  SDL_Event event;
  if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) Handle(event);
  while (!loop_.closed() && SDL_PollEvent(&event) != 0) Handle(event);
}

void WindowFrontend::CarryOutChanges(bool new_frame) {
  LoopChanges changes = loop_.TakeChanges();
  if (changes.full_screen) window_.ToggleFullscreen();
  if (changes.screenshot) {
    const std::string saved = SaveScreenshot(loop_.surface());
    if (!saved.empty()) {
      loop_.ScreenshotSaved(saved);
      changes.notice |= loop_.TakeChanges().notice;
    }
  }
  if (new_frame || changes.notice) window_.Present(loop_.surface(), loop_.notice_picture());
}

void WindowFrontend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: loop_.Close(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN: {
      const SdlInputEvent in = input_.HandleEvent(event);
      // Back from elsewhere, the first key only says to go on.
      if (event.key.repeat == 0 && loop_.GoOnAtAPress()) break;
      const SDL_Keysym& key = event.key.keysym;
      loop_.Do(
          KeyCommand(SDL_GetKeyName(key.sym), (key.mod & KMOD_ALT) != 0, event.key.repeat != 0));
      loop_.Press(in.pressed);
      break;
    }
    default: {
      const SdlInputEvent in = input_.HandleEvent(event);
      if (in.button_down && loop_.GoOnAtAPress()) break;
      loop_.Press(in.pressed);
      loop_.Do(in.command);
      break;
    }
  }
  CarryOutChanges(false);
}

void WindowFrontend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: loop_.Close(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: loop_.SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: loop_.SetFocused(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window_.Refit();
      window_.Redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED: window_.Redraw(); break;
    default: break;
  }
}

// The loop sleeps in SDL's event queue, which no signal wakes: a thread
// waits for the first stop signal and hands the loop SDL's quit event, as
// closing the window does. The thread is left waiting when none comes.
void WakeOnStopSignals() {
  const int fd = StopSignalDescriptor();
  if (fd < 0) return;
  std::thread([fd] {
    char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }).detach();
}

int RunWithVideo(const WindowOptions& options, ReplayCursor* replay, Settings& settings) {
  ReplayWriter writer;
  const bool recording = !options.record_path.empty();
  if (recording && !writer.Open(options.record_path)) return 1;
  SdlWindow window(settings.fullscreen, settings.scale, settings.scaling);
  WindowFrontend loop(window, options, settings, replay, recording ? &writer : nullptr);
  if (!loop.Open()) {
    std::fprintf(stderr, "pakumo: can't open the game window (%s)\n", SDL_GetError());
    return 1;
  }
  // Whatever can wait for the first frame does: the pictures, decoded on a
  // thread of their own while the sound device, the effects, the
  // synthesiser (whose instruments load on a thread of their own too) and
  // the pads start. The first tick needs them all.
  if (!loop.closed()) {
    std::future<ImageList> pictures = std::async(std::launch::async, LoadPictureList);
    SdlSound sound(SoundChoice{options.sound, options.effects, options.music});
    loop.Run(sound, pictures.get());
  }
  loop.Result(settings);
  // A recording that could not be written whole says so (one line), and
  // the run fails, so that no script takes it for a whole game.
  if (recording && !writer.Finish()) return 1;
  return 0;
}

}  // namespace

int RunWindowed(const WindowOptions& options, Settings& settings) {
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
  PickVideoDriver();
  // A signal asking the game to end ends it as closing the window does,
  // with the best score saved; the loop asks for it (SDL's own handlers
  // would only see SIGTERM and SIGINT, and not while a box is up).
  CatchStopSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  WakeOnStopSignals();
  const int status = RunWithVideo(options, replay ? &*replay : nullptr, settings);
  SDL_Quit();
  return status;
}

}  // namespace pakumo
