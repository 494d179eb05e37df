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

// Replaces the file with one line holding the higher of `value` and the
// number the file holds now, read under a lock on its folder: two games
// quitting at once never lower the best score. A file that is a link stays
// one: the file it leads to is replaced. A new file gets mode 0644 less the
// umask; a replaced one keeps its mode. A pipe or a device is refused. A write that fails half-way
// leaves the old file as it was: the new contents go to a temporary file in
// the same folder that is renamed over the old one. A read-only file or a
// folder of that name is refused with AccessDenied, as is a missing folder
// with PathNotFound; the folder is never created. When the folder takes no
// new files but the file itself may be written, the file is rewritten in
// place: the new line first, then the file is cut to its length. Temporary
// files more than a minute old, left by a save that was killed, are removed.
FileResult WriteScoreFile(const std::string& path, std::int32_t value);

constexpr std::string_view ScoreFileName = "data/ranking.pkm";

}  // namespace pakumo
