// Writes the trace: one JSON object per tick with the input, the generator's
// seed, every game state field, and the drawing calls, sounds and music
// operations of the tick, in call order, as the call log wrote them down.
#pragma once

#include <cstdio>
#include <string>

#include "engine/call_log.h"
#include "game/core/game_state.h"

namespace pakumo {

class TraceWriter {
 public:
  // Takes ownership of an open file (may be null: then only the line is
  // made, which tests use).
  explicit TraceWriter(std::FILE* file);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Writes the line of one tick (tick 0: the state after start-up) and empties
  // the log for the next. Returns false once writing has failed.
  bool WriteTick(long tick, int input, const GameState& state, CallLog& log);

  // The line last written, without its newline.
  const std::string& last_line() const { return line_; }

 private:
  std::FILE* file_;
  std::string line_;
  bool failed_ = false;
};

}  // namespace pakumo
