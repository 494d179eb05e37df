// Running the real game under a virtual X server (xvfb-run) and comparing
// what reached its window with the headless frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace pakumo::window_test {

namespace fs = std::filesystem;
using pakumo::testing::Quote;
using pakumo::testing::ReadAll;
using pakumo::testing::RunResult;
using pakumo::testing::Shell;
using pakumo::testing::WriteAll;

inline bool HaveCommand(const char* name) {
  return Shell(std::string("command -v ") + name + " >/dev/null").status == 0;
}

// Empty when the virtual X server and xdotool are there; else why not.
inline std::string MissingXTools() {
  for (const char* tool : {"xvfb-run", "xdotool"})
    if (!HaveCommand(tool))
      return std::string(tool) + " is not installed (scripts/setup.sh installs it)";
  return {};
}

// The virtual screen's size unless a test asks for another.
constexpr const char* ScreenSize = "1280x1024";

// xvfb-run with a screen of `screen` pixels. Each test process starts looking
// for a free display at its own number, so parallel tests don't race for one.
// The server never resets (-noreset): by default it starts over whenever its
// last client leaves, and a client connecting in that moment is refused,
// which happens when SDL opens the display to see whether it is there,
// closes it and opens it again.
inline std::string XvfbRun(const std::string& screen = ScreenSize) {
  return "timeout 180 xvfb-run --auto-servernum --server-num=" +
         std::to_string(90 + getpid() % 800) + " --server-args='-screen 0 " + screen +
         "x24 -nolisten tcp -noreset' ";
}

// Runs a shell command under XvfbRun. The command starts only once the
// server answers; a server that never does is given up and another one
// started, up to three times, so that a test fails for what the game did,
// not for the virtual display.
inline RunResult RunUnderXvfb(const std::string& command, const std::string& screen = ScreenSize) {
  constexpr int NoDisplay = 97;
  const std::string checked = "xdotool getdisplaygeometry >/dev/null 2>&1 || exit " +
                              std::to_string(NoDisplay) + "\n" + command;
  RunResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    r = Shell(XvfbRun(screen) + "sh -c " + Quote(checked));
    if (r.status != NoDisplay) break;
  }
  return r;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  bool ok() const { return width > 0; }
};

Picture LoadPng(const fs::path& path);

// Empty when `shown` is `drawn` enlarged `scale` times with every pixel kept
// square (nearest neighbour); else where they first differ.
std::string CompareScaled(const Picture& drawn, const Picture& shown, int scale);

// The part of a picture at (x, y), `width` x `height` pixels; none when it
// doesn't lie wholly inside.
Picture Part(const Picture& p, int x, int y, int width, int height);

// Empty when all of `window` outside the area at (x, y), `width` x `height`
// is black: the bars around the picture; else the first pixel that isn't.
std::string BlackAround(const Picture& window, int x, int y, int width, int height);

// Empty when `shown` is `drawn` made larger by a factor that is no whole
// number, sharply and smoothly: the screen pixel at the middle of each game
// pixel has the game pixel's colour, within `tolerance` in each channel; and
// where two game pixels of clearly different colours meet inside a screen
// pixel, that pixel mixes the two (nearest pixels alone would make some
// columns and rows of game pixels a screen pixel wider than the rest). Else
// the first place where that is not so.
std::string CompareFilled(const Picture& drawn, const Picture& shown, int tolerance);

// A scratch folder laid out as the player's: data/ranking.pkm holding 0 and,
// unless told otherwise, the two tunes.
class GameFolder : public ::testing::Test {
 protected:
  GameFolder();
  void SetUp() override;
  void TearDown() override;

  // Writes a replay file of (count, input byte) runs.
  fs::path Replay(const std::string& name, const std::vector<std::pair<int, int>>& runs);
  // The headless run's pictures of `ticks` ("1-300"), into folder `name`.
  void HeadlessFrames(const fs::path& replay, const std::string& ticks, const std::string& name);
  Picture HeadlessFrame(const std::string& name, long tick);

  pakumo::testing::ScratchFolder scratch_;  // kept after a failure, for a look
  const fs::path dir_ = scratch_.path();
};

// The start of every script under the virtual X server: the player's folder
// as the current one, no sound card, the settings kept in the folder (never
// the tester's own), and find_window, which waits for the game's window and
// puts its id in $wid.
std::string Prelude(const fs::path& dir, const char* audio_driver = "dummy");

// The real game in a window under the virtual X server.
class RealWindow : public GameFolder {
 protected:
  void SetUp() override;
  // Runs `body` after the prelude under the virtual X server, whose screen
  // is `screen` ("1280x800") pixels.
  RunResult RunScript(const std::string& body, const char* audio_driver = "dummy",
                      const std::string& screen = ScreenSize);
  // The window's picture of `tick` must be the headless one, `scale` times,
  // centred in the window with black bars around it.
  void ExpectShown(const std::string& headless, long tick, int scale);
  // The window captured after `tick` ("cap/window-tick-NNNNNN.png").
  Picture Captured(long tick);
};

}  // namespace pakumo::window_test
