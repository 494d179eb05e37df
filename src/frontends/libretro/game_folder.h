// Where the core keeps the best score, as the launcher prepares a player's
// folder on the desktop: a folder "pakumo" in the frontend's save
// directory (its system directory when it names no save directory, the
// current directory when it names neither), with a data folder and, the
// first time, a score file holding 0. A folder that can't be made is told
// by the session, as the desktop tells a missing data folder; the game
// plays on.
#pragma once

#include <string>

#include "frontends/libretro/frontend.h"

namespace pakumo {

// The folder, made as far as it can be.
std::string PrepareGameFolder(const Frontend& frontend);

}  // namespace pakumo
