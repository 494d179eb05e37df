// The components of a run without window, audio or input devices, also used
// by tests and benchmarks that drive the main window directly.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop.h"
#include "engine/input_states.h"
#include "engine/media_player.h"
#include "engine/replay_file.h"

namespace pakumo {

// A fixed 640 x 480 screen; the error box becomes a line on standard error.
class HeadlessDesktop : public Desktop {
 public:
  int ScreenWidth() const override { return 640; }
  int ScreenHeight() const override { return 480; }
  void PlaceWindow(int, int) override {}
  void SetApplicationTitle(std::string_view title) override { title_ = title; }
  std::string_view ApplicationTitle() const override { return title_; }
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowErrorBox(std::string_view message) override {
    std::cerr << "pakumo: " << message << '\n';
  }
  void Present(const Surface&) override {}

 private:
  std::string title_ = "pakumo";
};

// Tunes are never heard here; every operation succeeds and no notice comes.
class SilentMidi : public MidiDevice {
 public:
  bool Open(const std::string&) override { return true; }
  void Play(bool) override {}
  void Stop() override {}
  void Close() override {}
};

}  // namespace pakumo
