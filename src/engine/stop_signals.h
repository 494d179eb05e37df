// The signals that ask a program to end, and the writes that must never end
// it. A program asked to end by a signal should end as it would by itself,
// having saved what it keeps: here the signal is only noted, and the
// program's loop asks for it between its steps (and while it waits for
// anything else). A message written where nobody reads it any more, or
// with standard error closed, is lost rather than ending the program.
#pragma once

namespace pakumo {

// From now on SIGTERM, SIGINT, SIGHUP, SIGUSR1 and SIGUSR2 are noted rather
// than ending the process. One the process was started with ignored (a
// shell's background job ignores SIGINT, nohup ignores SIGHUP) stays
// ignored.
void CatchStopSignals();

// The last of those signals noted, or 0.
int StopSignal();

// A descriptor that becomes readable when one of them is noted (a byte
// each), for a thread to wait on where the loop sleeps in a wait no signal
// ends; -1 before CatchStopSignals.
int StopSignalDescriptor();

// SIGPIPE ignored (a write to a pipe nobody reads fails instead of ending
// the process), and the standard descriptors 0, 1 and 2 open: one that was
// closed is opened on /dev/null, so that no file or connection opened later
// takes its number and gets the messages meant for it.
void KeepMessagesHarmless();

}  // namespace pakumo
