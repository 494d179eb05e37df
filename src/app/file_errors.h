// What the player is told when a step on one of the game's files fails: the
// error box's file error codes and their wording, the file and the reason
// behind each, and the hint for a folder that has no data folder.
#pragma once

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

// The code and the system's words for errno `err` after a failed step on
// `path`. A missing file is FileNotFound when its folder is there,
// PathNotFound when it is not.
FileResult FileResultFromErrno(int err, const std::string& path);

// Deletes a file.
FileResult DeleteFile(const std::string& path);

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

}  // namespace pakumo
