// The port of the web page: the title is the document's, the error box a
// line on the page and the console, the sounds and tunes go to the page's
// Web Audio player (site/page.js). There is no window to place or hide.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/port.h"
#include "frontends/web/web_tunes.h"

namespace pakumo {

class WebPort : public Port {
 public:
  // `clock`: the loop's clock; `audible`: false for a fast replay.
  WebPort(const std::uint32_t& clock, bool audible) : audible_(audible), tunes_(clock, audible) {}

  // The page's field is the whole "screen": the window's place means nothing here.
  ScreenSize Screen() override { return {400, 440}; }
  void PlaceWindow(int, int) override {}
  void SetTitle(std::string_view title) override;
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowError(std::string_view message) override;
  void PlaySound(int sound) override;
  bool OpenTune(const char* path) override { return tunes_.Open(path); }
  void PlayTune(bool notice_at_end) override { tunes_.Play(notice_at_end); }
  void StopTune() override { tunes_.Stop(); }
  void CloseTune() override { tunes_.Close(); }

  WebTunes& tunes() { return tunes_; }
  // Hands the built-in sound effects to the page's player.
  void GiveSounds();
  // The title, unless the page set its own since (a replay that ended).
  void SetPageTitle(std::string_view title);

 private:
  bool audible_;
  WebTunes tunes_;
};

}  // namespace pakumo
