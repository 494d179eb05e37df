// The error box, in a process of its own. SDL shows its box from a process
// it forks and waits for, whatever comes: a game asked to end by a signal
// while its box was up went on waiting for the player's OK, and one killed
// meanwhile left the box on the screen, deaf to SIGTERM. The box is now
// shown by a fresh copy of the program, started as the box, in a process
// group of its own: the game ends that group when it is asked to end, and
// the group ends itself when the game is gone.
#pragma once

#include <string_view>

namespace pakumo {

// Shows `message` in an error box with the game's caption, and waits until
// the player closes it, or until the game is asked to end by a signal
// (engine/stop_signals.h), which closes it. False when no box could be
// shown.
bool ShowErrorBox(std::string_view message);

// Whether this process was started as the box (by ShowErrorBox).
bool StartedAsErrorBox(int argc, char** argv);

// The box's own process: shows it and returns the exit status, 0 once the
// player closed it.
int RunAsErrorBox(int argc, char** argv);

}  // namespace pakumo
