/*
 * Saves pictures as PNG files in two ways. SaveScreenshot writes the surface it is given at once,
 * while WindowCaptures reads its tick list and folder from the environment and, on a listed tick,
 * asks the window to capture its next present.
 */
#include "frontends/sdl/screenshots.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/files.h"
#include "engine/png_file.h"
#include "engine/text_escape.h"

namespace pakumo {

std::string SaveScreenshot(const Surface& surface) {
  static int taken = 0;
  if (::mkdir("screenshots", 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "pakumo: can't make the folder %s (%s)\n",
                 PrintablePath(InCurrentDirectory("screenshots")).c_str(), std::strerror(errno));
    return {};
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string path;
  struct stat st {};
  // The counter runs on through the whole run and also skips names left by earlier runs: if number
  // 1 of this second exists, 2 is tried.
  do {  // never over an earlier shot
    path = "screenshots/pakumo-" + std::string(stamp) + "-" + std::to_string(++taken) + ".png";
  } while (::stat(path.c_str(), &st) == 0);
  // Named in full: the game's folder is seldom where the player looks.
  const std::string full = InCurrentDirectory(path);
  if (!WriteSurfacePng(surface, path)) {
    std::fprintf(stderr, "pakumo: can't write the screenshot %s\n", PrintablePath(full).c_str());
    return {};
  }
  std::printf("%s\n", PrintablePath(full).c_str());
  std::fflush(stdout);
  return path;
}

WindowCaptures WindowCaptures::FromEnvironment() {
  WindowCaptures c;
  const char* list = SDL_getenv("PAKUMO_WINDOW_CAPTURE_TICKS");
  const char* dir = SDL_getenv("PAKUMO_WINDOW_CAPTURE_DIR");
  if (list == nullptr || dir == nullptr || *dir == '\0') return c;
  if (!c.ticks_.Parse(list)) {
    std::fprintf(stderr, "pakumo: bad PAKUMO_WINDOW_CAPTURE_TICKS list %s\n",
                 Quoted(list, 60).c_str());
    return c;
  }
  // Set only after the list has parsed, since BeforeShowing takes an empty dir_ to mean no
  // captures.
  c.dir_ = dir;
  return c;
}

void WindowCaptures::BeforeShowing(long tick, SdlWindow& window) {
  if (dir_.empty() || !ticks_.Contains(tick)) return;
  char name[64];
  // Zero padding keeps the names in tick order: tick 70 gives window-tick-000070.png.
  std::snprintf(name, sizeof name, "/window-tick-%06ld.png", tick);
  window.CaptureNextPresent(dir_ + name);
}

}  // namespace pakumo
