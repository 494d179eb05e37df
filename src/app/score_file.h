// The best score on disk: one line of decimal digits and CR LF in
// data/ranking.pkm under the current directory, read at start and written at
// close. Failures carry the file error codes the error box names, and the
// reason behind each, so the box can say which file failed and why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pakumo {

namespace file_error {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int ReadPastEnd = 100;
constexpr int DiskFull = 101;
constexpr int NotANumber = 106;
}  // namespace file_error

// What a step on a file came to: 0, or a file error code and why. The reason
// is the system's words for the failing call ("No such file or directory"),
// or, where the system had nothing to say, what the game found wrong: the
// file is read-only, or what stood where the number should be.
struct FileResult {
  int error = 0;
  std::string reason;
};

struct ScoreRead {
  std::int32_t value = 0;
  int error = 0;  // 0 when the file was read
  std::string reason;
};

// Leading bytes of value 32 or less are skipped; nothing else reads as 0. The
// token after them (at most 32 bytes, up to the next byte <= 32) must be a
// signed 32-bit integer: decimal with an optional sign, or hexadecimal after
// "$" or "0x". Returns 0 or NotANumber.
int ParseScoreText(std::string_view bytes, std::int32_t& value);

ScoreRead ReadScoreFile(const std::string& path);

// Replaces the file with one line holding value. A write that fails half-way
// leaves the old file as it was: the new contents go to a temporary file in
// the same folder that is renamed over the old one. A read-only file or a
// folder of that name is refused with AccessDenied, as is a missing folder
// with PathNotFound; the folder is never created. When the folder takes no
// new files but the file itself may be written, the file is rewritten in
// place: the new line first, then the file is cut to its length. Temporary
// files more than a minute old, left by a save that was killed, are removed.
FileResult WriteScoreFile(const std::string& path, std::int32_t value);

// Deletes a file.
FileResult DeleteFileAt(const std::string& path);

// True only for an existing regular file (a folder of that name is not one).
bool RegularFileExists(const std::string& path);

// The current directory, asked for anew; "." when the system can't tell.
std::string CurrentDirectory();

// The current directory followed by the relative name, asked for anew.
std::string InCurrentDirectory(std::string_view relative);

// The error box's wording for a file error code.
std::string FileErrorMessage(int code);

// The error box's text for a failed step on the file at `path`: the wording,
// the path and the reason, on one line.
// "Path not found (I/O error 3): /home/player/data/ranking.pkm (No such file or directory)"
std::string FileErrorMessage(int code, std::string_view path, std::string_view reason);

// The line that tells a player who started the game in a folder without a
// data folder how to start it with its folder prepared; empty when `folder`
// has a data folder.
std::string MissingDataFolderHint(const std::string& folder);

constexpr std::string_view ScoreFileName = "data/ranking.pkm";
constexpr std::string_view FpsSwitchFileName = "data/fps.txt";

}  // namespace pakumo
