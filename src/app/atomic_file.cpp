#include "app/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "engine/files.h"

namespace pakumo {
namespace {

// A save killed between making its temporary file and renaming it leaves
// that file behind. Those older than a minute are cleared away by the next
// save; a younger one may belong to a save still under way.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& path) {
  const std::string base = path.substr(path.find_last_of('/') + 1) + ".";
  constexpr std::size_t RandomPart = 6;  // the XXXXXX of mkstemp
  constexpr time_t MaxAge = 60;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != base.size() + RandomPart || name.substr(0, base.size()) != base) continue;
    const std::string stale = folder + "/" + std::string(name);
    struct stat st {};
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > MaxAge)
      ::unlink(stale.c_str());
  }
  ::closedir(dir);
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, std::string_view contents, mode_t mode) {
  ReplaceResult result;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  result.temporary_made = true;
  if (!WriteAllBytes(fd, contents.data(), contents.size()) || ::fsync(fd) != 0)
    result.error = errno;
  if (result.error == 0 && ::fchmod(fd, mode) != 0) result.error = errno;
  if (::close(fd) != 0 && result.error == 0) result.error = errno;
  if (result.error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) result.error = errno;
  if (result.error != 0) {
    ::unlink(temp.c_str());
    return result;
  }
  const std::string folder = FolderOf(path);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  RemoveStaleTemporaryFiles(folder, path);
  return result;
}

}  // namespace pakumo
