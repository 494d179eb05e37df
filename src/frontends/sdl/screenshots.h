// Pictures of what the player sees, saved from the window: F12's screenshots,
// and the frames tests ask for through the environment.
#pragma once

#include <string>

#include "engine/surface.h"
#include "engine/tick_list.h"
#include "frontends/sdl/sdl_window.h"

namespace pakumo {

// F12: the current frame, as the game drew it, into
// screenshots/pakumo-YYYYMMDD-HHMMSS-N.png of the game's folder (the current
// directory); one line on standard output names the file by its full path.
// The file's name in the game's folder; empty, with one line on standard
// error, when it can't be saved.
std::string SaveScreenshot(const Surface& surface);

// PAKUMO_WINDOW_CAPTURE_TICKS=70,200 with PAKUMO_WINDOW_CAPTURE_DIR=DIR reads
// the window back right after those ticks are shown, into
// DIR/window-tick-NNNNNN.png: the picture as it reached the screen, for tests.
class WindowCaptures {
 public:
  static WindowCaptures FromEnvironment();
  // Called after tick `tick` ran, before its frame is shown.
  void BeforeShowing(long tick, SdlWindow& window);

 private:
  TickList ticks_;
  std::string dir_;  // empty: no captures
};

}  // namespace pakumo
