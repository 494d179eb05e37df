// Runs the game in a real window with sound, keyboard and game pad.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"

namespace pakumo {

// What this run asks for besides the player's settings.
struct WindowOptions {
  std::string record_path;    // non-empty: the input of every tick is written there
  std::string replay_path;    // non-empty: the input comes from this replay file
  std::string settings_file;  // named in the lines about keys it gives
  bool sound = true;          // false: no audio device at all
  bool music = true;
  bool effects = true;
  // What was wrong in the settings file: told with the key names SDL
  // doesn't know, in the order of the file's lines.
  std::vector<std::string> settings_warnings;
};

// Returns the process exit status: 0 after the window closed, 1 when there
// is no display, 2 for a bad replay file. `settings` go in as the run starts
// (full-screen, scale, volume, mute, keys) and come back as the player left
// them: full-screen toggled, the volume and mute, and the scale of the
// window's size when the player resized it.
int RunWindowed(const WindowOptions& options, Settings& settings);

}  // namespace pakumo
