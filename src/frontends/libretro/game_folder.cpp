/*
 * Picks a base directory, makes the game's folder with its data folder below it, and puts in a
 * first score file if none is there. A failure doesn't stop it: the path is returned all the same.
 */
#include "frontends/libretro/game_folder.h"

#include <filesystem>
#include <system_error>

#include "app/score_file.h"
#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {

std::string PrepareGameFolder(const Frontend& frontend) {
  const char* base = nullptr;
  if (!frontend.Ask(retro::GetSaveDirectory, &base) || base == nullptr || *base == '\0') {
    // A refused call may have written to base, or it may hold an empty string, so it is cleared
    // before the second question.
    base = nullptr;
    if (!frontend.Ask(retro::GetSystemDirectory, &base) || base == nullptr || *base == '\0')
      base = nullptr;
  }
  std::string where = base != nullptr ? base : CurrentDirectory();
  if (base == nullptr)
    frontend.Log(retro::LogWarn,
                 "pakumo: the frontend names no save directory; the best score "
                 "is kept under " +
                     PrintablePath(where));
  const std::filesystem::path folder = std::filesystem::path(where) / "pakumo";
  // A folder that can't be made is told by the session, as the score file
  // it can't read, once.
  std::error_code error;
  std::filesystem::create_directories(folder / "data", error);
  const std::string score = (folder / ScoreFileName).string();
  // symlink_status looks at the link itself, so a link whose target is gone counts as there and no
  // 0 is written through it.
  if (!error && !std::filesystem::exists(std::filesystem::symlink_status(score, error))) {
    const FileResult written = WriteScoreFile(score, 0);
    if (written.error != 0)
      frontend.Log(retro::LogError, "pakumo: can't make the score file " + PrintablePath(score) +
                                        " (" + written.reason + ")");
  }
  return folder.string();
}

}  // namespace pakumo
