// Checks that need a user whom file modes bind. Root reads and writes
// whatever a file's mode says, and CI runs the tests as root: there such a
// check runs in a child process switched to user nobody, on files handed to
// that user first. Anyone else runs it as themselves, in the test's own
// process, on their own files.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace pakumo::testing {

inline constexpr uid_t NobodyUser = 65534;
inline constexpr gid_t NoGroup = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Gives `path` to the user the checks run as: to nobody when the tests run as
// root, else it stays the tester's own. False when that failed.
inline bool HandToCheckingUser(const std::filesystem::path& path) {
  return !RunningAsRoot() || ::lchown(path.c_str(), NobodyUser, NoGroup) == 0;
}

struct CheckRun {
  bool ran = false;    // false: this machine can't switch to nobody, `report` says why
  std::string report;  // what the check returned
};

// Runs `check` as a user whom file modes bind and brings back what it
// returned. As root: in a child switched to nobody (and no groups), which
// sends its report down a pipe; a child that dies reports so.
inline CheckRun AsCheckingUser(const std::function<std::string()>& check) {
  if (!RunningAsRoot()) return {true, check()};
  constexpr int CouldNotSwitch = 200;
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {false, std::string("no pipe: ") + std::strerror(errno)};
  const pid_t pid = ::fork();
  if (pid < 0) return {false, std::string("no child: ") + std::strerror(errno)};
  if (pid == 0) {
    ::close(pipe_ends[0]);
    const bool switched =
        ::setgroups(0, nullptr) == 0 && ::setgid(NoGroup) == 0 && ::setuid(NobodyUser) == 0;
    const std::string report = switched ? check() : std::strerror(errno);
    const bool sent = ::write(pipe_ends[1], report.data(), report.size()) >= 0;
    ::_exit(!switched ? CouldNotSwitch
            : sent    ? 0
                      : 1);  // no destructors: the folders are the parent's
  }
  ::close(pipe_ends[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return {true, "the check was lost"};
  if (WIFEXITED(status) && WEXITSTATUS(status) == CouldNotSwitch)
    return {false, "cannot switch to user nobody here: " + report};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {true, "the check died (status " + std::to_string(status) + "): " + report};
  return {true, report};
}

}  // namespace pakumo::testing
