// The port of a run without window, audio or input devices, also used by
// tests and benchmarks that run a whole session: a fixed 640 x 480 screen,
// silent sounds and tunes, and the error box as a line on standard error.
#pragma once

#include <string>
#include <string_view>

#include "app/port.h"

namespace pakumo {

class HeadlessPort : public Port {
 public:
  ScreenSize Screen() override { return {640, 480}; }
  void PlaceWindow(int, int) override {}
  void SetTitle(std::string_view title) override { title_ = title; }
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowError(std::string_view message) override;
  void PlaySound(int) override {}
  // Tunes are never heard here; every operation succeeds and no notice comes.
  bool OpenTune(const char*) override { return true; }
  void PlayTune(bool) override {}
  void StopTune() override {}
  void CloseTune() override {}

  const std::string& title() const { return title_; }

 private:
  std::string title_ = "pakumo";
};

}  // namespace pakumo
