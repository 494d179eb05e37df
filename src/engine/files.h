// Small steps on files and folders, each named for what it answers: whether
// a path is a file or a folder, where the program runs, and the loops that
// read and write a file descriptor to the end. Everything here is plain
// POSIX; the file formats built on it live beside it in engine/ and app/.
#pragma once

#include <sys/types.h>

#include <cstddef>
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

}  // namespace pakumo
