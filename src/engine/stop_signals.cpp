#include "engine/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace pakumo {
namespace {

volatile sig_atomic_t noted = 0;
int wake[2] = {-1, -1};

void Note(int signal) {
  noted = signal;
  const int saved = errno;  // the call the signal broke into may look at it
  const char byte = static_cast<char>(signal);
  if (wake[1] >= 0 && ::write(wake[1], &byte, 1) < 0) {
    // Full of bytes nobody read yet: there is enough to wake for.
  }
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  if (wake[0] < 0 && ::pipe(wake) == 0) {
    for (const int end : wake) ::fcntl(end, F_SETFD, FD_CLOEXEC);
    // The handler never waits on a full pipe.
    ::fcntl(wake[1], F_SETFL, O_NONBLOCK);
  }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) {
    struct sigaction was {};
    if (::sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
    struct sigaction note {};
    note.sa_handler = Note;
    ::sigemptyset(&note.sa_mask);
    // Calls under way go on; the waits that matter end early anyway (a
    // sleep) or are woken through the descriptor (the event queue).
    note.sa_flags = SA_RESTART;
    ::sigaction(signal, &note, nullptr);
  }
}

int StopSignal() { return noted; }

int StopSignalDescriptor() { return wake[0]; }

void KeepMessagesHarmless() {
  ::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    // open gives the lowest free number: this one.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) ::close(null);
  }
}

}  // namespace pakumo
