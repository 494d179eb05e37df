// Feeds arbitrary text to the replay parser. Every input ends either in runs
// (each 1 to 1000000 ticks) or in one clear line "FILE:LINE: WHAT" naming a
// line of the input and no runs at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/replay_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "replay_file_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

constexpr const char* FileName = "fuzz.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const pakumo::ReplayParseResult result = pakumo::ParseReplayText(text, FileName);

  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;

  if (result.ok()) {
    // A file cut short is never read as a shorter game.
    if (text.empty() || text.back() != '\n') Fail("a last line cut short was read", text);
    if (result.runs.size() >= lines)
      Fail("more runs than lines", std::to_string(result.runs.size()));
    for (const pakumo::ReplayRun& run : result.runs)
      if (run.count < 1 || run.count > 1000000)
        Fail("run count out of range", std::to_string(run.count));
    return 0;
  }

  const std::string& error = result.error;
  if (!result.runs.empty()) Fail("runs kept beside an error", error);
  const std::string prefix = std::string(FileName) + ":";
  if (error.rfind(prefix, 0) != 0) Fail("error does not start with the file name", error);
  std::size_t pos = prefix.size();
  std::size_t line = 0;
  const std::size_t digits_start = pos;
  while (pos < error.size() && error[pos] >= '0' && error[pos] <= '9' && pos - digits_start < 12)
    line = line * 10 + static_cast<std::size_t>(error[pos++] - '0');
  if (pos == digits_start) Fail("error has no line number", error);
  if (line < 1 || line > lines) Fail("error names a line that is not there", error);
  if (error.compare(pos, 2, ": ") != 0 || error.size() <= pos + 2) Fail("error has no WHAT", error);
  // One clear line: printable ASCII only, and not the whole input echoed back.
  for (char c : error) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) Fail("error is not one printable line", error);
  }
  if (error.size() > 200) Fail("error too long", std::to_string(error.size()));
  return 0;
}
