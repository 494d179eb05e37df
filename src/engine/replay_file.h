// Replay files: the input byte of every tick, as runs of equal bytes.
//
//   pakumo-replay 1
//   # a comment
//   120 00
//   1 10
//   end 121
//
// The end mark, the ticks of the whole recording, ends every file the game
// records, so that a recording cut short is refused rather than played as a
// shorter game. Files without it (older recordings, files written by hand)
// are read when their last line ends with a line end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace pakumo {

struct ReplayRun {
  std::uint32_t count = 0;
  std::uint8_t input = 0;
};

struct ReplayParseResult {
  std::vector<ReplayRun> runs;
  std::string error;  // "FILE:LINE: WHAT" when the file is bad, else empty
  bool ok() const { return error.empty(); }
};

// The largest replay taken: hours of play take some kilobytes.
inline constexpr std::size_t MaxReplayBytes = 16u << 20;

// A text over MaxReplayBytes is refused as the file would be.
ReplayParseResult ParseReplayText(const std::string& text, const std::string& file_name);
// Reads a regular file of at most MaxReplayBytes (engine/files.h): anything
// else is "the replay FILE can't be read (WHY)".
ReplayParseResult LoadReplayFile(const std::string& path);

// Writes the input of every tick that ran, merging equal neighbours.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;
  ~ReplayWriter();
  bool Open(const std::string& path);  // false (and a message) on failure
  void Add(std::uint8_t input);
  // Writes the last run and the end mark and closes the file. False, with
  // one line on standard error naming the file and the reason, when any
  // write failed (a full disk, say).
  bool Finish();

 private:
  void FlushRun();
  std::string path_;
  std::FILE* file_ = nullptr;
  int error_ = 0;            // errno of the first write that failed
  std::uint64_t ticks_ = 0;  // recorded so far
  std::uint32_t count_ = 0;
  std::uint8_t input_ = 0;
};

// Hands out the input byte of a replay's ticks, one tick after another.
class ReplayCursor {
 public:
  explicit ReplayCursor(std::vector<ReplayRun> runs) : runs_(std::move(runs)) {}
  // True once every tick of the replay has been handed out.
  bool finished();
  // The next tick's input; 0 once the replay is finished.
  std::uint8_t Next();
  // Ticks in the whole replay.
  long total_ticks() const;

  // Where the replay stands, saved and read back with the rest of a moment
  // (engine/state_bytes.h); a place past this replay's ticks is refused.
  template <typename Fields>
  void VisitState(Fields& fields) {
    std::uint64_t run = run_;
    fields(run);
    fields(used_);
    fields.Check(run < runs_.size() ? used_ <= runs_[run].count
                                    : run == runs_.size() && used_ == 0);
    run_ = static_cast<std::size_t>(run);
  }

 private:
  std::vector<ReplayRun> runs_;
  std::size_t run_ = 0;
  std::uint32_t used_ = 0;  // ticks handed out of the current run
};

}  // namespace pakumo
