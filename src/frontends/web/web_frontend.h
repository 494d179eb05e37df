// The game in a web page: the player's loop woken by the page's timer when
// something is due (or, for a fast replay, driven by a clock of its own as
// fast as the page can go), the keyboard, focus and game pads through
// emscripten's html5.h, the page's scripts (site/) for drawing, sound,
// storage and touch. Everything a player would call a rule is the loop's
// (app/player_loop.h); this only turns the browser's events into its calls.
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/player_loop.h"
#include "app/settings_store.h"
#include "app/trace_writer.h"
#include "engine/replay_file.h"
#include "engine/tick_list.h"
#include "frontends/web/web_keys.h"
#include "frontends/web/web_sound.h"
#include "frontends/web/web_storage.h"
#include "frontends/web/web_window.h"

namespace pakumo {

// The browser's clock, in milliseconds since the page loaded.
class BrowserClock : public Clock {
 public:
  std::uint32_t NowMs() const override;
};

class PageFrontend {
 public:
  PageFrontend();
  // Runs what is due now; the milliseconds until the page should call
  // again (the next tick, a notice running out, a tune's end, or the next
  // look at the pads).
  std::uint32_t Frame();
  // Runs up to `ticks` ticks of a fast replay; false once it has ended.
  bool Fast(int ticks);
  void Key(const EmscriptenKeyboardEvent& event, bool down, bool& used);
  void Focus(bool focused);
  void Touch(InputStates held);
  // An effect's file, fetched by the page.
  void TakeEffectFile(int sound, std::span<const std::uint8_t> bytes);
  // A command from the page's own buttons (the touch pause, say).
  void Do(Command command);
  // The keys panel stops the game while it is open; P goes on after.
  void Pause();
  // Keeps the best score reached so far, without ending the game: the page
  // is hidden, or left.
  void SaveBest();
  // The player plays with the page's touch controls.
  void UseTouch();
  // The keys panel: the names of an input's keys; a new key for it; the
  // window's default keys for every input. Kept in the storage at once.
  const std::string& KeyNames(int bit);
  void Rebind(int bit, const char* key, const char* code);
  void DefaultKeys();

  // For the page's tests.
  const PlayerLoop* loop() const { return loop_ ? &*loop_ : nullptr; }
  bool fast() const { return fast_; }
  void SetHighScoreForTests(int score) {
    if (loop_) loop_->session().game().s.HighScore = score;
  }
  // Allocations made during ticks so far: none, by the rules.
  std::uint64_t tick_allocations() const { return tick_allocations_; }

 private:
  void ReadPads();
  // Shows the surface with the notice over it; `capture`: the page reads
  // the picture back for the tests.
  void Present(bool capture = false);
  // Carries out what the loop asks for; shows the picture again when the
  // notice changed.
  void CarryOutChanges();
  void Ended();
  bool Advance();
  void TraceTick(long tick, std::uint8_t input);
  // The settings as the player has them now, kept if they changed.
  void KeepSettings();
  void UseKeys();

  bool fast_;
  bool tracing_;
  BrowserClock browser_clock_;
  SetClock fast_clock_;
  WebWindow window_;
  std::optional<WebSound> sound_;  // none in a fast replay: nobody hears it
  StoredSettings stored_settings_;
  SettingsStore settings_;
  Settings current_;
  KeyBindings keys_;
  std::optional<ReplayCursor> replay_;
  std::optional<ReplayCursor> replay_input_;  // the same, read again for the trace
  TickList frame_ticks_;
  CallLog log_;
  TraceWriter trace_{nullptr};
  std::optional<PlayerLoop> loop_;
  std::vector<std::uint32_t> shown_;    // the surface with the notice over it
  std::vector<std::uint32_t> rgba_;     // that as the canvas takes it
  std::array<bool, 2> pad_buttons_{};   // Start, Back as last seen, per edge
  std::uint32_t pad_buttons_down_ = 0;  // the pad's buttons as last seen
  InputStates touch_held_ = 0;
  bool pad_seen_ = false;
  std::uint32_t pads_asked_ = 0;
  bool ended_ = false;
  bool pictures_loaded_ = false;
  bool shown_paused_ = false;  // as the page was last told
  std::string key_names_;
  std::uint64_t tick_allocations_ = 0;
};

// The page's one frontend, made by main().
PageFrontend* Page();

}  // namespace pakumo
