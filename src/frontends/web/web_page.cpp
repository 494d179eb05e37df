// The game in a web page: the player's loop woken by the page's timer when
// something is due (or, for a fast replay, driven by a virtual clock as fast
// as the page can go), the keyboard, focus and game pads through emscripten's html5.h, and
// the page's script (site/page.js) for drawing, sound, storage and touch.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/input_bindings.h"
#include "app/player_loop.h"
#include "app/score_file.h"
#include "app/settings.h"
#include "app/trace_writer.h"
#include "engine/files.h"
#include "engine/mix_finisher.h"
#include "engine/replay_file.h"
#include "engine/surface.h"
#include "frontends/web/web_allocations.h"
#include "frontends/web/web_keys.h"
#include "frontends/web/web_port.h"
#include "frontends/web/web_storage.h"
#include "game/assets/assets.h"

EM_JS(void, pakumo_js_present, (const std::uint8_t* rgba, int tick),
      { window.pakumoPage.present(HEAPU8.buffer, rgba, tick); });
EM_JS(void, pakumo_js_notice, (const char* text),
      { window.pakumoPage.showNotice(UTF8ToString(text)); });
EM_JS(void, pakumo_js_volume, (double gain, int volume, int muted),
      { window.pakumoPage.setVolume(gain, volume, muted); });
EM_JS(void, pakumo_js_ended, (int replay), { window.pakumoPage.ended(replay); });
EM_JS(void, pakumo_js_started, (int fast), { window.pakumoPage.started(fast); });
EM_JS(void, pakumo_js_digest, (int tick, const char* hex),
      { window.pakumoPage.digest(tick, UTF8ToString(hex)); });
EM_JS(int, pakumo_js_has_focus, (),
      { return document.hasFocus() && document.visibilityState == "visible" ? 1 : 0; });
EM_JS(int, pakumo_js_option_int, (const char* name),
      { return window.pakumoPage.option(UTF8ToString(name)) ? 1 : 0; });
EM_JS(char*, pakumo_js_option_text, (const char* name), {
  const value = window.pakumoPage.option(UTF8ToString(name));
  if (typeof value != "string") return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

namespace pakumo {
namespace {

// A text the page's script handed over, freed with it.
std::string OptionText(const char* name) {
  char* text = pakumo_js_option_text(name);
  if (text == nullptr) return {};
  std::string value(text);
  std::free(text);
  return value;
}

// 64-bit FNV-1a of a trace line, as tests/web compares them.
std::uint64_t Digest(const std::string& line) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : line) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

class Page {
 public:
  Page();
  // Runs what is due at now_ms; the milliseconds until the page should call
  // again (the next tick, a notice running out, or the next look at the pads).
  std::uint32_t Frame(double now_ms);
  // Runs up to `ticks` ticks of a fast replay; false once it has ended.
  bool Fast(int ticks);
  void Key(const EmscriptenKeyboardEvent& event, bool down, bool& used);
  void Focus(bool focused);
  void Touch(InputStates held) {
    if (loop_) loop_->Hold(InputSource::Touch, held);
  }
  void TogglePause() {
    if (loop_ && !fast_) loop_->TogglePause();
    Changes();
  }
  // The keys panel stops the game while it is open; P goes on after.
  void Pause() {
    if (loop_ && !fast_ && !replay_) loop_->SetPaused(true);
    Changes();
  }
  void Escape() {
    if (loop_) loop_->Escape();
    Ended();
  }
  void PageHide();
  // Allocations made during ticks so far: none, by the rules.
  std::uint64_t tick_allocations() const { return tick_allocations_; }
  const PlayerLoop* loop() const { return loop_ ? &*loop_ : nullptr; }
  bool fast() const { return fast_; }
  // The keys panel: the names of an input's keys; a new key for it; the
  // window's default keys for every input. Kept in the storage at once.
  const std::string& KeyNames(int bit);
  void Rebind(int bit, const char* key, const char* code);
  void DefaultKeys();

 private:
  void ReadPads();
  void Present();
  void Changes();
  void Ended();
  void Trace();

  std::uint32_t clock_ = 0;
  bool fast_ = false;
  bool tracing_ = false;
  WebPort port_;
  Settings settings_;
  KeyBindings keys_;
  std::optional<ReplayCursor> replay_;
  std::optional<ReplayCursor> replay_input_;  // the same, read again for the trace
  std::vector<std::pair<long, long>> frame_ticks_;
  CallLog log_;
  TraceWriter trace_{nullptr};
  std::optional<PlayerLoop> loop_;
  std::vector<std::uint32_t> rgba_;    // the surface as the canvas takes it
  std::array<bool, 2> pad_buttons_{};  // Start, Back as last seen, per edge
  bool pad_seen_ = false;
  std::uint32_t pads_asked_ = 0;
  bool Advance();

  bool ended_ = false;
  bool focused_ = true;
  std::string key_names_;
  std::uint64_t tick_allocations_ = 0;
};

bool Option(const char* name) { return pakumo_js_option_int(name) != 0; }

Page::Page()
    : fast_(Option("fast")),
      tracing_(Option("trace")),
      port_(clock_, !fast_),
      settings_(LoadStoredSettings()),
      keys_(settings_.keys),
      rgba_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight) {
  PrepareScoreFile();
  const std::string replay_text = OptionText("replayText");
  bool replaying = false;
  if (Option("replay")) {
    ReplayParseResult parsed = ParseReplayText(replay_text, OptionText("replay"));
    if (!parsed.ok()) {
      port_.ShowError(parsed.error);
      ended_ = true;
      return;
    }
    replay_.emplace(parsed.runs);
    replay_input_.emplace(std::move(parsed.runs));
    replaying = true;
  }
  if (const std::string frames = OptionText("frames"); !frames.empty()) {
    // "1,70,100-120", as the headless run's --frame-ticks.
    std::size_t at = 0;
    while (at < frames.size()) {
      const std::size_t comma = frames.find(',', at);
      const std::string item = frames.substr(at, comma == std::string::npos ? comma : comma - at);
      const long first = std::atol(item.c_str());
      const std::size_t dash = item.find('-');
      frame_ticks_.emplace_back(
          first, dash == std::string::npos ? first : std::atol(item.c_str() + dash + 1));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  clock_ = fast_ ? 0 : static_cast<std::uint32_t>(emscripten_get_now());
  focused_ = fast_ || pakumo_js_has_focus() != 0;
  port_.GiveSounds();
  loop_.emplace(port_, LoadPictureList(), settings_, clock_, tracing_ ? &log_ : nullptr);
  if (replaying) loop_->Replay(&*replay_);
  loop_->Start();
  loop_->Shown(focused_);
  if (tracing_) trace_.WriteTick(0, 0, loop_->session().game().s, log_), Trace();
  Changes();
}

void Page::Trace() {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Digest(trace_.last_line())));
  pakumo_js_digest(static_cast<int>(loop_->ticks()), hex);
}

std::uint32_t Page::Frame(double now_ms) {
  if (!loop_ || ended_) return 1000;
  clock_ = static_cast<std::uint32_t>(now_ms);
  ReadPads();
  while (port_.tunes().TakeNotice()) loop_->TuneEnded();
  if (Advance()) {
    if (tracing_) {
      trace_.WriteTick(loop_->ticks(), replay_input_ ? replay_input_->Next() : 0,
                       loop_->session().game().s, log_);
      Trace();
    }
    Present();
  }
  Changes();
  if (loop_->closed()) Ended();
  const std::uint32_t wait = loop_->MsUntilNext(clock_);
  // A pad is read at about 60 Hz, so that a tap between two ticks counts;
  // until one shows up, twice a second.
  return std::min(wait, pad_seen_ ? 16u : 500u);
}

bool Page::Fast(int ticks) {
  if (!loop_ || ended_) return false;
  for (int i = 0; i < ticks && !loop_->closed(); ++i) {
    clock_ += FrameTimer::Interval;
    if (!Advance()) continue;
    if (tracing_) {
      trace_.WriteTick(loop_->ticks(), replay_input_->Next(), loop_->session().game().s, log_);
      Trace();
    }
    const long tick = loop_->ticks();
    for (const auto& [first, last] : frame_ticks_)
      if (tick >= first && tick <= last) Present();
  }
  if (loop_->closed()) {
    Present();  // the last frame stays
    Ended();
    return false;
  }
  return true;
}

bool Page::Advance() {
  const std::uint64_t before = AllocationCount();
  const bool ticked = loop_->Advance(clock_);
  // An advance that runs no tick (the one that closes a finished replay) is not counted.
  if (ticked) tick_allocations_ += AllocationCount() - before;
  return ticked;
}

void Page::Present() {
  // 0x00RRGGBB to the canvas's R, G, B, A bytes: one little-endian word
  // each, so the loop vectorises.
  const std::uint32_t* pixels = loop_->surface().pixels();
  std::uint32_t* out = rgba_.data();
  for (int i = 0; i < SurfaceWidth * SurfaceHeight; ++i) {
    const std::uint32_t p = pixels[i];
    out[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
  }
  pakumo_js_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()),
                    static_cast<int>(loop_->ticks()));
}

void Page::Changes() {
  if (!loop_) return;
  const LoopChanges changes = loop_->TakeChanges();
  if (changes.notice) {
    std::string text;
    for (const NoticeLine& line : loop_->notice().lines()) {
      text += std::to_string(line.scale);
      text += ' ';
      text += line.text;
      text += '\n';
    }
    pakumo_js_notice(text.c_str());
  }
  if (changes.hold) {
    if (loop_->sound_held())
      port_.tunes().Hold();
    else
      port_.tunes().Release();
  }
  if (changes.volume) {
    // The page's mixer (site/mix.js) follows engine/mix_finisher.h.
    pakumo_js_volume(loop_->muted() ? 0.0 : VolumeGain(loop_->volume()), loop_->volume(),
                     loop_->muted() ? 1 : 0);
    if (settings_.volume != loop_->volume() || settings_.muted != loop_->muted()) {
      settings_.volume = loop_->volume();
      settings_.muted = loop_->muted();
      StoreSettings(settings_);
    }
  }
}

void Page::Ended() {
  if (ended_ || !loop_ || !loop_->closed()) return;
  ended_ = true;
  port_.tunes().Close();
  SaveScoreFile();
  pakumo_js_ended(replay_ ? 1 : 0);
}

void Page::PageHide() {
  if (!loop_) return;
  // Saved as the game saves it, without ending the session: the page may
  // come back from the browser's cache.
  if (!loop_->closed())
    WriteScoreFile(InCurrentDirectory(ScoreFileName), loop_->session().game().s.HighScore);
  SaveScoreFile();
}

void Page::Key(const EmscriptenKeyboardEvent& event, bool down, bool& used) {
  if (!loop_ || ended_) return;
  const std::string name = KeyNameOf(event.key, event.code);
  if (name.empty()) return;
  // The loop's own keys first; a game input bound to one of them does both.
  if (down && !event.repeat && !fast_) {
    used = true;
    if (name == "Escape") {
      Escape();
    } else if (name == "P" || name == "Pause") {
      loop_->TogglePause();
    } else if (name == "M") {
      loop_->ToggleMute();
    } else if (name == "-" || name == "Keypad -") {
      loop_->StepVolume(-1);
    } else if (name == "=" || name == "Keypad +") {
      loop_->StepVolume(+1);
    } else {
      used = false;
    }
  }
  if (keys_.Press(name, down)) {
    used = true;
    loop_->Hold(InputSource::Keyboard, keys_.held());
  }
  // The page must not scroll under the player's arrows and space.
  if (name == "Up" || name == "Down" || name == "Left" || name == "Right" || name == "Space")
    used = true;
  Changes();
}

void Page::Focus(bool focused) {
  if (!loop_ || fast_ || ended_) return;
  if (!focused) {
    keys_.ReleaseAll();
    loop_->ReleaseAll();
  }
  loop_->SetFocused(focused);
  Changes();
}

// The first pad with the standard mapping, or else the first pad: the
// d-pad and the left stick walk and jump, A eats, B dashes, Start pauses
// and Back quits while paused.
void Page::ReadPads() {
  if (fast_) return;
  // Until a pad shows up the browser is asked twice a second, not at every
  // frame: asking costs as much as the rest of the frame.
  if (!pad_seen_ && clock_ - pads_asked_ < 500) return;
  pads_asked_ = clock_;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent pad{};
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
      continue;
    found = true;
  }
  InputStates held = 0;
  bool start = false, back = false;
  pad_seen_ = found;
  if (found) {
    auto button = [&pad](int n) { return n < pad.numButtons && pad.digitalButton[n] != 0; };
    auto axis = [&pad](int n) {
      return n < pad.numAxes ? AxisValue(static_cast<int>(pad.axis[n] * 1000.0), -1000, 1000) : 0;
    };
    held = AxisStates(axis(0), axis(1));
    const bool standard = std::strcmp(pad.mapping, "standard") == 0;
    if (standard) {
      if (button(12)) held |= InputUp;
      if (button(13)) held |= InputDown;
      if (button(14)) held |= InputLeft;
      if (button(15)) held |= InputRight;
      start = button(9);
      back = button(8);
    }
    if (button(0)) held |= InputButton1;
    if (button(1)) held |= InputButton2;
  }
  loop_->Hold(InputSource::Pad, held);
  if (start && !pad_buttons_[0]) loop_->TogglePause();
  if (back && !pad_buttons_[1]) loop_->Back();
  pad_buttons_[0] = start;
  pad_buttons_[1] = back;
}

const std::string& Page::KeyNames(int bit) {
  key_names_.clear();
  if (bit < 0 || bit >= InputStateCount) return key_names_;
  for (const KeyName& key : settings_.keys[static_cast<std::size_t>(bit)]) {
    if (!key_names_.empty()) key_names_ += ", ";
    key_names_ += key.name;
  }
  return key_names_;
}

void Page::Rebind(int bit, const char* key, const char* code) {
  const std::string name = KeyNameOf(key, code);
  if (name.empty() || bit < 0 || bit >= InputStateCount) return;
  settings_.keys[static_cast<std::size_t>(bit)] = {{name, 0}};
  StoreSettings(settings_);
  keys_ = KeyBindings(settings_.keys);
  if (loop_) loop_->Hold(InputSource::Keyboard, 0);
}

void Page::DefaultKeys() {
  settings_.keys = DefaultKeyNames();
  StoreSettings(settings_);
  keys_ = KeyBindings(settings_.keys);
  if (loop_) loop_->Hold(InputSource::Keyboard, 0);
}

Page* page = nullptr;

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  bool used = false;
  if (page != nullptr) page->Key(*event, type == EMSCRIPTEN_EVENT_KEYDOWN, used);
  return used ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  if (page != nullptr) page->Focus(type == EMSCRIPTEN_EVENT_FOCUS && pakumo_js_has_focus() != 0);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (page != nullptr) page->Focus(!event->hidden && pakumo_js_has_focus() != 0);
  return EM_FALSE;
}

}  // namespace
}  // namespace pakumo

extern "C" {

EMSCRIPTEN_KEEPALIVE int pakumo_frame(double now_ms) {
  return pakumo::page != nullptr ? static_cast<int>(pakumo::page->Frame(now_ms)) : 1000;
}
EMSCRIPTEN_KEEPALIVE int pakumo_fast(int ticks) {
  return pakumo::page != nullptr && pakumo::page->Fast(ticks) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void pakumo_touch(int held) {
  if (pakumo::page != nullptr) pakumo::page->Touch(static_cast<pakumo::InputStates>(held));
}
EMSCRIPTEN_KEEPALIVE void pakumo_toggle_pause() {
  if (pakumo::page != nullptr) pakumo::page->TogglePause();
}
EMSCRIPTEN_KEEPALIVE void pakumo_pause() {
  if (pakumo::page != nullptr) pakumo::page->Pause();
}
EMSCRIPTEN_KEEPALIVE void pakumo_escape() {
  if (pakumo::page != nullptr) pakumo::page->Escape();
}
EMSCRIPTEN_KEEPALIVE void pakumo_pagehide() {
  if (pakumo::page != nullptr) pakumo::page->PageHide();
}
EMSCRIPTEN_KEEPALIVE const char* pakumo_key_names(int bit) {
  return pakumo::page != nullptr ? pakumo::page->KeyNames(bit).c_str() : "";
}
EMSCRIPTEN_KEEPALIVE void pakumo_rebind(int bit, const char* key, const char* code) {
  if (pakumo::page != nullptr) pakumo::page->Rebind(bit, key, code);
}
EMSCRIPTEN_KEEPALIVE void pakumo_default_keys() {
  if (pakumo::page != nullptr) pakumo::page->DefaultKeys();
}

// What the page's tests read: the scene, the ticks run, the input the last
// tick read, the best score, whether the loop stands still, and how many
// allocations the ticks have made.
EMSCRIPTEN_KEEPALIVE int pakumo_test_scene() {
  const pakumo::PlayerLoop* loop = pakumo::page ? pakumo::page->loop() : nullptr;
  return loop ? static_cast<int>(loop->session().game().s.Scene) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_ticks() {
  const pakumo::PlayerLoop* loop = pakumo::page ? pakumo::page->loop() : nullptr;
  return loop ? static_cast<int>(loop->ticks()) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_input() {
  const pakumo::PlayerLoop* loop = pakumo::page ? pakumo::page->loop() : nullptr;
  return loop ? static_cast<int>(loop->session().game().input) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_high_score() {
  const pakumo::PlayerLoop* loop = pakumo::page ? pakumo::page->loop() : nullptr;
  return loop ? static_cast<int>(loop->session().game().s.HighScore) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_standing_still() {
  const pakumo::PlayerLoop* loop = pakumo::page ? pakumo::page->loop() : nullptr;
  return loop && loop->standing_still() ? 1 : 0;
}
// The window's mix finisher over interleaved stereo samples, for the test
// that the page's worklet (site/mix.js) does the same.
EMSCRIPTEN_KEEPALIVE void pakumo_test_mix(float* samples, int frames, int rate, float gain) {
  pakumo::MixFinisher finisher(rate, 2);
  finisher.SetGain(gain);
  finisher.Process({samples, static_cast<std::size_t>(frames) * 2});
}
EMSCRIPTEN_KEEPALIVE double pakumo_test_tick_allocations() {
  return pakumo::page ? static_cast<double>(pakumo::page->tick_allocations()) : -1;
}

}  // extern "C"

int main() {
  using namespace pakumo;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_focus_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  page = new Page();  // lives as long as the page
  // The page's loop starts once the page is there to call.
  pakumo_js_started(page->fast() ? 1 : 0);
  return 0;
}
