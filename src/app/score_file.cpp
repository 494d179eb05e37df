#include "app/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/atomic_file.h"
#include "app/bad_score_copy.h"
#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

constexpr std::size_t MaxToken = 32;

// The file holds one number: a file larger than this was not written by
// the game, nor by a player keeping a score.
constexpr std::uint64_t MaxScoreFileBytes = 4096;

// How long a save waits for another game's save in the same folder.
constexpr int LockWaitMs = 2000;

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
  if (fd < 0) return FileResultFromErrno(errno, path);
  FileResult result;
  if (!WriteAllBytes(fd, line, length) || ::ftruncate(fd, static_cast<off_t>(length)) != 0 ||
      ::fsync(fd) != 0)
    result = FileResultFromErrno(errno, path);
  if (::close(fd) != 0 && result.error == 0) result = FileResultFromErrno(errno, path);
  return result;
}

// How often a save starts over when the file changed under it before it
// gives up; each round takes a few milliseconds, a hand far longer.
constexpr int MaxSaveRounds = 8;

// What stands at the score file's place, read whole as far as a copy of it
// would take.
FileBytes LookAt(const std::string& target) { return ReadBoundedFile(target, MaxBadScoreCopy); }

// Whether the bytes of a whole file read as a score, as ReadScoreFile reads them.
bool HoldsScore(std::string_view bytes, std::int32_t& value) {
  return bytes.size() <= MaxScoreFileBytes && ParseScoreText(bytes, value) == 0;
}

// A file that can't be read can't be copied either, and so is left alone.
FileResult NotSavedOver(FileResult failed) {
  failed.reason += ", so no copy of it can be kept and it is not saved over";
  return failed;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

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
  auto fail = [&](const FileResult& failed) {
    result.error = failed.error;
    result.reason = failed.reason;
    return result;
  };
  // A pipe, a device or a huge file is refused before a byte is read: the
  // game must start whatever stands at the score file's name.
  int open_error = 0;
  const int fd = OpenForReading(path, MaxScoreFileBytes, open_error);
  if (fd < 0) {
    if (open_error > 0) return fail(FileResultFromErrno(open_error, path));
    return fail({file_error::AccessDenied, ReadErrorText(open_error, MaxScoreFileBytes)});
  }
  // Only the blanks before the number and the number itself matter: read
  // until a token has ended or the file has.
  std::string bytes;
  bool token_started = false;
  std::uint64_t seen = 0;  // a file's size may not be what it claims
  const int read_error = ReadInChunks(fd, [&](std::string_view chunk) {
    seen += chunk.size();
    if (seen > MaxScoreFileBytes) return false;
    for (const char c : chunk) {
      const auto byte = static_cast<unsigned char>(c);
      if (!token_started) {
        if (IsBlank(byte)) continue;
        token_started = true;
      }
      if (IsBlank(byte) || bytes.size() >= MaxToken) return false;
      bytes.push_back(c);
    }
    return true;
  });
  if (read_error != 0) {
    ::close(fd);
    return fail(FileResultFromErrno(read_error, path));
  }
  if (::close(fd) != 0) return fail(FileResultFromErrno(errno, path));
  if (seen > MaxScoreFileBytes)
    return fail({file_error::AccessDenied, ReadErrorText(FileTooLarge, MaxScoreFileBytes)});
  result.error = ParseScoreText(bytes, result.value);
  if (result.error != 0) {
    result.value = 0;
    result.reason = FoundInstead(bytes);
  }
  return result;
}

ScoreSave WriteScoreFile(const std::string& path, std::int32_t value) {
  ScoreSave save;
  auto fail = [&](const FileResult& failed) {
    save.error = failed.error;
    save.reason = failed.reason;
    return save;
  };
  // A score file that is a link (to another disk, say) stays one: the file
  // it leads to is replaced.
  const std::string target = LinkTarget(path);
  const std::string folder = FolderOf(target);
  if (!FolderExists(folder)) return fail(NoFolder(folder));

  // Two games quitting at once take turns, and each keeps the higher of its
  // own best and what the other saved since this one started.
  const FolderLock lock(folder, LockWaitMs);
  for (int round = 0; round < MaxSaveRounds; ++round) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return fail(NotSavedOver(FileResultFromErrno(errno, path)));
    mode_t mode = 0644 & ~CurrentUmask();
    if (exists) {
      if (S_ISDIR(old.st_mode)) return fail({file_error::AccessDenied, std::strerror(EISDIR)});
      // A pipe or a device is never replaced, nor written to.
      if (!S_ISREG(old.st_mode))
        return fail({file_error::AccessDenied, ReadErrorText(NotARegularFile, 0)});
      // A read-only file stays read-only, even for a user who could override it.
      if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fail({file_error::AccessDenied, "the file is read-only"});
      if (::access(target.c_str(), W_OK) != 0) return fail(FileResultFromErrno(errno, path));
      mode = old.st_mode & 07777;
    }

    // What the file holds now decides, not what it held at start-up: it may
    // have been saved by another game, or edited by hand, meanwhile.
    const FileBytes found = LookAt(target);
    if (!found.ok() && found.error != ENOENT) {
      return fail(NotSavedOver(found.error > 0
                                   ? FileResultFromErrno(found.error, path)
                                   : FileResult{file_error::AccessDenied, found.reason}));
    }
    std::int32_t best = value;
    if (found.ok()) {
      std::int32_t held = 0;
      if (HoldsScore(found.bytes, held)) {
        if (held > best) best = held;
      } else {
        const int copy_error = KeepBadScoreFile(path, found.bytes);
        if (copy_error != 0) {
          return fail({FileResultFromErrno(copy_error, BadScoreCopyPath(path)).error,
                       "it holds no score, and " + BaseName(BadScoreCopyPath(path)) +
                           " can't be written (" + std::strerror(copy_error) +
                           "), so it is not saved over"});
        }
        save.kept_as = BadScoreCopyPath(path);
      }
    }

    char line[16];
    const int length = std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(best));
    // The last look, just before the file is replaced: anything that landed
    // since the look above (a save of another game that gave up waiting for
    // the lock, or a hand) is looked at again from the start.
    const auto unchanged = [&] {
      const FileBytes now = LookAt(target);
      return now.error == found.error && now.bytes == found.bytes;
    };
    const ReplaceResult replaced = ReplaceFile(
        target, std::string_view(line, static_cast<std::size_t>(length)), mode, unchanged);
    if (replaced.withdrawn) continue;
    if (replaced.error == 0) return save;
    // The temporary file was cleared away under this save (another game's
    // save took it for a killed one): the save is made again.
    if (replaced.temporary_made && replaced.error == ENOENT) continue;
    // A folder that takes no new files can still hold a score file the user
    // may write: save into that file rather than lose the score.
    if (!replaced.temporary_made && exists &&
        (replaced.error == EACCES || replaced.error == EPERM)) {
      if (!unchanged()) continue;
      return fail(RewriteInPlace(target, line, static_cast<std::size_t>(length)));
    }
    return fail(FileResultFromErrno(replaced.error, target));
  }
  return fail({file_error::AccessDenied,
               "it changed under every try to save over it, so it is not saved over"});
}

}  // namespace pakumo
