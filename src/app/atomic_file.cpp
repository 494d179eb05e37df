#include "app/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "engine/files.h"

namespace pakumo {
namespace {

// A save killed between making its temporary file and renaming it leaves
// that file behind. Those older than a minute are cleared away by the next
// save; a younger one may belong to a save still under way. Only the game's
// own are: the name it gives them, this user's, and no other name (a
// player's hard link).
bool IsRandomPart(std::string_view part) {
  constexpr std::size_t RandomPart = 6;  // the XXXXXX of mkstemp
  return part.size() == RandomPart &&
         std::all_of(part.begin(), part.end(), [](char c) { return std::isalnum(c) != 0; });
}

void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& path) {
  const std::string base = path.substr(path.find_last_of('/') + 1) + std::string(TemporaryMark);
  constexpr time_t MaxAge = 60;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(base) || !IsRandomPart(name.substr(base.size()))) continue;
    const std::string stale = folder + "/" + std::string(name);
    struct stat st {};
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == user &&
        st.st_nlink == 1 && now - st.st_mtime > MaxAge)
      ::unlink(stale.c_str());
  }
  ::closedir(dir);
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, std::string_view contents, mode_t mode,
                          const std::function<bool()>& last_look) {
  ReplaceResult result;
  std::string temp = path + std::string(TemporaryMark) + "XXXXXX";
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
  if (result.error == 0 && last_look && !last_look()) {
    ::unlink(temp.c_str());
    result.withdrawn = true;
    return result;
  }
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
