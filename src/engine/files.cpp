/*
 * Wraps POSIX calls so that callers get back a bool, a string or an error code. A bounded read
 * opens through OpenForReading, which vets the descriptor, then fills its buffer through
 * ReadInChunks, and ReadErrorText words a failure. The path helpers build on one another too:
 * InCurrentDirectory asks CurrentDirectory, and LinkTarget uses FolderOf. Only FolderLock keeps
 * anything between calls, the descriptor that carries its lock.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace pakumo {

bool RegularFileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadableRegularFile(const std::string& path) {
  // access judges by the real user ID, not the effective one.
  return RegularFileExists(path) && ::access(path.c_str(), R_OK) == 0;
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string CurrentDirectory() {
  int error = 0;
  const std::string path = CurrentDirectory(error);
  return error == 0 ? path : ".";
}

std::string CurrentDirectory(int& error) {
  char buffer[PATH_MAX];
  error = 0;
  if (::getcwd(buffer, sizeof buffer) != nullptr) return buffer;
  error = errno;
  return {};
}

std::string InCurrentDirectory(std::string_view relative) {
  std::string path = CurrentDirectory();
  // At the root the path already ends in a slash, so none is added.
  if (path.empty() || path.back() != '/') path += '/';
  path += relative;
  return path;
}

mode_t CurrentUmask() {
  // umask gives the old mask only while setting a new one, so the next call must put it back at
  // once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

int ReadInChunks(int fd, const std::function<bool(std::string_view chunk)>& take) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // An empty read is the end of the file. A refusal by take also returns 0, so a caller that
    // needs to tell the two apart must remember it itself.
    if (n == 0 || !take(std::string_view(chunk, static_cast<std::size_t>(n)))) return 0;
  }
}

bool WriteAllBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of nothing sets no errno, and trying again could loop forever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string SizeText(std::uint64_t bytes) {
  // Only exact multiples get a larger unit: 16777216 gives "16 MiB", but 1536 stays "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string ReadErrorText(int error, std::uint64_t max_bytes) {
  // The two negative codes must be caught before strerror, which knows only errno values.
  if (error == NotARegularFile) return "not a regular file";
  if (error == FileTooLarge) return "larger than " + SizeText(max_bytes);
  return std::strerror(error);
}

int OpenForReading(const std::string& path, std::uint64_t max_bytes, int& error) {
  // O_NONBLOCK: opening a pipe with no writer would wait for one forever.
  // On a regular file it changes nothing, and the descriptor is only kept
  // for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  // Asking the descriptor rather than the path means the file checked is the one later read, even
  // if the path is renamed meanwhile.
  if (::fstat(fd, &st) != 0) {
    // Copied before the close below, which may change errno.
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = NotARegularFile;
  } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    error = FileTooLarge;
  } else {
    error = 0;
    return fd;
  }
  ::close(fd);
  return -1;
}

FileBytes ReadBoundedFile(const std::string& path, std::size_t max_bytes) {
  FileBytes read;
  const int fd = OpenForReading(path, max_bytes, read.error);
  if (fd >= 0) {
    // One byte past the limit tells a file that grew, or whose size is not
    // what it claims, from one at the limit.
    const int read_error = ReadInChunks(fd, [&](std::string_view chunk) {
      // With a limit of 10 and 8 bytes held, at most 3 more are taken; at 11 the next line stops
      // the reading.
      read.bytes.append(chunk.substr(0, max_bytes + 1 - read.bytes.size()));
      return read.bytes.size() <= max_bytes;
    });
    ::close(fd);
    read.error = read_error != 0 ? read_error : read.bytes.size() > max_bytes ? FileTooLarge : 0;
  }
  if (read.error != 0) {
    // A failed read hands back no partial contents.
    read.bytes.clear();
    read.reason = ReadErrorText(read.error, max_bytes);
  }
  return read;
}

std::string LinkTarget(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A missing path ends the chain here as well, so a save can create it.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) return at;
    // readlink writes no terminating zero, so the length must come from n.
    const std::string next(target, static_cast<std::size_t>(n));
    // A relative target is relative to the link's own folder.
    at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
  }
  return path;
}

// Tries at once, then after each 10 ms sleep: a wait_ms of 20 gives three tries, and 0 gives one.
FolderLock::FolderLock(const std::string& folder, int wait_ms) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  constexpr long StepMs = 10;
  for (long waited = 0;; waited += StepMs) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      locked_ = true;
      return;
    }
    // Any other error would not pass with waiting, so it gives up at once.
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= wait_ms) return;
    const timespec step{0, StepMs * 1000000};
    ::nanosleep(&step, nullptr);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace pakumo
