#include "frontends/web/web_tunes.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/files.h"
#include "engine/midi_file.h"

// The page's tune player (site/page.js): tune 0 or 1, from `at_ms` into it.
EM_JS(void, pakumo_js_tune_start, (int tune, double at_ms), {
  if (window.pakumoPage) window.pakumoPage.tuneStart(tune, at_ms);
});
EM_JS(void, pakumo_js_tune_stop, (), {
  if (window.pakumoPage) window.pakumoPage.tuneStop();
});

namespace pakumo {
namespace {

// A real tune plays for seconds; a shorter one would loop as fast as the
// notices came, so it is not played at all (as in the window).
constexpr std::uint32_t ShortestPlayMs = 250;

int TuneOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "pakumo_title.mid") return 0;
  if (name == "pakumo_game.mid") return 1;
  return -1;
}

}  // namespace

bool WebTunes::Open(const char* path) {
  if (state_ != State::Closed) Close();
  if (!audible_) return true;  // silent, as the headless run: every operation succeeds
  tune_ = TuneOfPath(path);
  if (tune_ < 0) return false;
  const FileBytes file = ReadBoundedFile(path, MaxTuneBytes);
  const MidiFileInfo info = ReadMidiFileInfo(
      {reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()});
  if (!file.ok() || !info.ok() || info.length_ms < ShortestPlayMs) {
    std::fprintf(stderr, "pakumo: tune %s can't be played\n", path);
    return false;
  }
  length_ms_ = info.length_ms;
  state_ = State::Opened;
  want_notice_ = false;
  return true;
}

// The play's clock runs while the game has it playing and standing still
// does not hold it: every stop moves the start on by the time it lasted.
void WebTunes::Play(bool want_notice) {
  if (!audible_) return;
  switch (state_) {
    case State::Playing: break;
    case State::Paused:
      if (!held_) {
        pakumo_js_tune_start(tune_, stopped_at_ - play_started_);
        play_started_ += clock_ - stopped_at_;
      }
      break;
    case State::Opened:
    case State::AtEnd:
      play_started_ = clock_;
      stopped_at_ = clock_;
      if (!held_) pakumo_js_tune_start(tune_, 0);
      break;
    case State::Closed: return;
  }
  state_ = State::Playing;
  want_notice_ = want_notice;
}

void WebTunes::Stop() {
  if (state_ != State::Playing) return;
  if (!held_) {
    pakumo_js_tune_stop();
    stopped_at_ = clock_;
  }
  state_ = State::Paused;
  if (want_notice_) Notice();
  want_notice_ = false;
}

void WebTunes::Close() {
  if (state_ == State::Closed) return;
  const bool interrupted = state_ == State::Playing && want_notice_;
  state_ = State::Closed;
  pakumo_js_tune_stop();
  want_notice_ = false;
  if (interrupted) Notice();
}

void WebTunes::Hold() {
  if (held_) return;
  held_ = true;
  if (state_ != State::Playing) return;
  pakumo_js_tune_stop();
  stopped_at_ = clock_;
}

void WebTunes::Release() {
  if (!held_) return;
  held_ = false;
  if (state_ != State::Playing) return;
  play_started_ += clock_ - stopped_at_;
  pakumo_js_tune_start(tune_, Played());
}

std::uint32_t WebTunes::Played() const {
  const bool running = state_ == State::Playing && !held_;
  return (running ? clock_ : stopped_at_) - play_started_;
}

bool WebTunes::TakeNotice() {
  if (state_ == State::Playing && !held_ && length_ms_ != 0 && Played() >= length_ms_) {
    state_ = State::AtEnd;
    pakumo_js_tune_stop();
    if (want_notice_) Notice();
    want_notice_ = false;
  }
  if (notices_ == 0) return false;
  --notices_;
  return true;
}

}  // namespace pakumo
