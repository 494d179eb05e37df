// The best score on disk: one line of decimal digits and CR LF in
// data/ranking.pkm under the current directory, read at start and written at
// close. Failures carry the file error codes the error box names, and the
// reason behind each, so the box can say which file failed and why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/file_errors.h"

namespace pakumo {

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

// A folder, a pipe, a device or a file over 4 KiB is refused with
// AccessDenied and says so; nothing of it is read, and nothing waits on it.
ScoreRead ReadScoreFile(const std::string& path);

// What a save came to: 0 or the error box's code and reason, and the copy
// kept of what the file held instead of a score, if one was needed.
struct ScoreSave : FileResult {
  std::string kept_as;  // the copy's path; empty when none was made
};

// Replaces the file with one line holding the higher of `value` and the
// number the file holds now, read under a lock on its folder: two games
// quitting at once never lower the best score. Whatever the lock did (a
// save that waited past its time goes on unlocked, and a folder that can't
// be read can't be locked), the file is read again just before it is
// replaced, and a save that finds it changed starts over: a higher score
// that landed meanwhile is never replaced.
//
// Whatever the file holds that can't be read as a score (no number, more
// than 4 KiB) is first kept as a copy beside it (bad_score_copy.h); a file
// that can't even be copied (unreadable, a link loop, larger than the copy
// takes) is not saved over, and the reason says so.
//
// A file that is a link stays one: the file it leads to is replaced. A new
// file gets mode 0644 less the umask; a replaced one keeps its mode. A pipe
// or a device is refused. A write that fails half-way leaves the old file
// as it was: the new contents go to a temporary file in the same folder
// that is renamed over the old one. A read-only file or a folder of that
// name is refused with AccessDenied, as is a missing folder with
// PathNotFound; the folder is never created. When the folder takes no new
// files but the file itself may be written, the file is rewritten in place:
// the new line first, then the file is cut to its length.
ScoreSave WriteScoreFile(const std::string& path, std::int32_t value);

constexpr std::string_view ScoreFileName = "data/ranking.pkm";

}  // namespace pakumo
