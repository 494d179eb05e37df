// Replacing a file the player keeps as a whole or not at all: the new
// contents go to a temporary file beside the old one, which is then renamed
// over it, so a crash, a kill or a full disk at any moment leaves either the
// old file or the new one, never a mix. The score file and the settings file
// are saved this way.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace pakumo {

struct ReplaceResult {
  int error = 0;                // errno of the step that failed; 0 when the file was replaced
  bool temporary_made = false;  // false when the folder took no temporary file
};

// Writes `contents` to a new file PATH.XXXXXX in the file's own folder, gives
// it `mode`, syncs it and renames it over `path`. On success the folder is
// synced and the temporary files of saves that were killed before their
// rename (more than a minute old) are removed; on failure the temporary file
// is removed and whatever was at `path` is as it was.
ReplaceResult ReplaceFile(const std::string& path, std::string_view contents, mode_t mode);

}  // namespace pakumo
