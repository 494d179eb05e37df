// Program entry: picks the window or the headless run from the command line.
// The window reads the player's settings at start (the command line wins
// over them) and keeps what the player changed while playing.
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/session.h"
#include "app/settings.h"
#include "frontends/headless/headless_run.h"
#include "frontends/sdl/sdl_run.h"

namespace pakumo {
namespace {

int RunInWindow(const Options& o) {
  const std::string settings_path = SettingsPath();
  SettingsRead read;
  if (!settings_path.empty()) read = ReadSettingsFile(settings_path);
  for (const std::string& warning : read.warnings) std::cerr << warning << '\n';
  const Settings& kept = read.settings;

  WindowOptions window;
  window.fullscreen = o.fullscreen.value_or(kept.fullscreen);
  window.scale = o.scale != 0 ? o.scale : kept.scale;
  window.record_path = o.record;
  window.replay_path = o.replay;
  window.volume = kept.volume;
  window.muted = kept.muted;
  window.keys = kept.keys;
  window.settings_file = settings_path;
  window.sound = !o.no_sound;
  window.music = !o.no_music;
  window.effects = !o.no_sfx;

  WindowResult result;
  const int status = RunWindowed(window, result);
  if (status != 0 || settings_path.empty()) return status;
  // What the player changed in the game is kept; what the command line
  // asked for this once is not.
  Settings changed = kept;
  if (result.fullscreen != window.fullscreen) changed.fullscreen = result.fullscreen;
  if (result.scale != 0) changed.scale = result.scale;  // the player resized the window
  changed.volume = result.volume;
  changed.muted = result.muted;
  // The file is made on the first run, so the player finds it to edit, and
  // rewritten only when something changed, keeping the player's comments.
  std::error_code no_file;
  const bool first_run = !std::filesystem::exists(settings_path, no_file);
  if (first_run || !SameSettings(changed, kept)) WriteSettingsFile(settings_path, changed);
  return status;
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
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << HelpText;
    return 0;
  }
  if (o.version) {
    std::cout << Caption << '\n';
    return 0;
  }
  if (o.headless) {
    return RunHeadless(HeadlessOptions{o.replay, o.trace, o.frames, o.frame_ticks});
  }
  return RunInWindow(o);
}
