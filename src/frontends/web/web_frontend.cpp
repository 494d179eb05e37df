#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/controls.h"
#include "app/input_bindings.h"
#include "app/score_file.h"
#include "engine/files.h"
#include "engine/surface.h"
#include "engine/text_escape.h"
#include "frontends/web/web_allocations.h"
#include "game/assets/assets.h"
#include "game/core/catalogue.h"

EM_JS(void, pakumo_js_setup, (int width, int height, const char* inputs, int sounds),
      { window.pakumoPage.setup(width, height, UTF8ToString(inputs), sounds); });
EM_JS(void, pakumo_js_present, (const std::uint8_t* rgba, int tick, int capture),
      { window.pakumoPage.present(HEAPU8.buffer, rgba, tick, !!capture); });
EM_JS(void, pakumo_js_full_screen, (), { window.pakumoPage.toggleFullScreen(); });
EM_JS(void, pakumo_js_paused, (int paused), { window.pakumoPage.paused(!!paused); });
EM_JS(void, pakumo_js_ended, (int replay, int saved), { window.pakumoPage.ended(replay, saved); });
EM_JS(void, pakumo_js_started, (int fast), { window.pakumoPage.started(fast); });
EM_JS(void, pakumo_js_digest, (int tick, const char* hex),
      { window.pakumoPage.digest(tick, UTF8ToString(hex)); });
EM_JS(int, pakumo_js_has_focus, (),
      { return document.hasFocus() && document.visibilityState == "visible" ? 1 : 0; });
EM_JS(char*, pakumo_js_option, (const char* name), {
  const value = window.pakumoPage.option(UTF8ToString(name));
  if (typeof value != "string") return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

namespace pakumo {
namespace {

// A page parameter's text, and whether the page has it.
bool Option(const char* name, std::string* value = nullptr) {
  char* text = pakumo_js_option(name);
  if (text == nullptr) return false;
  if (value != nullptr) *value = text;
  std::free(text);
  return true;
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

// The inputs the page's touch controls name, by the settings' names.
std::string InputBits() {
  std::string text;
  for (int bit = 0; bit < 6; ++bit) {
    if (!text.empty()) text += ',';
    text += InputName(bit);
    text += ':';
    text += std::to_string(InputStates{1} << bit);
  }
  return text;
}

PageFrontend* page = nullptr;

}  // namespace

PageFrontend* Page() { return page; }

// Milliseconds wrap at 2^32 as the window's clock does, and the loop allows
// for it. Should the page's clock read negative or no number at all (a
// browser's fault), the time of day takes its place.
std::uint32_t BrowserClock::NowMs() const {
  double now = emscripten_get_now();
  if (!(now >= 0) || !std::isfinite(now)) now = emscripten_date_now();
  if (!(now >= 0) || !std::isfinite(now)) return 0;
  return static_cast<std::uint32_t>(std::fmod(now, 4294967296.0));
}

// The most frames a replay's list may ask to read back: each is kept as
// some 230 KB of text.
constexpr long long MostFrames = 200;

PageFrontend::PageFrontend()
    // Fast is for watching a replay: without one, the game is played as ever.
    : fast_(Option("fast") && Option("replay")),
      tracing_(Option("trace")),
      settings_(stored_settings_),
      current_(settings_.kept()),
      keys_(current_.keys),
      shown_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight),
      rgba_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight) {
  settings_.Start(current_);
  for (const std::string& warning : settings_.warnings()) std::printf("%s\n", warning.c_str());
  pakumo_js_setup(SurfaceWidth, SurfaceHeight, InputBits().c_str(), SoundCount);
  PrepareScoreFile();
  std::string replay_name;
  const bool replaying = Option("replay", &replay_name);
  if (replaying) {
    std::string replay_text;
    Option("replayText", &replay_text);
    ReplayParseResult parsed = ParseReplayText(replay_text, replay_name);
    if (!parsed.ok()) {
      window_.ShowError(parsed.error);
      ended_ = true;
      return;
    }
    replay_.emplace(parsed.runs);
    replay_input_.emplace(std::move(parsed.runs));
  }
  // "1,70,100-120", as the headless run's --frame-ticks.
  if (std::string frames; Option("frames", &frames)) {
    if (!frame_ticks_.Parse(frames)) {
      std::printf("pakumo: bad frames list %s\n", Quoted(frames, 60).c_str());
    } else if (frame_ticks_.size() > MostFrames) {
      std::printf("pakumo: the frames list names %lld ticks, more than %lld; none is read back\n",
                  frame_ticks_.size(), MostFrames);
      frame_ticks_ = TickList{};
    }
  }
  const Clock& clock = fast_ ? static_cast<const Clock&>(fast_clock_) : browser_clock_;
  // The first tick draws nothing: the pictures are decoded after its frame
  // shows, before the second (as the window decodes them while its first
  // frame shows). A fast replay has them from the start.
  loop_.emplace(window_, clock, fast_ ? LoadPictureList() : ImageList{}, current_,
                tracing_ ? &log_ : nullptr);
  pictures_loaded_ = fast_;
  if (replaying) loop_->Replay(&*replay_);
  loop_->Start();
  if (!fast_) {
    sound_.emplace();
    loop_->ConnectSound(&*sound_);
  }
  loop_->Shown(fast_ || pakumo_js_has_focus() != 0);
  if (tracing_) TraceTick(0, 0);
  // The surface before the first tick is black: shown at once, as the
  // window shows it, rather than after the first tick's 50 ms.
  if (!fast_) Present();
  CarryOutChanges();
}

void PageFrontend::TraceTick(long tick, std::uint8_t input) {
  trace_.WriteTick(tick, input, loop_->session().game().s, log_);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Digest(trace_.last_line())));
  pakumo_js_digest(static_cast<int>(tick), hex);
}

std::uint32_t PageFrontend::Frame() {
  if (!loop_ || ended_) return 1000;
  ReadPads();
  if (!pictures_loaded_ && loop_->ticks() >= 1) {
    loop_->session().game().pictures = LoadPictureList();
    pictures_loaded_ = true;
  }
  if (Advance()) {
    if (tracing_) TraceTick(loop_->ticks(), replay_input_ ? replay_input_->Next() : 0);
    Present();
  }
  CarryOutChanges();
  if (ended_) return 1000;
  // A pad is read at about 60 Hz, so that a tap between two ticks counts;
  // until one shows up, twice a second.
  return std::min(loop_->MsUntilNext(), pad_seen_ ? 16u : 500u);
}

bool PageFrontend::Fast(int ticks) {
  if (!loop_ || ended_) return false;
  for (int i = 0; i < ticks && !loop_->closed(); ++i) {
    fast_clock_.now += FrameTimer::Interval;
    if (!Advance()) continue;
    if (tracing_) TraceTick(loop_->ticks(), replay_input_->Next());
    if (frame_ticks_.Contains(loop_->ticks())) Present(true);
  }
  if (!loop_->closed()) return true;
  Present();  // the last frame stays
  Ended();
  return false;
}

bool PageFrontend::Advance() {
  const std::uint64_t before = AllocationCount();
  const bool ticked = loop_->Advance();
  // An advance that runs no tick (the one that closes a finished replay) is not counted.
  if (ticked) tick_allocations_ += AllocationCount() - before;
  return ticked;
}

void PageFrontend::Present(bool capture) {
  const std::uint32_t* pixels = loop_->notice_picture().Shown(loop_->surface(), shown_.data());
  // 0x00RRGGBB to the canvas's R, G, B, A bytes: one little-endian word
  // each, so the loop vectorises.
  std::uint32_t* out = rgba_.data();
  for (int i = 0; i < SurfaceWidth * SurfaceHeight; ++i) {
    const std::uint32_t p = pixels[i];
    out[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
  }
  pakumo_js_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()),
                    static_cast<int>(loop_->ticks()), capture ? 1 : 0);
}

void PageFrontend::CarryOutChanges() {
  if (!loop_) return;
  const LoopChanges changes = loop_->TakeChanges();
  if (changes.full_screen) pakumo_js_full_screen();
  // A screenshot is the browser's to take; the page saves none itself.
  if (changes.notice) Present();
  if (loop_->volume() != current_.volume || loop_->muted() != current_.muted) KeepSettings();
  if (loop_->paused() != shown_paused_) {
    shown_paused_ = loop_->paused();
    pakumo_js_paused(shown_paused_ ? 1 : 0);
  }
  if (loop_->closed()) Ended();
}

void PageFrontend::KeepSettings() {
  current_.volume = loop_->volume();
  current_.muted = loop_->muted();
  settings_.Keep(current_);
}

void PageFrontend::Ended() {
  if (ended_ || !loop_ || !loop_->closed()) return;
  ended_ = true;
  // Told as it went: a storage that refused the score is no "saved".
  const bool saved = !loop_->session().keeps_score() || SaveScoreFile();
  pakumo_js_ended(replay_ ? 1 : 0, saved ? 1 : 0);
}

void PageFrontend::SaveBest() {
  if (!loop_) return;
  // Saved as the game saves it, without ending the session: the page may
  // come back (a phone's tab shown again, the browser's cache), or be ended
  // without another word. A watched game keeps no score.
  if (!loop_->session().keeps_score()) return;
  if (!loop_->closed())
    WriteScoreFile(InCurrentDirectory(ScoreFileName), loop_->session().game().s.HighScore);
  SaveScoreFile();
}

void PageFrontend::Key(const EmscriptenKeyboardEvent& event, bool down, bool& used) {
  if (!loop_ || ended_) return;
  const std::string name = KeyNameOf(event.key, event.code);
  if (name.empty()) return;
  // Back from elsewhere, the first key only says to go on.
  if (down && !event.repeat && !fast_ && loop_->GoOnAtAPress()) {
    used = true;
    keys_.Press(name, down);
    CarryOutChanges();
    return;
  }
  // The loop's own keys first; a game input bound to one of them does both.
  if (down && !fast_) {
    const Command command = KeyCommand(name, event.altKey != 0, event.repeat != 0);
    if (command != Command::None) {
      used = true;
      loop_->Do(command);
    }
  }
  if (keys_.Press(name, down)) {
    used = true;
    loop_->Hold(InputSource::Keyboard, keys_.held());
  }
  // The page must not scroll under the player's arrows and space.
  if (name == "Up" || name == "Down" || name == "Left" || name == "Right" || name == "Space")
    used = true;
  CarryOutChanges();
}

void PageFrontend::Focus(bool focused) {
  if (!loop_ || fast_ || ended_) return;
  if (!focused) {
    keys_.ReleaseAll();
    loop_->ReleaseAll();
  }
  loop_->SetFocused(focused);
  CarryOutChanges();
}

void PageFrontend::TakeEffectFile(int sound, std::span<const std::uint8_t> bytes) {
  if (sound_) sound_->TakeEffectFile(sound, bytes);
}

void PageFrontend::UseTouch() {
  if (!loop_) return;
  loop_->UseTouch(true);
  CarryOutChanges();
}

void PageFrontend::Touch(InputStates held) {
  if (!loop_ || ended_) return;
  if ((held & ~touch_held_) != 0) loop_->GoOnAtAPress();
  touch_held_ = held;
  loop_->Hold(InputSource::Touch, held);
  CarryOutChanges();
}

void PageFrontend::Do(Command command) {
  if (!loop_ || fast_ || ended_) return;
  if (!loop_->GoOnAtAPress()) loop_->Do(command);
  CarryOutChanges();
}

void PageFrontend::Pause() {
  if (loop_ && !fast_ && !replay_) loop_->SetPaused(true);
  CarryOutChanges();
}

// The first pad with the standard mapping, or else the first pad: as on
// the desktop, the d-pad and the left stick walk and jump, A eats, B
// dashes, Start pauses and Back quits while paused (app/controls.h).
void PageFrontend::ReadPads() {
  if (fast_) return;
  const std::uint32_t now = browser_clock_.NowMs();
  // Until a pad shows up the browser is asked twice a second, not at every
  // frame: asking costs as much as the rest of the frame.
  if (!pad_seen_ && now - pads_asked_ < 500) return;
  pads_asked_ = now;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent pad{};
  bool found = false;
  for (int i = 0; i < count && !found; ++i)
    found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
  pad_seen_ = found;
  InputStates held = 0;
  std::array<bool, 2> commands{};  // Start, Back
  std::uint32_t buttons = 0;       // every button down, by its number
  if (found) {
    for (int n = 0; n < std::min(pad.numButtons, 32); ++n)
      if (pad.digitalButton[n] != 0) buttons |= std::uint32_t{1} << n;
    auto button = [&pad](int n) { return n < pad.numButtons && pad.digitalButton[n] != 0; };
    // An axis that reads no number (a browser's or a driver's fault) is centred.
    auto axis = [&pad](int n) {
      if (n >= pad.numAxes || !std::isfinite(pad.axis[n])) return 0;
      return AxisValue(static_cast<int>(std::clamp(pad.axis[n], -1.0, 1.0) * 1000.0), -1000, 1000);
    };
    held = AxisStates(axis(0), axis(1));
    // The standard mapping's buttons by their place; a pad without it
    // is known to have its first two buttons at least.
    const bool standard = std::strcmp(pad.mapping, "standard") == 0;
    constexpr std::array<std::pair<int, PadButton>, 10> Standard{{{0, PadButton::A},
                                                                  {1, PadButton::B},
                                                                  {2, PadButton::X},
                                                                  {3, PadButton::Y},
                                                                  {8, PadButton::Back},
                                                                  {9, PadButton::Start},
                                                                  {12, PadButton::Up},
                                                                  {13, PadButton::Down},
                                                                  {14, PadButton::Left},
                                                                  {15, PadButton::Right}}};
    for (const auto& [index, place] : Standard) {
      if ((!standard && index > 1) || !button(index)) continue;
      held |= PadButtonInput(place);
      if (place == PadButton::Start) commands[0] = true;
      if (place == PadButton::Back) commands[1] = true;
    }
  }
  // Back from elsewhere, the first button only says to go on.
  const bool went_on = (buttons & ~pad_buttons_down_) != 0 && loop_->GoOnAtAPress();
  loop_->Hold(InputSource::Pad, held);
  // Back before Start: both down in one look must not pause and quit at once.
  if (!went_on) {
    if (commands[1] && !pad_buttons_[1]) loop_->Do(PadButtonCommand(PadButton::Back));
    if (commands[0] && !pad_buttons_[0]) loop_->Do(PadButtonCommand(PadButton::Start));
  }
  pad_buttons_ = commands;
  pad_buttons_down_ = buttons;
}

const std::string& PageFrontend::KeyNames(int bit) {
  key_names_.clear();
  if (bit < 0 || bit >= InputStateCount) return key_names_;
  for (const KeyName& key : current_.keys[static_cast<std::size_t>(bit)]) {
    if (!key_names_.empty()) key_names_ += ", ";
    key_names_ += key.name;
  }
  return key_names_;
}

void PageFrontend::Rebind(int bit, const char* key, const char* code) {
  const std::string name = KeyNameOf(key, code);
  if (name.empty() || bit < 0 || bit >= InputStateCount) return;
  current_.keys[static_cast<std::size_t>(bit)] = {{name, 0}};
  UseKeys();
}

void PageFrontend::DefaultKeys() {
  current_.keys = DefaultKeyNames();
  UseKeys();
}

void PageFrontend::UseKeys() {
  keys_ = KeyBindings(current_.keys);
  if (loop_) {
    loop_->Hold(InputSource::Keyboard, 0);
    loop_->UseKeys(current_.keys);
  }
  settings_.Keep(current_);
  CarryOutChanges();
}

namespace {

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
  if (page == nullptr) return EM_FALSE;
  // A phone may end a hidden tab with no other word: the best is kept now.
  if (event->hidden) page->SaveBest();
  page->Focus(!event->hidden && pakumo_js_has_focus() != 0);
  return EM_FALSE;
}

}  // namespace
}  // namespace pakumo

extern "C" {

EMSCRIPTEN_KEEPALIVE int pakumo_frame() {
  return pakumo::page != nullptr ? static_cast<int>(pakumo::page->Frame()) : 1000;
}
EMSCRIPTEN_KEEPALIVE int pakumo_fast(int ticks) {
  return pakumo::page != nullptr && pakumo::page->Fast(ticks) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void pakumo_touch(int held) {
  if (pakumo::page != nullptr) pakumo::page->Touch(static_cast<pakumo::InputStates>(held));
}
EMSCRIPTEN_KEEPALIVE void pakumo_command(const char* name) {
  if (pakumo::page != nullptr) pakumo::page->Do(pakumo::CommandNamed(name));
}
EMSCRIPTEN_KEEPALIVE void pakumo_pause() {
  if (pakumo::page != nullptr) pakumo::page->Pause();
}
EMSCRIPTEN_KEEPALIVE void pakumo_effect_file(int sound, const std::uint8_t* bytes, int length) {
  if (pakumo::page != nullptr && length >= 0)
    pakumo::page->TakeEffectFile(sound, {bytes, static_cast<std::size_t>(length)});
}
EMSCRIPTEN_KEEPALIVE void pakumo_pagehide() {
  if (pakumo::page != nullptr) pakumo::page->SaveBest();
}
// Another tab stored a best score (the storage event).
EMSCRIPTEN_KEEPALIVE void pakumo_stored_best_changed() { pakumo::FollowStoredBest(); }
// The player plays with the page's touch controls.
EMSCRIPTEN_KEEPALIVE void pakumo_touch_screen() {
  if (pakumo::page != nullptr) pakumo::page->UseTouch();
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

}  // extern "C"

int main() {
  using namespace pakumo;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_focus_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  page = new PageFrontend();  // lives as long as the page
  // The page's loop starts once the page is there to call.
  pakumo_js_started(page->fast() ? 1 : 0);
  return 0;
}
