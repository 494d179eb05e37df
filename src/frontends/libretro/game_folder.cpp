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
    base = nullptr;
    if (!frontend.Ask(retro::GetSystemDirectory, &base) || base == nullptr || *base == '\0')
      base = nullptr;
  }
  if (base == nullptr) {
    frontend.Log(retro::LogWarn,
                 "pakumo: the frontend names no save directory; the best score is kept in " +
                     PrintablePath(CurrentDirectory()));
    return CurrentDirectory();
  }
  const std::filesystem::path folder = std::filesystem::path(base) / "pakumo";
  std::error_code error;
  std::filesystem::create_directories(folder / "data", error);
  if (error) {
    frontend.Log(retro::LogError, "pakumo: can't make the folder " +
                                      PrintablePath((folder / "data").string()) + " (" +
                                      error.message() + ")");
    return folder.string();
  }
  const std::string score = (folder / ScoreFileName).string();
  if (!std::filesystem::exists(std::filesystem::symlink_status(score, error))) {
    const FileResult written = WriteScoreFile(score, 0);
    if (written.error != 0)
      frontend.Log(retro::LogError, "pakumo: can't make the score file " + PrintablePath(score) +
                                        " (" + written.reason + ")");
  }
  return folder.string();
}

}  // namespace pakumo
