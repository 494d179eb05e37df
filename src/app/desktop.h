// What the main window needs from the desktop it runs on: the screen's size,
// its own placement, the application title, the mouse cursor, the modal
// error box, and showing each finished frame.
#pragma once

#include <string_view>

#include "engine/surface.h"

namespace pakumo {

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual void PlaceWindow(int left, int top) = 0;
  virtual void SetApplicationTitle(std::string_view title) = 0;
  virtual std::string_view ApplicationTitle() const = 0;
  virtual void HideCursor() = 0;
  virtual void HideWindow() = 0;
  // Modal: returns once the player has pressed OK.
  virtual void ShowErrorBox(std::string_view message) = 0;
  // Shows the surface as it stands now.
  virtual void Present(const Surface& surface) = 0;
};

}  // namespace pakumo
