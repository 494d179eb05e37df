// Feeds arbitrary bytes to the score file reader: first straight to the
// parser, then as the contents of a real file read back from disk. Every input
// must end in a value or one of the file error codes, and an error's message
// must be one short printable line; anything else (a crash, undefined
// behaviour, a value that disagrees with a plain reading of the number)
// stops the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/score_file.h"

namespace {

[[noreturn]] void Fail(const char* what, long long a, long long b) {
  std::fprintf(stderr, "score_file_fuzz: %s (%lld, %lld)\n", what, a, b);
  std::abort();
}

// The reader's codes, or any other system error (a positive errno value).
bool IsFileError(int code) {
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 100:
    case 101:
    case 106: return true;
    default: return code > 0 && code < 4096;
  }
}

// The token the reader looks at: after the leading bytes <= 32, up to the
// next one, at most 32 bytes.
std::string_view Token(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) <= 32) ++pos;
  std::size_t end = pos;
  while (end < bytes.size() && end - pos < 32 && static_cast<unsigned char>(bytes[end]) > 32) ++end;
  return bytes.substr(pos, end - pos);
}

// A plain decimal token checked against strtoll: same acceptance, same value.
void CheckDecimal(std::string_view token, int error, std::int32_t value) {
  std::string_view digits = token;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 18) return;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return;
  for (char c : digits)
    if (c < '0' || c > '9') return;
  const std::string text(token);
  const long long expected = std::strtoll(text.c_str(), nullptr, 10);
  const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
  if (fits && error != 0) Fail("decimal in range refused", expected, error);
  if (!fits && error != pakumo::file_error::NotANumber)
    Fail("decimal out of range accepted", expected, error);
  if (fits && value != expected) Fail("decimal read wrongly", expected, value);
}

// A folder of our own, in memory when the system has one there.
std::string TempPath() {
  static std::string path = [] {
    char shm[] = "/dev/shm/pakumo-score-fuzz-XXXXXX";
    char tmp[] = "/tmp/pakumo-score-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(shm);
    if (dir == nullptr) dir = ::mkdtemp(tmp);
    if (dir == nullptr) Fail("mkdtemp failed", errno, 0);
    static std::string folder = dir;
    std::atexit([] {
      ::unlink((folder + "/ranking.pkm").c_str());
      ::rmdir(folder.c_str());
    });
    return folder + "/ranking.pkm";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::int32_t value = 12345;
  const int error = pakumo::ParseScoreText(bytes, value);
  if (error != 0 && error != pakumo::file_error::NotANumber)
    Fail("parser returned a strange code", error, 0);
  if (error != 0 && value != 0) Fail("a refused file must read as 0", value, error);
  if (Token(bytes).empty() && (error != 0 || value != 0))
    Fail("blank file must read as 0", error, value);
  CheckDecimal(Token(bytes), error, value);

  // What the program writes must read back as the same value.
  if (error == 0) {
    char line[16];
    std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(value));
    std::int32_t again = 0;
    if (pakumo::ParseScoreText(line, again) != 0 || again != value)
      Fail("written form does not read back", value, again);
  }

  // The same bytes as a file on disk.
  const std::string path = TempPath();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot create the temporary file", errno, 0);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) Fail("cannot write the temporary file", errno, 0);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const pakumo::ScoreRead read = pakumo::ReadScoreFile(path);
  if (read.error != 0 && !IsFileError(read.error))
    Fail("reader returned a strange code", read.error, 0);
  if (read.error != 0 && read.value != 0) Fail("a failed read must give 0", read.value, read.error);
  // A file over the reader's limit is refused unread (the target runs with
  // inputs past it); any other reads as its text does.
  constexpr std::size_t MaxFileBytes = 4096;
  if (size > MaxFileBytes) {
    if (read.error != pakumo::file_error::AccessDenied || read.reason != "larger than 4 KiB")
      Fail("a file over the limit was read", read.error, static_cast<long long>(size));
  } else if (read.error != error || read.value != value) {
    Fail("file and text readings differ", read.error, error);
  }

  // Whatever the file held, the error box's text stays one printable line.
  if (read.error != 0) {
    const std::string message = pakumo::FileErrorMessage(read.error, path, read.reason);
    for (const char c : message) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) Fail("control byte in the message", byte, read.error);
    }
    if (read.reason.size() > 80) Fail("reason not cut short", read.reason.size(), read.error);
  }
  return 0;
}
