// Runs the game in a real window with sound, keyboard and joystick.
#pragma once

#include <string>

namespace pakumo {

struct WindowOptions {
  bool fullscreen = true;
  int scale = 0;            // window scale; 0 picks the largest that fits
  std::string record_path;  // non-empty: the input of every tick is written there
  std::string replay_path;  // non-empty: the input comes from this replay file
};

// Returns the process exit status: 0 after the window closed, 1 when there
// is no display, 2 for a bad replay file.
int RunWindowed(const WindowOptions& options);

}  // namespace pakumo
