// One tick of the game: the steps in their fixed order. The caller has put
// the tick's input into g.input; afterwards the surface is ready to show and
// g.audio holds what the tick asked the speakers for.
#pragma once

#include "game/core/game.h"

namespace pakumo {

void RunTick(Game& g);

}  // namespace pakumo
