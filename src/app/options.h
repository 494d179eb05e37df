// The command line. With no options the game starts full-screen.
#pragma once

#include <string>
#include <vector>

namespace pakumo {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = true;
  int scale = 0;  // window scale; 0 picks the largest that fits
  std::string replay;
  std::string record;
  std::string trace;
  std::string frames;
  std::string frame_ticks;
};

struct OptionsResult {
  Options options;
  std::string error;  // one line when the command line is bad
  bool ok() const { return error.empty(); }
};

OptionsResult ParseOptions(const std::vector<std::string>& args);

extern const char* const HelpText;

}  // namespace pakumo
