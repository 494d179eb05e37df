// Writes what a player's frontend shows of a replay at the ticks asked for:
// the game's surface with the player's loop's notice over it (the eat key's
// on the title, say), as the window and the page show it.
//
//   pakumo_shownframes REPLAY SETTINGS TICKS DIR
//
// SETTINGS is a settings file ("" for the defaults); TICKS a list such as
// "1,70,100-120"; the frames go to DIR/shown-tick-NNNNNN.png. It runs in the
// current directory, as the game does, reading data/ranking.pkm there.
#include <cstdio>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/player_loop.h"
#include "app/settings.h"
#include "engine/png_file.h"
#include "engine/replay_file.h"
#include "engine/tick_list.h"
#include "frontends/headless/headless_port.h"
#include "game/assets/assets.h"

int main(int argc, char** argv) {
  using namespace pakumo;
  if (argc != 5) {
    std::fprintf(stderr, "usage: pakumo_shownframes REPLAY SETTINGS TICKS DIR\n");
    return 2;
  }
  ReplayParseResult parsed = LoadReplayFile(argv[1]);
  if (!parsed.ok()) {
    std::fprintf(stderr, "pakumo_shownframes: %s\n", parsed.error.c_str());
    return 2;
  }
  SettingsRead settings;
  if (argv[2][0] != '\0') settings = ReadSettingsFile(argv[2]);
  for (const std::string& warning : settings.warnings)
    std::fprintf(stderr, "%s\n", warning.c_str());
  TickList ticks;
  if (!ticks.Parse(argv[3])) {
    std::fprintf(stderr, "pakumo_shownframes: bad list of ticks\n");
    return 2;
  }
  ReplayCursor replay(std::move(parsed.runs));
  HeadlessPort window;
  SetClock clock;
  PlayerLoop loop(window, clock, LoadPictureList(), settings.settings);
  loop.Replay(&replay);
  loop.Start();
  loop.Shown(true);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight);
  while (!loop.closed()) {
    if (loop.Advance() && ticks.Contains(loop.ticks())) {
      loop.notice_picture().Over(loop.surface(), shown.data());
      char path[64];
      std::snprintf(path, sizeof path, "/shown-tick-%06ld.png", loop.ticks());
      if (!WritePixelsPng(shown.data(), SurfaceWidth, SurfaceHeight, SurfaceWidth,
                          argv[4] + std::string(path))) {
        std::fprintf(stderr, "pakumo_shownframes: can't write %s%s\n", argv[4], path);
        return 1;
      }
    }
    clock.now += FrameTimer::Interval;
  }
  return 0;
}
