// Small steps on files and folders, each named for what it answers: whether
// a path is a file or a folder, where the program runs, and the loops that
// read and write a file descriptor to the end. Everything here is plain
// POSIX; the file formats built on it live beside it in engine/ and app/.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pakumo {

// True only for an existing regular file, or a link to one (a folder, a
// pipe or a device of that name is not one).
bool RegularFileExists(const std::string& path);

// True for a regular file, as above, that this process may also read.
bool ReadableRegularFile(const std::string& path);

// True for an existing folder, or a link to one.
bool FolderExists(const std::string& path);

// The folder a path names its file in: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path);

// The current directory, asked for anew; "." when the system can't tell.
std::string CurrentDirectory();

// The same, or empty with `error` set when the system can't tell: ENOENT
// when the folder was removed, ERANGE or ENAMETOOLONG when its path is
// longer than PATH_MAX.
std::string CurrentDirectory(int& error);

// The current directory followed by the relative name, asked for anew.
std::string InCurrentDirectory(std::string_view relative);

// The process's file mode mask, read without changing it.
mode_t CurrentUmask();

// Reads `fd` until its end, handing each chunk read to `take`, and stops
// early when `take` returns false. An interrupted read is tried again.
// Returns 0, or the errno of the read that failed.
int ReadInChunks(int fd, const std::function<bool(std::string_view chunk)>& take);

// Writes every byte, going on after an interrupted or short write; false with
// errno set when a write fails (ENOSPC when the system wrote nothing).
bool WriteAllBytes(int fd, const char* data, std::size_t size);

// ---- Opening a file the player hands us --------------------------------
//
// A file named by a player may be anything: a pipe that never answers, a
// link to /dev/zero, a sparse file of gigabytes. Every reader opens its file
// through these, so that none of them blocks, and none reads more than what
// it holds could ever take.

// Errors of an opening besides the system's own (errno values are positive).
constexpr int NotARegularFile = -1;  // a pipe, a socket or a device
constexpr int FileTooLarge = -2;     // larger than the reader's limit

// "4 KiB", "16 MiB": a size limit as a message says it.
std::string SizeText(std::uint64_t bytes);

// Why an opening or a read failed, in a message's words: the system's
// ("Is a directory", "Permission denied"), or "not a regular file", or
// "larger than 16 MiB" for FileTooLarge with the reader's `max_bytes`.
std::string ReadErrorText(int error, std::uint64_t max_bytes);

// Opens `path` for reading (links followed) without waiting on it: only a
// regular file of at most `max_bytes` bytes is opened, and its descriptor
// blocks no more than a regular file's does. Returns the descriptor, or -1
// with `error` set to an errno (EISDIR for a folder), NotARegularFile or
// FileTooLarge.
int OpenForReading(const std::string& path, std::uint64_t max_bytes, int& error);

struct FileBytes {
  std::string bytes;
  int error = 0;       // as OpenForReading's, or the errno of a read; 0 when read
  std::string reason;  // ReadErrorText of the error; empty when read
  bool ok() const { return error == 0; }
};

// The whole of a regular file of at most `max_bytes` bytes, opened as
// OpenForReading does and read with the same bound, whatever its size claims.
FileBytes ReadBoundedFile(const std::string& path, std::size_t max_bytes);

// ---- Saving a file the player keeps -------------------------------------

// The path a chain of links ends at: `path` itself when it is no link; the
// last link's target (which may not exist yet) when the chain leads nowhere.
// A save goes there, so that the player's link stays a link. Gives `path`
// after 40 links, as the system would refuse such a chain anyway.
std::string LinkTarget(const std::string& path);

// Holds an exclusive lock (flock) on a folder while it lives, so that two
// programs saving into it take turns. Waits at most `wait_ms` for the lock;
// without it (the folder can't be opened, or another holder never lets go)
// the save goes on unlocked rather than not at all.
class FolderLock {
 public:
  FolderLock(const std::string& folder, int wait_ms);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace pakumo
