// The player of the two tunes: the file name, open, play, stop, close and
// the notify setting, carried out through the port. A notify value set since
// the last command decides that command's request for a notice at the end;
// without one, only a play asks. An operation on a tune that failed to open
// does nothing.
#pragma once

#include <array>

#include "app/port.h"
#include "engine/call_log.h"
#include "game/core/game.h"

namespace pakumo {

class TunePlayer {
 public:
  TunePlayer(Port& port, CallLog* log) : port_(port), log_(log) {}

  void Carry(const TuneRequest& request);
  bool is_open() const { return open_; }
  // The file last opened: the current directory at that moment and the name.
  const char* path() const { return path_.data(); }
  // Saved and read back with the rest of a moment (app/loop_state.h).
  template <typename Fields>
  void VisitState(Fields& fields);

 private:
  void Open(std::string_view tune);
  bool TakeNoticeRequest(bool default_request);

  Port& port_;
  CallLog* log_;
  bool open_ = false;
  bool notify_ = false;
  bool notify_marked_ = false;
  // Room for the longest current directory (4096 bytes) and a tune's name, so
  // that opening a tune during play never allocates.
  std::array<char, 4352> path_{};
};

}  // namespace pakumo
