// The frontend's window as the game sees it: the frontend places and names
// it and owns the cursor, so only the error box remains, which becomes a
// message the player sees for a few seconds and a line in the log. It
// never waits for the player: a core must not stop the frontend's frame.
#pragma once

#include <string_view>

#include "app/port.h"
#include "engine/surface.h"
#include "frontends/libretro/frontend.h"

namespace pakumo {

class CoreWindow : public Window {
 public:
  explicit CoreWindow(const Frontend& frontend) : frontend_(frontend) {}
  ScreenSize Screen() override { return {SurfaceWidth, SurfaceHeight}; }
  void PlaceWindow(int, int) override {}
  void SetTitle(std::string_view) override {}
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowError(std::string_view message) override;

 private:
  const Frontend& frontend_;
};

}  // namespace pakumo
