// The port on an SDL desktop: the window, the sound effects and the tunes.
#pragma once

#include "app/port.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_window.h"

namespace pakumo {

class SdlPort : public Port {
 public:
  SdlPort(SdlWindow& window, SdlSounds& sounds, SdlTunes& tunes)
      : window_(window), sounds_(sounds), tunes_(tunes) {}

  ScreenSize Screen() override { return window_.Screen(); }
  void PlaceWindow(int left, int top) override { window_.PlaceWindow(left, top); }
  void SetTitle(std::string_view title) override { window_.SetTitle(title); }
  void HideCursor() override { window_.HideCursor(); }
  void HideWindow() override { window_.HideWindow(); }
  void ShowError(std::string_view message) override { window_.ShowError(message); }
  void PlaySound(int sound) override { sounds_.Play(sound); }
  bool OpenTune(const char* path) override { return tunes_.Open(path); }
  void PlayTune(bool notice_at_end) override { tunes_.Play(notice_at_end); }
  void StopTune() override { tunes_.Stop(); }
  void CloseTune() override { tunes_.Close(); }

 private:
  SdlWindow& window_;
  SdlSounds& sounds_;
  SdlTunes& tunes_;
};

}  // namespace pakumo
