// Program entry: picks the window or the headless run from the command line.
// The window reads the player's settings at start (the command line wins
// over them) and keeps what the player changed while playing.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/options.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/settings_store.h"
#include "engine/files.h"
#include "engine/stop_signals.h"
#include "engine/text_escape.h"
#include "frontends/headless/headless_run.h"
#include "frontends/sdl/error_box.h"
#include "frontends/sdl/sdl_run.h"

namespace pakumo {
namespace {

int RunInWindow(const Options& o) {
  const std::string settings_path = SettingsPath();
  if (settings_path.empty()) {
    const char* home = std::getenv("HOME");
    std::cerr << "pakumo: neither XDG_CONFIG_HOME nor HOME is "
              << (home != nullptr && *home != '\0' ? "an absolute path" : "set")
              << "; the settings will be neither read nor saved\n";
  }
  SettingsFile file(settings_path);
  SettingsStore store(file);

  // What the command line asks for wins, for this run only.
  Settings asked = store.kept();
  if (o.fullscreen) asked.fullscreen = *o.fullscreen;
  if (o.scale) asked.scale = *o.scale;
  if (o.scaling) asked.scaling = *o.scaling;
  store.Start(asked);
  WindowOptions window{o.record,    o.replay,  settings_path,   !o.no_sound,
                       !o.no_music, !o.no_sfx, store.warnings()};

  Settings left = asked;
  const int status = RunWindowed(window, left);
  // A run that failed (no display, a recording cut short) still keeps what
  // the player changed, but makes no file of its own.
  store.Keep(left, status == 0);
  return status;
}

// Goes into the game's own folder, when one is given, once the file names
// the player typed are taken where the command was run. A folder that can't
// be named any more can't say where those names lead: the game says so
// rather than look for them in its own folder.
bool EnterGameFolder(Options& o) {
  if (o.data_dir.empty()) return true;
  int error = 0;
  const std::string here = CurrentDirectory(error);
  if (error != 0) {
    for (const std::string* typed : {&o.replay, &o.record, &o.trace, &o.frames}) {
      if (typed->empty() || typed->front() == '/') continue;
      const std::string why =
          error == ENOENT ? "the folder the game was started in is gone"
          : error == ERANGE || error == ENAMETOOLONG
              ? "the path of the folder the game was started in is too long"
              : std::string("the folder the game was started in can't be named (") +
                    std::strerror(error) + ")";
      std::cerr << "pakumo: " << why << "; name " << PrintablePath(*typed) << " by its full path\n";
      return false;
    }
  }
  ResolvePaths(o, here);
  if (::chdir(o.data_dir.c_str()) == 0) return true;
  const int err = errno;
  std::cerr << "pakumo: can't go into the game's folder " << PrintablePath(o.data_dir) << " ("
            << std::strerror(err) << ")\n";
  return false;
}

}  // namespace
}  // namespace pakumo

int main(int argc, char** argv) {
  using namespace pakumo;
  // Nothing the game writes may end it, wherever its messages go.
  KeepMessagesHarmless();
  if (StartedAsErrorBox(argc, argv)) return RunAsErrorBox(argc, argv);
  const OptionsResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) {
    std::cerr << "pakumo: " << parsed.error << '\n';
    return 2;
  }
  Options o = parsed.options;
  if (o.help) {
    std::cout << HelpText;
    return 0;
  }
  if (o.version) {
    std::cout << Caption << '\n';
    return 0;
  }
  if (!EnterGameFolder(o)) return 1;
  if (o.headless) {
    return RunHeadless(HeadlessOptions{o.replay, o.trace, o.frames, o.frame_ticks});
  }
  return RunInWindow(o);
}
