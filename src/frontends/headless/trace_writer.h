// Writes the trace: one JSON object per tick with the input, the generator's
// seed, every game state field, and the drawing calls, sounds and music
// operations of the tick, in call order.
#pragma once

#include <cstdio>
#include <string>

#include "game/core/game_state.h"
#include "engine/trace_observer.h"

namespace pakumo {

class TraceWriter : public TraceObserver {
 public:
  // Takes ownership of an open file (may be null: then only the calls are
  // collected, which tests use).
  explicit TraceWriter(std::FILE* file);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void OnFill(Rgb colour) override;
  void OnPic(int index, int pattern, int x, int y) override;
  void OnWave(int index, int pattern, int x, int y, int w, int h, int amplitude, int wavelength,
              int phase) override;
  void OnEllipse(int x1, int y1, int x2, int y2, Rgb pen) override;
  void OnFlood(int x, int y, Rgb colour) override;
  void OnText(int x, int y, std::string_view text) override;
  void OnSound(int index) override;
  void OnMusic(MusicOp op, std::string_view name, bool flag) override;

  // Writes the line of one tick (tick 0: the state after start-up) and starts
  // collecting the next. Returns false once writing has failed.
  bool WriteTick(long tick, int input, const GameState& state);

  // The line last written, without its newline.
  const std::string& last_line() const { return line_; }

 private:
  void BeginItem(std::string& list);
  void AppendInt(std::string& out, long value);

  std::FILE* file_;
  std::string draw_, sound_, music_, line_;
  bool failed_ = false;
};

}  // namespace pakumo
