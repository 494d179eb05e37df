// What the core asks of the frontend besides its frames and sound: its
// environment (directories, options, messages) and its log. Lines go to the
// frontend's log when it has one, else to standard error.
#pragma once

#include <string>
#include <string_view>

#include "frontends/libretro/libretro_api.h"

namespace pakumo {

struct Frontend {
  retro::Environment environment = nullptr;
  retro::LogPrintf log = nullptr;

  bool Ask(unsigned command, void* data) const {
    return environment != nullptr && environment(command, data);
  }
  // One line in the frontend's log.
  void Log(retro::LogLevel level, std::string_view line) const;
  // A message the player sees for a few seconds, and the same line logged.
  void Tell(std::string_view line) const;
};

}  // namespace pakumo
