/*
 * Runs a session from a replay file on a virtual clock and writes the trace and frames that were
 * asked for. RunHeadless loads the replay, lets OpenOutputs check and prepare the destinations,
 * and starts the session only when both succeed. Each tick advances the clock, polls the timer,
 * feeds one input byte to the session, then writes the trace line and any wanted frame. A failed
 * write ends the loop but still goes through the session's normal close.
 */
#include "frontends/headless/headless_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/session.h"
#include "app/trace_writer.h"
#include "engine/png_file.h"
#include "engine/replay_file.h"
#include "engine/text_escape.h"
#include "engine/tick_list.h"
#include "frontends/headless/headless_port.h"
#include "game/assets/assets.h"

namespace pakumo {
namespace {

// Where a run writes what it saw: the trace and the frames, as asked for.
struct Outputs {
  std::FILE* trace_file = nullptr;  // handed to the trace writer
  std::string frames_dir;
  TickList frame_ticks;  // empty: every tick

  bool WantsFrame(long tick) const {
    // The folder decides first: without one no frame is written, whatever the tick list says.
    if (frames_dir.empty()) return false;
    return frame_ticks.empty() || frame_ticks.Contains(tick);
  }
};

// Opens the trace and makes the frames folder; the exit status on failure.
std::optional<int> OpenOutputs(const HeadlessOptions& options, Outputs& out) {
  // Comes before fopen, so a mistyped list does not empty an existing trace file.
  if (!options.frame_ticks.empty() && !out.frame_ticks.Parse(options.frame_ticks)) {
    std::fprintf(stderr, "pakumo: bad --frame-ticks list %s\n",
                 Quoted(options.frame_ticks, 60).c_str());
    // Status 2 marks bad input from the user, 1 an output that cannot be written.
    return 2;
  }
  if (!options.trace_path.empty()) {
    out.trace_file = std::fopen(options.trace_path.c_str(), "wb");
    if (out.trace_file == nullptr) {
      std::fprintf(stderr, "pakumo: cannot write the trace %s: %s\n",
                   PrintablePath(options.trace_path).c_str(), std::strerror(errno));
      return 1;
    }
  }
  out.frames_dir = options.frames_dir;
  if (!out.frames_dir.empty()) {
    struct stat st {};
    if (::stat(out.frames_dir.c_str(), &st) != 0 && ::mkdir(out.frames_dir.c_str(), 0755) != 0) {
      std::fprintf(stderr, "pakumo: cannot make the frames folder %s: %s\n",
                   PrintablePath(out.frames_dir).c_str(), std::strerror(errno));
      // The trace writer is not built yet, so the file is closed here.
      if (out.trace_file != nullptr) std::fclose(out.trace_file);
      return 1;
    }
  }
  return std::nullopt;
}

bool WriteFrame(const Surface& surface, const std::string& dir, long tick) {
  char path[4096];
  // Padding to six digits makes names sort in tick order: tick 70 becomes tick-000070.png.
  std::snprintf(path, sizeof path, "%s/tick-%06ld.png", dir.c_str(), tick);
  if (WriteSurfacePng(surface, path)) return true;
  std::fprintf(stderr, "pakumo: cannot write the frame %s\n", PrintablePath(path).c_str());
  return false;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
  ReplayParseResult replay = LoadReplayFile(options.replay_path);
  if (!replay.ok()) {
    std::fprintf(stderr, "pakumo: %s\n", replay.error.c_str());
    return 2;
  }
  Outputs out;
  if (const std::optional<int> status = OpenOutputs(options, out)) return *status;

  const bool tracing = out.trace_file != nullptr;
  TraceWriter trace(out.trace_file);
  CallLog log;
  HeadlessPort port;
  std::uint32_t clock_ms = 0;  // virtual: every tick exactly 50 ms after the last
  FrameTimer timer(clock_ms);
  // The session gets a log only when tracing, as WriteTick is its one reader in this function.
  Session session(port, LoadPictureList(), timer, tracing ? &log : nullptr);
  session.Start();
  // Tick 0 records the state and calls left by Start, before any replay input.
  if (tracing) trace.WriteTick(0, 0, session.game().s, log);

  // The runs are moved out, so replay.runs must not be used after this line.
  ReplayCursor input(std::move(replay.runs));
  int status = 0;
  for (long tick = 1; !input.finished(); ++tick) {
    clock_ms += FrameTimer::Interval;
    timer.Poll(clock_ms);
    // Taken once and shared, so the trace line shows the very byte the session was given.
    const std::uint8_t byte = input.Next();
    session.Tick(byte);
    if (tracing && !trace.WriteTick(tick, byte, session.game().s, log)) {
      std::fprintf(stderr, "pakumo: cannot write the trace %s\n",
                   PrintablePath(options.trace_path).c_str());
      status = 1;
      break;
    }
    // WantsFrame is asked first, so other ticks skip the PNG work.
    if (out.WantsFrame(tick) && !WriteFrame(session.surface(), out.frames_dir, tick)) {
      status = 1;
      break;
    }
  }
  // The end of the replay closes the program as the Esc key does.
  session.Escape();
  return status;
}

}  // namespace pakumo
