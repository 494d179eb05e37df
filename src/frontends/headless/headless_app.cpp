/*
 * Plays a recorded replay through the main form with a virtual clock and silent devices, writing a
 * trace and PNG frames when asked. RunHeadless checks the replay and the options and opens the
 * outputs before it builds any component, so bad arguments end the run early. Each tick then moves
 * the clock, polls the timer, runs the form's handler and writes the trace line and the frame, in
 * that order.
 */
#include "frontends/headless/headless_app.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "engine/png_file.h"
#include "frontends/headless/headless_devices.h"
#include "frontends/headless/trace_writer.h"
#include "engine/replay_file.h"
#include "app/form.h"

namespace pakumo {
namespace {

// Tick k sees the input byte of the replay's k-th tick.
class ReplayInput : public InputDevice {
 public:
  // Holds a reference, so the runs must outlive this object.
  explicit ReplayInput(const std::vector<ReplayRun>& runs) : runs_(runs) {}
  InputStates Read() override {
    // A loop, not a single test, so that runs with a count of 0 are skipped: counts 2, 0, 1 with
    // inputs A, B, C give A, A, C.
    while (run_ < runs_.size() && used_ == runs_[run_].count) {
      ++run_;
      used_ = 0;
    }
    // Past the end the input reads as 0, and last_ keeps the final byte of the replay.
    if (run_ == runs_.size()) return 0;
    ++used_;
    last_ = runs_[run_].input;
    return last_;
  }
  // Lets the trace record the byte already read; another Read would use up a tick of the replay.
  std::uint8_t last() const { return last_; }

 private:
  const std::vector<ReplayRun>& runs_;
  std::size_t run_ = 0;
  std::uint32_t used_ = 0;
  std::uint8_t last_ = 0;
};

bool ParseNumber(const std::string& text, std::size_t& pos, long& value) {
  const std::size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // Tested before the multiplication, which keeps value within a 32-bit long.
    if (value > 100000000) return false;
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

bool Wanted(const std::vector<std::pair<long, long>>& ranges, long tick) {
  // No ranges means every tick is wanted.
  if (ranges.empty()) return true;
  for (const auto& [first, last] : ranges)
    if (tick >= first && tick <= last) return true;
  return false;
}

}  // namespace

// "1,70,100-120" gives (1,1), (70,70) and (100,120). On failure ranges keeps the items read before
// the bad one, so look at the result before using it.
bool ParseTickList(const std::string& text, std::vector<std::pair<long, long>>& ranges) {
  ranges.clear();
  std::size_t pos = 0;
  while (true) {
    long first = 0, last = 0;
    if (!ParseNumber(text, pos, first)) return false;
    last = first;
    if (pos < text.size() && text[pos] == '-') {
      ++pos;
      if (!ParseNumber(text, pos, last) || last < first) return false;
    }
    ranges.emplace_back(first, last);
    if (pos == text.size()) return true;
    if (text[pos] != ',') return false;
    ++pos;
  }
}

int RunHeadless(const HeadlessOptions& options) {
  const ReplayParseResult replay = LoadReplayFile(options.replay_path);
  if (!replay.ok()) {
    std::cerr << "pakumo: " << replay.error << '\n';
    return 2;
  }
  std::vector<std::pair<long, long>> frame_ranges;
  // Done before the trace is opened, because "wb" empties an existing file. An empty option skips
  // the parser, which would reject it for having no digit.
  if (!options.frame_ticks.empty() && !ParseTickList(options.frame_ticks, frame_ranges)) {
    std::cerr << "pakumo: bad --frame-ticks list \"" << options.frame_ticks << "\"\n";
    return 2;
  }

  std::FILE* trace_file = nullptr;
  if (!options.trace_path.empty()) {
    trace_file = std::fopen(options.trace_path.c_str(), "wb");
    if (trace_file == nullptr) {
      std::cerr << "pakumo: cannot write the trace " << options.trace_path << ": "
                << std::strerror(errno) << '\n';
      return 1;
    }
  }
  if (!options.frames_dir.empty()) {
    struct stat st {};
    // Anything already at the path is accepted here. Otherwise only the last folder is made, so
    // its parent must exist.
    if (::stat(options.frames_dir.c_str(), &st) != 0 &&
        ::mkdir(options.frames_dir.c_str(), 0755) != 0) {
      std::cerr << "pakumo: cannot make the frames folder " << options.frames_dir << ": "
                << std::strerror(errno) << '\n';
      // No TraceWriter owns the file yet, so it has to be closed by hand.
      if (trace_file) std::fclose(trace_file);
      return 1;
    }
  }

  // From here the writer owns the file and closes it in its destructor.
  TraceWriter trace(trace_file);
  const bool tracing = trace_file != nullptr;
  HeadlessDesktop desktop;
  Surface surface;
  ImageList list = LoadPictureList();
  // Without a device, Play still reports each sound to its observer and then stops, so the trace
  // lists sounds that nobody hears.
  WaveList wave(nullptr, SoundCount);
  SilentMidi midi;
  Player player(&midi);
  std::uint32_t clock_ms = 0;
  FrameTimer timer(clock_ms);
  ReplayInput input(replay.runs);
  if (tracing) {
    // Observers go in before FormCreate, so that calls made during start-up land in the tick 0
    // line.
    surface.set_observer(&trace);
    wave.set_observer(&trace);
    player.set_observer(&trace);
  }

  TForm1 form(Components{&desktop, &surface, &player, &list, &timer, &wave, &input});
  form.FormCreate();
  if (tracing) trace.WriteTick(0, 0, form.game().s);

  long total = 0;
  for (const ReplayRun& run : replay.runs) total += run.count;

  int status = 0;
  char frame_path[4096];
  for (long tick = 1; tick <= total; ++tick) {
    // Time moves by one timer interval per tick and not by the real clock, so a run does not
    // depend on the machine's speed.
    clock_ms += FrameTimer::Interval;
    timer.Poll(clock_ms);
    form.TimerTimer();
    if (tracing && !trace.WriteTick(tick, input.last(), form.game().s)) {
      std::cerr << "pakumo: cannot write the trace " << options.trace_path << '\n';
      status = 1;
      break;
    }
    if (!options.frames_dir.empty() && Wanted(frame_ranges, tick)) {
      std::snprintf(frame_path, sizeof frame_path, "%s/tick-%06ld.png", options.frames_dir.c_str(),
                    tick);
      if (!WriteSurfacePng(surface, frame_path)) {
        std::cerr << "pakumo: cannot write the frame " << frame_path << '\n';
        // Breaks instead of returning, so the closing key below is still sent.
        status = 1;
        break;
      }
    }
  }
  // The end of the replay closes the program as the Esc key does.
  std::uint16_t esc = 27;
  form.FormKeyDown(esc);
  return status;
}

}  // namespace pakumo
