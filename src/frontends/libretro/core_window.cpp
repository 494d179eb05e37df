/*
 * Passes the game's errors to the frontend, prefixed with the core's name.
 */
#include "frontends/libretro/core_window.h"

#include <string>

namespace pakumo {

void CoreWindow::ShowError(std::string_view message) {
  frontend_.Tell("pakumo: " + std::string(message));
}

}  // namespace pakumo
