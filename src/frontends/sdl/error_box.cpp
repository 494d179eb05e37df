#include "frontends/sdl/error_box.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/stop_signals.h"
#include "frontends/sdl/sdl_window.h"

extern char** environ;

namespace pakumo {
namespace {

// The name the box's process is started under, and the variable that holds
// the game's process id: both must be there.
constexpr const char* BoxName = "pakumo-error-box";
constexpr const char* BoxParent = "PAKUMO_ERROR_BOX";

// The box's process group ends whole: the box's process and the one SDL
// forks to show it.
void EndTheBox(int) { ::kill(0, SIGKILL); }

bool ShowHere(const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Caption, text.c_str(), nullptr) == 0;
}

}  // namespace

bool ShowErrorBox(std::string_view message) {
  std::string text(message);
  const std::string marker = std::string(BoxParent) + "=";
  std::vector<std::string> variables{marker + std::to_string(::getpid())};
  for (char** v = environ; *v != nullptr; ++v)
    if (!std::string_view(*v).starts_with(marker)) variables.emplace_back(*v);
  std::vector<char*> environment;
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  std::string name(BoxName);
  char* arguments[] = {name.data(), text.data(), nullptr};

  // A group of its own, with the signals as a new program has them.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  ::sigemptyset(&defaults);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGPIPE})
    ::sigaddset(&defaults, signal);
  ::sigemptyset(&none);
  ::posix_spawnattr_setflags(
      &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  pid_t box = 0;
  const int spawned =
      ::posix_spawn(&box, "/proc/self/exe", nullptr, &attributes, arguments, environment.data());
  ::posix_spawnattr_destroy(&attributes);
  // Without a copy of the program to start (no /proc), the box is shown
  // here, as SDL shows it.
  if (spawned != 0) return ShowHere(text);

  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(box, &status, WNOHANG);
    if (done == box) break;
    if (done < 0 && errno != EINTR) return false;
    if (StopSignal() != 0) {
      ::kill(-box, SIGKILL);
      while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {
      }
      return true;
    }
    const timespec step{0, 20 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartedAsErrorBox(int argc, char** argv) {
  return argc == 2 && std::string_view(argv[0]) == BoxName && std::getenv(BoxParent) != nullptr;
}

int RunAsErrorBox(int /*argc*/, char** argv) {
  struct sigaction end {};
  end.sa_handler = EndTheBox;
  ::sigemptyset(&end.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &end, nullptr);
  // The game gone (even killed), the box goes too.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (std::to_string(::getppid()) != std::getenv(BoxParent)) return 1;
  ::unsetenv(BoxParent);
  ::prctl(PR_SET_NAME, "pakumo");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  PickVideoDriver();
  // With the video driver the game has, SDL shows the box the game's way;
  // without it, it tries its boxes in turn.
  const bool video = SDL_Init(SDL_INIT_VIDEO) == 0;
  const bool shown = ShowHere(argv[1]);
  if (video) SDL_Quit();
  return shown ? 0 : 1;
}

}  // namespace pakumo
