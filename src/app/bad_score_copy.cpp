/*
 * Copies a bad score file's bytes beside it, skipping the write when an identical copy is already
 * there.
 */
#include "app/bad_score_copy.h"

#include "app/atomic_file.h"
#include "engine/files.h"

namespace pakumo {

std::string BadScoreCopyPath(const std::string& path) { return path + ".bad"; }

int KeepBadScoreFile(const std::string& path, std::string_view bytes) {
  const std::string copy = BadScoreCopyPath(path);
  const FileBytes old = ReadBoundedFile(copy, MaxBadScoreCopy);
  // A copy that cannot be read counts as different and is written anew.
  if (old.ok() && old.bytes == bytes) return 0;
  return ReplaceFile(copy, bytes, 0666 & ~CurrentUmask()).error;
}

}  // namespace pakumo
