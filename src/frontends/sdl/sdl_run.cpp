// The game in a real window: SDL video, SDL_mixer sound, keyboard and
// joystick, fed to the player's loop, which sleeps in the event queue until
// the next tick is due.
#include "frontends/sdl/sdl_run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <optional>
#include <string_view>
#include <utility>

#include "app/player_loop.h"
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

// The sound of one run: the mixer, the effects and the tunes on it.
struct SdlSound {
  explicit SdlSound(const WindowOptions& options)
      : mixer(options.sound), sounds(mixer, options.effects), tunes(mixer, options.music) {}
  SdlMixer mixer;
  SdlSounds sounds;
  SdlTunes tunes;
};

// One session in the window, from the start-up to the close: turns SDL's
// events into the player's loop's, and carries out what the loop answers
// (a new frame, the notice, the sound's hold and volume).
class MainLoop {
 public:
  // A replay, when given, takes the keyboard's place; a writer, when given,
  // records the input of every tick.
  MainLoop(SdlWindow& window, const WindowOptions& options, const Settings& settings,
           ReplayCursor* replay, ReplayWriter* writer)
      : window_(window),
        input_(false),  // the pads open after the first frame
        port_(window),
        // the pictures and the sound join before the first tick, which is due at once
        loop_(port_, ImageList{}, settings, SDL_GetTicks()) {
    input_.UseKeys(settings.keys, options.settings_file);
    // The title asks for Z; a player who moved eating elsewhere is told the key.
    if (!input_.Binds(SDLK_z, InputButton1)) loop_.SetEatKey(input_.KeyNameOf(InputButton1));
    // A replay in the window is watched: the score file is read as ever,
    // but the game played is not the player's own, so it is never written.
    if (replay != nullptr) loop_.session().set_keeps_score(false);
    loop_.Replay(replay);
    loop_.Record(writer);
  }

  // The session's start-up (the score file, the window's place and title),
  // then the window on the screen with its first frame. False when the
  // window can't be made.
  bool Open() {
    loop_.Start();
    return window_.Open();
  }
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
  void HandleKey(const SDL_KeyboardEvent& key);
  // Sleeps in the event queue until the loop or the tune has something to
  // do, handling what arrives.
  void WaitForEvents();
  // Carries out what changed in the loop: the notice, the hold, the volume.
  void Follow();

  SdlWindow& window_;
  SdlSound* sound_ = nullptr;  // from Run on
  SdlInput input_;
  SdlPort port_;
  PlayerLoop loop_;
  WindowCaptures captures_ = WindowCaptures::FromEnvironment();
};

void MainLoop::Run(SdlSound& sound, ImageList pictures) {
  sound_ = &sound;
  input_.OpenPads();
  port_.ConnectSound(sound.sounds, sound.tunes);
  loop_.session().game().pictures = std::move(pictures);
  loop_.Shown(HasFocus(window_.window()));
  Follow();
  while (!loop_.closed()) {
    WaitForEvents();
    if (loop_.closed()) break;
    loop_.Hold(InputSource::Keyboard, input_.KeysHeld());
    loop_.Hold(InputSource::Pad, input_.PadHeld());
    if (loop_.Advance(SDL_GetTicks())) {
      captures_.BeforeShowing(loop_.ticks(), window_);
      window_.Present(loop_.surface());
    }
    Follow();
  }
}

void MainLoop::WaitForEvents() {
  sound_->tunes.Poll();
  const std::uint32_t wait =
      std::min(loop_.MsUntilNext(SDL_GetTicks()), sound_->tunes.MsUntilEnd());
  SDL_Event event;
  if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) Handle(event);
  while (!loop_.closed() && SDL_PollEvent(&event) != 0) Handle(event);
}

void MainLoop::Follow() {
  const LoopChanges changes = loop_.TakeChanges();
  if (changes.hold) {
    // Every sound holds: the tune and the effects still sounding.
    if (loop_.sound_held()) {
      sound_->tunes.Hold();
      sound_->sounds.Hold();
    } else {
      sound_->tunes.Release();
      sound_->sounds.Release();
    }
  }
  if (changes.volume) {
    sound_->mixer.SetVolume(loop_.volume());
    sound_->mixer.SetMuted(loop_.muted());
  }
  if (changes.notice) {
    if (loop_.notice().empty()) {
      window_.HideNotice();
    } else {
      window_.ShowNotice(loop_.notice());
    }
  }
}

void MainLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: loop_.Close(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
      HandleKey(event.key);
      loop_.Press(input_.HandleEvent(event).pressed);
      break;
    default:
      // Completion notices of the tunes arrive here, between ticks.
      if (sound_->tunes.HandleEvent(event)) {
        loop_.TuneEnded();
      } else {
        const SdlInputEvent in = input_.HandleEvent(event);
        loop_.Press(in.pressed);
        if (in.command == PadCommand::Start) loop_.TogglePause();
        if (in.command == PadCommand::Back) loop_.Back();
      }
      break;
  }
  Follow();
}

void MainLoop::HandleWindowEvent(const SDL_WindowEvent& event) {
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

void MainLoop::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  switch (sym) {
    case SDLK_ESCAPE: loop_.Escape(); return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: loop_.StepVolume(-1); return;  // held, it steps on
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: loop_.StepVolume(+1); return;
    default: break;
  }
  if (key.repeat != 0) return;
  if (sym == SDLK_F11 || (sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0)) {
    window_.ToggleFullscreen();
  } else if (sym == SDLK_F12) {
    if (SaveScreenshot(loop_.surface())) loop_.ScreenshotSaved();
  } else if (sym == SDLK_p || sym == SDLK_PAUSE) {
    loop_.TogglePause();
  } else if (sym == SDLK_m) {
    loop_.ToggleMute();
  }
}

int RunWithVideo(const WindowOptions& options, ReplayCursor* replay, Settings& settings) {
  ReplayWriter writer;
  const bool recording = !options.record_path.empty();
  if (recording && !writer.Open(options.record_path)) return 1;
  SdlWindow window(settings.fullscreen, settings.scale);
  MainLoop loop(window, options, settings, replay, recording ? &writer : nullptr);
  if (!loop.Open()) {
    std::fprintf(stderr, "pakumo: can't open the game window (%s)\n", SDL_GetError());
    return 1;
  }
  // Whatever can wait for the first frame does: the pictures, decoded on a
  // thread of their own while the sound device, the effects, the
  // synthesiser (whose instruments load on a thread of their own too) and
  // the pads start. The first tick needs them all.
  std::future<ImageList> pictures = std::async(std::launch::async, LoadPictureList);
  SdlSound sound(options);
  loop.Run(sound, pictures.get());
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
  const int status = RunWithVideo(options, replay ? &*replay : nullptr, settings);
  SDL_Quit();
  return status;
}

}  // namespace pakumo
