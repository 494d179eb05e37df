// Program entry: picks the window or the headless run from the command line.
// The window reads the player's settings at start (the command line wins
// over them) and keeps what the player changed while playing.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/session.h"
#include "app/settings.h"
#include "engine/files.h"
#include "engine/text_escape.h"
#include "frontends/headless/headless_run.h"
#include "frontends/sdl/sdl_run.h"

namespace pakumo {
namespace {

int RunInWindow(const Options& o) {
  const std::string settings_path = SettingsPath();
  SettingsRead read;
  if (!settings_path.empty()) {
    read = ReadSettingsFile(settings_path);
  } else {
    std::cerr << "pakumo: neither XDG_CONFIG_HOME nor HOME is set; the settings will be "
                 "neither read nor saved\n";
  }
  for (const std::string& warning : read.warnings) std::cerr << warning << '\n';
  const Settings& kept = read.settings;

  // What the command line asks for wins, for this run only.
  Settings asked = kept;
  if (o.fullscreen) asked.fullscreen = *o.fullscreen;
  if (o.scale != 0) asked.scale = o.scale;
  WindowOptions window{o.record, o.replay, settings_path, !o.no_sound, !o.no_music, !o.no_sfx};

  Settings left = asked;
  const int status = RunWindowed(window, left);
  if (settings_path.empty()) return status;
  // What the player changed in the game is kept; what the command line
  // asked for this once is not.
  Settings changed = kept;
  if (left.fullscreen != asked.fullscreen) changed.fullscreen = left.fullscreen;
  if (left.scale != asked.scale) changed.scale = left.scale;  // the player resized the window
  changed.volume = left.volume;
  changed.muted = left.muted;
  // The file is made on the first run, so the player finds it to edit, and
  // rewritten only when something changed, keeping the player's comments.
  std::error_code no_file;
  const bool first_run = !std::filesystem::exists(settings_path, no_file);
  // A run that failed (no display, a recording cut short) still keeps what
  // the player changed, but makes no file of its own.
  if ((first_run && status == 0) || !SameSettings(changed, kept))
    WriteSettingsFile(settings_path, changed);
  return status;
}

// Goes into the game's own folder, when one is given, once the file names
// the player typed are taken where the command was run.
bool EnterGameFolder(Options& o) {
  if (o.data_dir.empty()) return true;
  ResolvePaths(o, CurrentDirectory());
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
