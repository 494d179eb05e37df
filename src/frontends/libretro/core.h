// The game as a libretro core: the player's loop (app/player_loop.h) run
// one frontend frame at a time on a clock of those frames (frame_clock.h),
// with the RetroPad and the keyboard as its input, the frontend's save
// directory as the player's folder, its frames as the window and its sound
// as the speakers. Everything a player would call a rule is the loop's;
// this only turns the frontend's calls into the loop's and back.
//
// A moment of it (the loop's, the sound's and the clock's) is saved and
// read back whole, for the frontend's save states, rewind and run-ahead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/player_loop.h"
#include "app/saved_state.h"
#include "app/settings.h"
#include "engine/replay_file.h"
#include "frontends/libretro/core_options.h"
#include "frontends/libretro/core_sound.h"
#include "frontends/libretro/core_window.h"
#include "frontends/libretro/frame_clock.h"
#include "frontends/libretro/frontend.h"
#include "frontends/libretro/libretro_api.h"
#include "frontends/libretro/retro_pad.h"

namespace pakumo {

// What the frontend hands over to show, play and read. A frontend may hand
// these over at any time, before or after the content is loaded, so the
// core reads them where they are kept, each time.
struct FrontendDevices {
  retro::VideoRefresh video = nullptr;
  retro::AudioSampleBatch audio = nullptr;
  retro::InputPoll poll = nullptr;
  retro::InputState input = nullptr;
};

// A recorded game loaded as content: its ticks, and a tag that tells its
// save states from those of any other game.
struct WatchedGame {
  std::vector<ReplayRun> runs;
  std::uint64_t tag = 0;
};

class Core {
 public:
  // `folder` is the player's (game_folder.h); a watched game, when given,
  // plays in place of the player's input and never touches the best score.
  Core(const Frontend& frontend, const FrontendDevices& devices, const std::string& folder,
       std::optional<WatchedGame> watched);
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  // The session closes as the window's does: the best score saved.
  ~Core();

  // One frontend frame: the input, a tick on every third frame, the
  // picture and the frame's sound.
  void Run();
  // A key of the keyboard went down or up, Alt held or not.
  void Key(bool down, unsigned key, bool alt = false);

  std::size_t StateSize() const { return saved_->size(); }
  bool Save(std::span<std::uint8_t> out);
  // False, with one line telling why, for a state that is not this game's.
  bool Read(std::span<const std::uint8_t> in);

  const PlayerLoop& loop() const { return loop_; }

 private:
  static Settings SettingsOf(const CoreOptions& options);
  template <typename Fields>
  void Visit(Fields& fields) {
    loop_.VisitState(fields);
    sound_.VisitState(fields);
    clock_.VisitState(fields);
  }
  void ReadInput();
  void Do(Command command);
  void UseOptions(const CoreOptions& options);
  // A best score reached is on disk at once: a handheld's frontend may be
  // ended without warning.
  void KeepBestScore();
  void Present();

  const Frontend& frontend_;
  const FrontendDevices& devices_;
  FrameClock clock_;
  CoreWindow window_;
  CoreSound sound_;
  std::optional<ReplayCursor> replay_;
  std::uint64_t game_tag_;
  PlayerLoop loop_;
  std::optional<SavedState> saved_;    // measured once the loop has its replay
  std::vector<std::uint32_t> shown_;   // the surface with a notice over it
  std::vector<std::int16_t> samples_;  // a frame's sound
  std::array<bool, retro::KeyLast> keys_{};
  PadReading pad_;  // as the last frame read it
  std::int32_t best_saved_ = 0;
  bool quit_ = false;  // the player quit: the frontend is asked to end the core
  bool asked_to_end_ = false;
  bool silenced_ = false;  // the session closed: the sound stops with it
};

}  // namespace pakumo
