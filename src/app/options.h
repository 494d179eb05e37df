// The command line. With no options the game starts as the settings file
// says (full-screen when there is none); an option given wins over the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/picture_area.h"

namespace pakumo {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<bool> fullscreen;  // set by --fullscreen or --window (not both)
  std::optional<int> scale;        // window scale: 1 to 8, or 0 for the largest that fits
  std::optional<Scaling> scaling;  // set by --scaling fill or --scaling whole
  bool no_sound = false;           // no sound at all
  bool no_music = false;           // no tunes
  bool no_sfx = false;             // no sound effects
  std::string replay;
  std::string record;
  std::string trace;
  std::string frames;
  std::string frame_ticks;
  std::string data_dir;  // the game's own folder (score, tunes, screenshots); empty: here
};

struct OptionsResult {
  Options options;
  std::string error;  // one line when the command line is bad
  bool ok() const { return error.empty(); }
};

OptionsResult ParseOptions(const std::vector<std::string>& args);

// The files the command line names (the replay, the recording, the trace,
// the frames folder) as absolute paths, a relative one taken in `folder`:
// so they keep meaning what the player typed once the game has gone into
// its own folder.
void ResolvePaths(Options& options, const std::string& folder);

extern const char* const HelpText;

}  // namespace pakumo
