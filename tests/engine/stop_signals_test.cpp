// The signals that ask the program to end are noted and the program goes
// on; one it was started with ignored (nohup's SIGHUP) stays ignored. Each
// case runs in a child of its own, whose signals it may change.
#include "engine/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace pakumo {
namespace {

// The child's exit status: what StopSignal() said after the signal was
// raised, 100 more when the signal was ignored beforehand.
int NotedInAChild(int signal, bool ignored_before) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (ignored_before) ::signal(signal, SIG_IGN);
    CatchStopSignals();
    ::raise(signal);
    ::_exit(StopSignal() + (ignored_before ? 100 : 0));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(StopSignals, AreNotedUnlessIgnoredBefore) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) {
    EXPECT_EQ(NotedInAChild(signal, false), signal) << strsignal(signal);
    EXPECT_EQ(NotedInAChild(signal, true), 100) << strsignal(signal) << " ignored before";
  }
}

// With standard error closed, the next file opened must not take its
// number; a write to a pipe nobody reads fails instead of ending the
// program.
TEST(StopSignals, MessagesAreHarmless) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::close(2);
    KeepMessagesHarmless();
    int ends[2];
    if (::pipe(ends) != 0 || ends[0] == 2 || ends[1] == 2) ::_exit(1);
    ::close(ends[0]);
    ::_exit(::write(ends[1], "x", 1) < 0 && ::write(2, "x", 1) == 1 ? 0 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pakumo
