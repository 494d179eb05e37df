// Replacing a file the player keeps as a whole or not at all: the new
// contents go to a temporary file beside the old one, which is then renamed
// over it, so a crash, a kill or a full disk at any moment leaves either the
// old file or the new one, never a mix. The score file and the settings file
// are saved this way.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace pakumo {

struct ReplaceResult {
  int error = 0;                // errno of the step that failed; 0 when the file was replaced
  bool temporary_made = false;  // false when the folder took no temporary file
  bool withdrawn = false;       // the last look said no: nothing was replaced, and no error
};

// What a temporary file's name adds to the name of the file it replaces,
// before the six characters mkstemp picks: "ranking.pkm.pakumo-tmp-Ab12Cd".
// No player names a file of their own so.
constexpr std::string_view TemporaryMark = ".pakumo-tmp-";

// Writes `contents` to a new file PATH.pakumo-tmp-XXXXXX in the file's own
// folder, gives it `mode`, syncs it and renames it over `path`; when
// `last_look` is given, it is asked just before the rename, and a false
// answer withdraws the new file instead. On success the folder is synced
// and the temporary files of saves that were killed before their rename are
// removed: only files of that name and more than a minute old, owned by
// this user and with no other name. On failure the temporary file is
// removed and whatever was at `path` is as it was.
ReplaceResult ReplaceFile(const std::string& path, std::string_view contents, mode_t mode,
                          const std::function<bool()>& last_look = {});

}  // namespace pakumo
