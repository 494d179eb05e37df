// A port that writes down every call a session makes of it, one line each
// ("place 120 30", "title pakumo! Ver.2.65", "error ...", "sound 4",
// "open /dir/pakumo_title.mid", "play notice"), and holds back a tune's
// completion notice until the test lets the tune end, as a real player
// would post it between ticks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/port.h"

namespace pakumo::testing {

class RecordingPort : public Port {
 public:
  ScreenSize screen{640, 480};
  bool tunes_open = true;  // whether OpenTune succeeds
  std::vector<std::string> calls;

  ScreenSize Screen() override { return screen; }
  void PlaceWindow(int left, int top) override {
    calls.push_back("place " + std::to_string(left) + " " + std::to_string(top));
  }
  void SetTitle(std::string_view title) override { calls.push_back("title " + std::string(title)); }
  void HideCursor() override { calls.push_back("hide cursor"); }
  void HideWindow() override { calls.push_back("hide window"); }
  void ShowError(std::string_view message) override {
    calls.push_back("error " + std::string(message));
  }
  void PlaySound(int sound) override { calls.push_back("sound " + std::to_string(sound)); }
  bool OpenTune(const char* path) override {
    calls.push_back("open " + std::string(path));
    return tunes_open;
  }
  void PlayTune(bool notice_at_end) override {
    calls.push_back(notice_at_end ? "play notice" : "play");
    Interrupt();  // a new play supersedes the old one
    playing_ = true;
    notice_pending_ = notice_at_end;
  }
  void StopTune() override {
    calls.push_back("stop");
    Interrupt();
  }
  void CloseTune() override {
    calls.push_back("close");
    Interrupt();
  }

  // The tune reaches its end.
  void EndTune() {
    if (playing_ && notice_pending_) ++notices_;
    playing_ = false;
    notice_pending_ = false;
  }
  // Takes one posted completion notice, if there is one.
  bool TakeNotice() {
    if (notices_ == 0) return false;
    --notices_;
    return true;
  }
  // The calls of one kind: Calls("open"), Calls("error").
  std::vector<std::string> Calls(std::string_view kind) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call.starts_with(std::string(kind))) out.push_back(call);
    return out;
  }

 private:
  // A stop, close or new play ends the running play; its notice is posted.
  void Interrupt() {
    if (playing_ && notice_pending_) ++notices_;
    playing_ = false;
    notice_pending_ = false;
  }

  bool playing_ = false;
  bool notice_pending_ = false;
  int notices_ = 0;
};

}  // namespace pakumo::testing
