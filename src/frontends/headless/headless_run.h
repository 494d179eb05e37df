// Runs the whole program without a window, audio or input devices: a virtual
// 50 ms clock, input from a replay file, and optionally a trace and frames.
#pragma once

#include <string>

namespace pakumo {

struct HeadlessOptions {
  std::string replay_path;
  std::string trace_path;   // empty: no trace
  std::string frames_dir;   // empty: no frames
  std::string frame_ticks;  // empty: every tick
};

// Returns the process exit status: 0 after a completed run, 2 for a bad
// replay file or bad options, 1 when the trace or frames can't be written.
int RunHeadless(const HeadlessOptions& options);

}  // namespace pakumo
