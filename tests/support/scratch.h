// What tests that touch files and programs share: a file's whole contents,
// read and written, a shell command's output, quoting for the shell, and a scratch folder of their
// own that is gone again at the end of its scope, whatever check failed on the way.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace pakumo::testing {

// The whole file, byte for byte; empty when it can't be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes `text` as the whole file, byte for byte.
inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Single quotes for the shell, whatever the text holds.
inline std::string Quote(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct RunResult {
  int status = -1;  // the exit status; -1 when the command did not exit by itself
  std::string out;  // standard output and error together
};

// Runs `command` with sh, the standard error of all of it joined to its
// output.
inline RunResult Shell(const std::string& command) {
  RunResult r;
  FILE* pipe = popen(("{ " + command + "\n} 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 512> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A fresh folder in the system's temporary folder, named `name` and a unique
// tail ("pakumo-session-Ab3xQ9"), removed with everything in it at the end of
// the scope. A '/' in the name (a parameterised test's) becomes '_'.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name = "pakumo") {
    std::string pattern(name);
    for (char& c : pattern)
      if (c == '/') c = '_';
    pattern = (std::filesystem::temp_directory_path() / (pattern + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::filesystem::filesystem_error("can't make a scratch folder", pattern,
                                              std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
  ~ScratchFolder() {
    if (kept_) return;
    // A test may have taken its rights to a folder in here away: give them back.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; it != end;
         it.increment(ignored)) {
      if (it->symlink_status(ignored).type() == fs::file_type::directory)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Leaves the folder in place at the end of the scope, for a look after a
  // failure.
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// A scratch folder that is also the current directory for its lifetime; the
// previous one is current again at the end of the scope.
class InScratchFolder {
 public:
  explicit InScratchFolder(std::string_view name = "pakumo")
      : folder_(name), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~InScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;  // made first, removed last: after the way back
  std::filesystem::path previous_;
};

}  // namespace pakumo::testing
