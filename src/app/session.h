// The session owns one game from start-up to close and runs it for a
// frontend: the frontend's loop owns time and input, calls Tick whenever a
// tick is due and shows surface() after it, and passes on the Escape key, the
// window's close and the tunes' completion notices. Everything the game asks
// of the platform goes through the port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/port.h"
#include "app/tune_player.h"
#include "engine/call_log.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "game/core/game.h"

namespace pakumo {

// The window's caption, with the version the build gives (CMakeLists.txt).
constexpr const char* Caption = "pakumo! Ver." PAKUMO_VERSION;

class Session {
 public:
  // With a log, every drawing call, sound and tune operation is written down.
  Session(Port& port, ImageList pictures, const FrameTimer& timer, CallLog* log = nullptr);

  // The folder the game's files are in (the score file and the frame-rate
  // switch), for a frontend whose files live apart from where it runs: the
  // current directory, asked for anew, unless set before Start.
  void set_folder(std::string folder) { folder_ = std::move(folder); }
  // Start-up: the frame-rate switch, the start values, the window's place,
  // the best score from the score file, then the title and the cursor.
  void Start();
  // The Escape key: closes the session (once).
  void Escape();
  // Hides the window, removes the frame-rate switch file and writes the best
  // score (unless told not to keep it). Set once; the loop then ends.
  void Close();
  // Whether Close writes the best score: a game watched in the window is
  // someone else's, and never becomes the player's best score. Yes unless set.
  void set_keeps_score(bool keeps) { keeps_score_ = keeps; }
  bool keeps_score() const { return keeps_score_; }
  // Writes the best score now, as Close does (a score file that held no
  // number is kept first), for a frontend that may be ended without
  // warning. Nothing when the session keeps no score.
  void SaveScore();
  bool closed() const { return closed_; }
  // One tick with this input; the surface is then ready to show.
  void Tick(InputStates input);
  // A tune's completion notice, between ticks.
  void TuneEnded();

  // Saved and read back with the rest of a moment (app/loop_state.h).
  template <typename Fields>
  void VisitState(Fields& fields);

  const Surface& surface() const { return game_.surface; }
  Game& game() { return game_; }
  const Game& game() const { return game_; }

 private:
  // Carries out what the game asked of the speakers.
  void PlayRequests();
  // A file of the game's folder by its full name.
  std::string InFolder(std::string_view name) const;

  Port& port_;
  CallLog* log_;
  std::string folder_;  // empty: the current directory
  Game game_;
  TunePlayer tunes_;
  bool closed_ = false;
  bool keeps_score_ = true;
};

}  // namespace pakumo
