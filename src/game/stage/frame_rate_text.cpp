#include "game/stage/frame_rate_text.h"

#include <charconv>
#include <cstring>

namespace pakumo {

void DrawFrameRateText(Game& g) {
  if (g.s.ShowFps == 0) return;
  char text[24] = "FPS:";
  const int rate = g.timer != nullptr ? g.timer->FrameRate() : 0;
  const auto end = std::to_chars(text + 4, text + sizeof text, rate).ptr;
  // No font is set: the canvas writes in its own font on a box of whatever
  // colour its brush was left with (solid aqua after the iris).
  g.surface.canvas().TextOut(0, 0, std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace pakumo
