// The page as the game's window: the title is the document's, the error box
// a line on the page and the console. There is no window to place or hide:
// the page's field is the whole "screen".
#pragma once

#include <string_view>

#include "app/port.h"

namespace pakumo {

class WebWindow : public Window {
 public:
  ScreenSize Screen() override { return {400, 440}; }
  void PlaceWindow(int, int) override {}
  void SetTitle(std::string_view title) override;
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowError(std::string_view message) override;
};

}  // namespace pakumo
