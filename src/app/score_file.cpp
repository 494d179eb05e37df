#include "app/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/atomic_file.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

constexpr std::size_t MaxToken = 32;

bool IsBlank(unsigned char byte) { return byte <= 32; }

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d < base ? d : -1;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Maps errno after a failed step on `path` to a file error code.
int CodeFromErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return IsFolder(FolderOf(path)) ? file_error::FileNotFound : file_error::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return file_error::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return file_error::AccessDenied;
    case EMFILE:
    case ENFILE: return file_error::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return file_error::DiskFull;
    default: return err > 0 ? err : file_error::AccessDenied;
  }
}

// The code and the system's words for errno after a failed step on `path`.
FileResult FromErrno(int err, const std::string& path) {
  return {CodeFromErrno(err, path), std::strerror(err)};
}

// Why the folder a file goes into is not one: missing, or not a folder.
FileResult NoFolder(const std::string& folder) {
  struct stat st {};
  const int err = ::stat(folder.c_str(), &st) != 0 ? errno : ENOTDIR;
  return {file_error::PathNotFound, std::strerror(err)};
}

// What stood where the number should be, quoted in printable ASCII and cut
// short: found "lots", found "\xff\xfe", found "111111111111111111111111...".
std::string FoundInstead(std::string_view token) { return "found " + Quoted(token, 24); }

// The fallback when the folder takes no new files but the score file itself
// may be written: the new line goes over the start of the old contents and
// only then is the file cut to its length. A kill at any moment leaves a file
// that starts with either the old number or the whole new line, whose CR ends
// the number before any old bytes behind it.
FileResult RewriteInPlace(const std::string& path, const char* line, std::size_t length) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, path);
  FileResult result;
  if (!WriteAllBytes(fd, line, length) || ::ftruncate(fd, static_cast<off_t>(length)) != 0 ||
      ::fsync(fd) != 0)
    result = FromErrno(errno, path);
  if (::close(fd) != 0 && result.error == 0) result = FromErrno(errno, path);
  return result;
}

}  // namespace

int ParseScoreText(std::string_view bytes, std::int32_t& value) {
  value = 0;
  std::size_t pos = 0;
  while (pos < bytes.size() && IsBlank(static_cast<unsigned char>(bytes[pos]))) ++pos;
  if (pos == bytes.size()) return 0;
  std::size_t end = pos;
  while (end < bytes.size() && end - pos < MaxToken &&
         !IsBlank(static_cast<unsigned char>(bytes[end])))
    ++end;
  std::string_view token = bytes.substr(pos, end - pos);

  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  int base = 10;
  if (!token.empty() && token[0] == '$') {
    base = 16;
    token.remove_prefix(1);
  } else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    token.remove_prefix(2);
  }
  if (token.empty()) return file_error::NotANumber;

  // Decimal must lie in the signed range; hexadecimal may use all 32 bits,
  // read as two's complement ($FFFFFFFF is -1).
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (char c : token) {
    const int d = DigitValue(c, base);
    if (d < 0) return file_error::NotANumber;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (magnitude > limit) return file_error::NotANumber;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  value = static_cast<std::int32_t>(bits);
  return 0;
}

ScoreRead ReadScoreFile(const std::string& path) {
  ScoreRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    result.error = CodeFromErrno(err, path);
    result.reason = std::strerror(err);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    result.error = file_error::AccessDenied;
    result.reason = std::strerror(err);
    return result;
  }
  // Only the blanks before the number and the number itself matter: read
  // until a token has ended or the file has.
  std::string bytes;
  char chunk[4096];
  bool token_started = false;
  std::size_t token_start = 0;
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      result.error = CodeFromErrno(err, path);
      result.reason = std::strerror(err);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(chunk[i]);
      if (!token_started) {
        if (IsBlank(byte)) continue;
        token_started = true;
        token_start = 0;
      }
      if (IsBlank(byte) || bytes.size() - token_start >= MaxToken) goto done;
      bytes.push_back(static_cast<char>(byte));
    }
  }
done:
  if (::close(fd) != 0) {
    const int err = errno;
    result.error = CodeFromErrno(err, path);
    result.reason = std::strerror(err);
    return result;
  }
  result.error = ParseScoreText(bytes, result.value);
  if (result.error != 0) {
    result.value = 0;
    result.reason = FoundInstead(bytes);
  }
  return result;
}

FileResult WriteScoreFile(const std::string& path, std::int32_t value) {
  const std::string folder = FolderOf(path);
  if (!IsFolder(folder)) return NoFolder(folder);

  struct stat old {};
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  mode_t mode = 0666 & ~CurrentUmask();
  if (exists) {
    if (S_ISDIR(old.st_mode)) return {file_error::AccessDenied, std::strerror(EISDIR)};
    // A read-only file stays read-only, even for a user who could override it.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return {file_error::AccessDenied, "the file is read-only"};
    if (::access(path.c_str(), W_OK) != 0) return FromErrno(errno, path);
    mode = old.st_mode & 07777;
  }

  char line[16];
  const int length = std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(value));

  const ReplaceResult replaced =
      ReplaceFile(path, std::string_view(line, static_cast<std::size_t>(length)), mode);
  if (replaced.error == 0) return {};
  // A folder that takes no new files can still hold a score file the user
  // may write: save into that file rather than lose the score.
  if (!replaced.temporary_made && exists && S_ISREG(old.st_mode) &&
      (replaced.error == EACCES || replaced.error == EPERM))
    return RewriteInPlace(path, line, static_cast<std::size_t>(length));
  return FromErrno(replaced.error, path);
}

FileResult DeleteFileAt(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return {};
  return FromErrno(errno, path);
}

bool RegularFileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

std::string InCurrentDirectory(std::string_view relative) {
  std::string path = CurrentDirectory();
  if (path.empty() || path.back() != '/') path += '/';
  path += relative;
  return path;
}

std::string FileErrorMessage(int code) {
  switch (code) {
    case file_error::FileNotFound: return "File not found (I/O error 2)";
    case file_error::PathNotFound: return "Path not found (I/O error 3)";
    case file_error::TooManyOpenFiles: return "Too many open files (I/O error 4)";
    case file_error::AccessDenied: return "File access denied (I/O error 5)";
    case file_error::ReadPastEnd: return "Read beyond end of file (I/O error 100)";
    case file_error::DiskFull: return "Disk full (I/O error 101)";
    case file_error::NotANumber: return "Invalid numeric input (I/O error 106)";
    default: return "I/O error " + std::to_string(code);
  }
}

std::string FileErrorMessage(int code, std::string_view path, std::string_view reason) {
  std::string message = FileErrorMessage(code) + ": " + PrintablePath(path);
  if (!reason.empty()) message.append(" (").append(reason).append(")");
  return message;
}

std::string MissingDataFolderHint(const std::string& folder) {
  if (IsFolder(folder + "/data")) return {};
  return "there is no data folder in " + PrintablePath(folder) +
         "; start the game with the launcher \"pakumo\" (it prepares ~/.local/share/pakumo) "
         "or with ./play.sh from the source folder";
}

}  // namespace pakumo
