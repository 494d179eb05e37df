// Runs the game in a real window with sound, keyboard and game pad.
#pragma once

#include <string>

#include "app/settings.h"

namespace pakumo {

struct WindowOptions {
  bool fullscreen = true;
  int scale = 0;            // window scale; 0 picks the largest that fits
  std::string record_path;  // non-empty: the input of every tick is written there
  std::string replay_path;  // non-empty: the input comes from this replay file
  int volume = 100;         // the master volume in per cent
  bool muted = false;
  KeyNames keys = DefaultKeyNames();
  std::string settings_file;  // named in the lines about keys it gives
  bool sound = true;          // false: no audio device at all
  bool music = true;
  bool effects = true;
};

// What the player changed while the game ran, for the settings file.
struct WindowResult {
  bool fullscreen = true;
  int volume = 100;
  bool muted = false;
  int scale = 0;  // the scale of the window's size when the player resized it; else 0
};

// Returns the process exit status: 0 after the window closed, 1 when there
// is no display, 2 for a bad replay file. After a run, `result` holds the
// window's and the sound's last state.
int RunWindowed(const WindowOptions& options, WindowResult& result);

}  // namespace pakumo
