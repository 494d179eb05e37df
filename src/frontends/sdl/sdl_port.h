// The port on an SDL desktop: the window, the sound effects and the tunes.
// The sound joins once the window shows its first frame, before the first
// tick; the session's start-up before it needs only the window.
#pragma once

#include "app/port.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_window.h"

namespace pakumo {

class SdlPort : public Port {
 public:
  explicit SdlPort(SdlWindow& window) : window_(window) {}
  // Both must outlive the port.
  void ConnectSound(SdlSounds& sounds, SdlTunes& tunes) {
    sounds_ = &sounds;
    tunes_ = &tunes;
  }

  ScreenSize Screen() override { return window_.Screen(); }
  void PlaceWindow(int left, int top) override { window_.PlaceWindow(left, top); }
  void SetTitle(std::string_view title) override { window_.SetTitle(title); }
  void HideCursor() override { window_.HideCursor(); }
  void HideWindow() override { window_.HideWindow(); }
  void ShowError(std::string_view message) override { window_.ShowError(message); }
  void PlaySound(int sound) override {
    if (sounds_ != nullptr) sounds_->Play(sound);
  }
  bool OpenTune(const char* path) override { return tunes_ != nullptr && tunes_->Open(path); }
  void PlayTune(bool notice_at_end) override {
    if (tunes_ != nullptr) tunes_->Play(notice_at_end);
  }
  void StopTune() override {
    if (tunes_ != nullptr) tunes_->Stop();
  }
  void CloseTune() override {
    if (tunes_ != nullptr) tunes_->Close();
  }

 private:
  SdlWindow& window_;
  SdlSounds* sounds_ = nullptr;
  SdlTunes* tunes_ = nullptr;
};

}  // namespace pakumo
