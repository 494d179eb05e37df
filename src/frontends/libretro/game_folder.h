// Where the core keeps the best score, as the launcher prepares a player's
// folder on the desktop: a folder "pakumo" in the frontend's save
// directory (its system directory when it names no save directory), with a
// data folder and, the first time, a score file holding 0. What can't be
// made is told in one line; the game then plays on, and the session
// reports the score file as the desktop does.
#pragma once

#include <string>

#include "frontends/libretro/frontend.h"

namespace pakumo {

// The folder, made as far as it can be; the current directory when the
// frontend names neither directory.
std::string PrepareGameFolder(const Frontend& frontend);

}  // namespace pakumo
