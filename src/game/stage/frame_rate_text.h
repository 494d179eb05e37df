// The frame-rate text in the top-left corner of the play field, shown when
// the switch file data/fps.txt was present at start (the session sets
// ShowFps from it, and deletes the file at close).
#pragma once

#include <string_view>

#include "game/core/game.h"

namespace pakumo {

constexpr std::string_view FpsSwitchFileName = "data/fps.txt";

void DrawFrameRateText(Game& g);

}  // namespace pakumo
