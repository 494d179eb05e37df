/*
 * Passes lines of text out to the log and to the player.
 */
#include "frontends/libretro/frontend.h"

#include <cstdio>

namespace pakumo {

void Frontend::Log(retro::LogLevel level, std::string_view line) const {
  const int length = static_cast<int>(line.size());
  if (log != nullptr) {
    // The view need not end in a null, so its length goes along as the precision.
    log(level, "%.*s\n", length, line.data());
  } else {
    std::fprintf(stderr, "%.*s\n", length, line.data());
  }
}

void Frontend::Tell(std::string_view line) const {
  Log(retro::LogError, line);
  const std::string text(line);
  retro::Message message{text.c_str(), 5 * 60};  // five seconds
  Ask(retro::SetMessage, &message);
}

}  // namespace pakumo
