// Replay files: the input byte of every tick, as runs of equal bytes.
//
//   pakumo-replay 1
//   # a comment
//   120 00
//   1 10
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input_states.h"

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

ReplayParseResult ParseReplayText(const std::string& text, const std::string& file_name);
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
  void Finish();

 private:
  void FlushRun();
  std::FILE* file_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint8_t input_ = 0;
};

// Passes another device's states through and writes their first byte.
class RecordingInput : public InputDevice {
 public:
  RecordingInput(InputDevice& inner, ReplayWriter& writer) : inner_(inner), writer_(writer) {}
  InputStates Read() override {
    const InputStates states = inner_.Read();
    writer_.Add(static_cast<std::uint8_t>(states & 0xFF));
    return states;
  }

 private:
  InputDevice& inner_;
  ReplayWriter& writer_;
};

}  // namespace pakumo
