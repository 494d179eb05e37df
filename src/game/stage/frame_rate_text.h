// The frame-rate text in the top-left corner of the play field, shown when
// data/fps.txt was present at start.
#pragma once

#include "game/core/game.h"

namespace pakumo {

void DrawFrameRateText(Game& g);

}  // namespace pakumo
