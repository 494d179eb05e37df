#include "app/bad_score_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "app/atomic_file.h"
#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

// A score file is a few bytes; one this large is not copied whole into
// memory, nor saved over.
constexpr std::size_t MaxCopied = 16u << 20;

// The whole file; errno in `error` when it can't be read, EFBIG when too large.
std::string ReadWhole(const std::string& path, int& error) {
  std::string bytes;
  error = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return bytes;
  }
  error = ReadInChunks(fd, [&](std::string_view chunk) {
    bytes.append(chunk);
    return bytes.size() <= MaxCopied;
  });
  ::close(fd);
  if (error == 0 && bytes.size() > MaxCopied) error = EFBIG;
  return bytes;
}

}  // namespace

BadScoreCopy KeepBadScoreFile(const std::string& path) {
  BadScoreCopy result;
  const std::string copy = path + ".bad";
  auto fail = [&](int err) {
    result.line = "pakumo: can't keep a copy of the unreadable score file " + PrintablePath(path) +
                  " (" + std::strerror(err) + "); it is not saved over";
    return result;
  };
  int error = 0;
  const std::string bytes = ReadWhole(path, error);
  if (error != 0) return fail(error);
  int old_error = 0;
  const bool same =
      RegularFileExists(copy) && ReadWhole(copy, old_error) == bytes && old_error == 0;
  if (!same) {
    const ReplaceResult replaced = ReplaceFile(copy, bytes, 0666 & ~CurrentUmask());
    if (replaced.error != 0) return fail(replaced.error);
  }
  result.kept = true;
  result.line = "pakumo: the unreadable score file is kept as " + PrintablePath(copy) +
                " before the best score is saved";
  return result;
}

}  // namespace pakumo
