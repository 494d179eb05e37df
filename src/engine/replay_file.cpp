#include "engine/replay_file.h"

#include <cerrno>
#include <cstring>

#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

constexpr std::string_view Header = "pakumo-replay 1";
constexpr std::uint32_t MaxRunLength = 1000000;
constexpr std::string_view EndWord = "end";

// The file a long game of changing input records is about a megabyte; one
// sixteen times that was not recorded by the game.

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The end mark's count: the ticks of the whole recording.
bool ParseTotal(std::string_view word, std::uint64_t& total) {
  if (word.empty() || word.size() > 15) return false;
  total = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    total = total * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool ParseCount(std::string_view word, std::uint32_t& count) {
  if (word.empty() || word.size() > 7) return false;
  std::uint32_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value < 1 || value > MaxRunLength) return false;
  count = value;
  return true;
}

// A word of the file as an error message quotes it, cut short so that the
// message stays one readable line whatever the file holds.
constexpr std::size_t MaxShown = 24;

// Splits a line into words separated by blanks or tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

}  // namespace

ReplayParseResult ParseReplayText(const std::string& text, const std::string& file_name) {
  ReplayParseResult result;
  auto fail = [&](std::size_t line_number, const std::string& what) {
    result.runs.clear();
    result.error = file_name + ":" + std::to_string(line_number) + ": " + what;
    return result;
  };
  if (text.size() > MaxReplayBytes) {
    result.error = "the replay " + PrintablePath(file_name) + " can't be read (larger than 16 MiB)";
    return result;
  }
  std::size_t pos = 0;
  std::size_t line_number = 0;
  std::uint64_t ticks = 0;
  bool ended = false;  // the end mark has been read
  while (pos < text.size()) {
    ++line_number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line_number == 1) {
      if (line != Header) return fail(1, "expected the header \"pakumo-replay 1\"");
      continue;
    }
    if (line.find('\0') != std::string_view::npos) return fail(line_number, "NUL byte in line");
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (ended) return fail(line_number, "more after the end mark");
    if (words[0] == EndWord) {
      std::uint64_t total = 0;
      if (words.size() != 2 || !ParseTotal(words[1], total))
        return fail(line_number, "expected \"end TICKS\"");
      if (total != ticks)
        return fail(line_number, "the end mark counts " + std::to_string(total) +
                                     " ticks, the runs above it " + std::to_string(ticks));
      ended = true;
      continue;
    }
    if (words.size() != 2)
      return fail(line_number,
                  "expected \"COUNT HEX\", got " + std::to_string(words.size()) + " words");
    ReplayRun run;
    if (!ParseCount(words[0], run.count))
      return fail(line_number, "bad tick count " + Quoted(words[0], MaxShown) + " (1 to 1000000)");
    const std::string_view hex = words[1];
    if (hex.size() != 2 || HexDigit(hex[0]) < 0 || HexDigit(hex[1]) < 0)
      return fail(line_number, "bad input byte " + Quoted(hex, MaxShown) + " (two hex digits)");
    run.input = static_cast<std::uint8_t>(HexDigit(hex[0]) * 16 + HexDigit(hex[1]));
    result.runs.push_back(run);
    ticks += run.count;
  }
  if (line_number == 0) return fail(1, "empty file, expected the header \"pakumo-replay 1\"");
  // A recording cut short (a full disk, a kill) must not pass for a shorter
  // game: the writer ends every line, and its last with the end mark. Files
  // from before the mark, and written by hand, still play when their last
  // line is whole.
  if (text.back() != '\n') return fail(line_number, "the last line is cut short (no line end)");
  return result;
}

ReplayParseResult LoadReplayFile(const std::string& path) {
  const FileBytes read = ReadBoundedFile(path, MaxReplayBytes);
  if (!read.ok()) {
    ReplayParseResult result;
    // Named as the file it is, not as a line of it: there is none to name.
    result.error = "the replay " + PrintablePath(path) + " can't be read (" + read.reason + ")";
    return result;
  }
  return ParseReplayText(read.bytes, path);
}

bool ReplayCursor::finished() {
  while (run_ < runs_.size() && used_ >= runs_[run_].count) {
    ++run_;
    used_ = 0;
  }
  return run_ >= runs_.size();
}

std::uint8_t ReplayCursor::Next() {
  if (finished()) return 0;
  ++used_;
  return runs_[run_].input;
}

long ReplayCursor::total_ticks() const {
  long total = 0;
  for (const ReplayRun& run : runs_) total += run.count;
  return total;
}

ReplayWriter::~ReplayWriter() { Finish(); }

bool ReplayWriter::Open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    std::fprintf(stderr, "pakumo: can't record to %s (%s)\n", PrintablePath(path).c_str(),
                 std::strerror(errno));
    return false;
  }
  error_ = 0;
  ticks_ = 0;
  if (std::fputs("pakumo-replay 1\n", file_) < 0) error_ = errno;
  return true;
}

void ReplayWriter::Add(std::uint8_t input) {
  if (file_ == nullptr) return;
  if (count_ > 0 && (input != input_ || count_ == MaxRunLength)) FlushRun();
  input_ = input;
  ++count_;
  ++ticks_;
}

void ReplayWriter::FlushRun() {
  if (count_ > 0 && std::fprintf(file_, "%u %02x\n", count_, input_) < 0 && error_ == 0)
    error_ = errno != 0 ? errno : EIO;
  count_ = 0;
}

bool ReplayWriter::Finish() {
  if (file_ == nullptr) return error_ == 0;
  FlushRun();
  if (std::fprintf(file_, "%s %llu\n", EndWord.data(), static_cast<unsigned long long>(ticks_)) <
          0 &&
      error_ == 0)
    error_ = errno != 0 ? errno : EIO;
  // Buffered lines meet a full disk only here.
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
  if (std::fclose(file_) != 0 && error_ == 0) error_ = errno;
  file_ = nullptr;
  if (error_ != 0)
    std::fprintf(stderr, "pakumo: can't record to %s (%s); the recording is cut short\n",
                 PrintablePath(path_).c_str(), std::strerror(error_));
  return error_ == 0;
}

}  // namespace pakumo
