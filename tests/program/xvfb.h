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

// xvfb-run with a 1280 x 1024 screen. Each test process starts looking for a
// free display at its own number, so parallel tests don't race for one. The
// server never resets (-noreset): by default it starts over whenever its last
// client leaves, and a client connecting in that moment is refused, which
// happens when SDL opens the display to see whether it is there, closes it
// and opens it again.
inline std::string XvfbRun() {
  return "timeout 180 xvfb-run --auto-servernum --server-num=" +
         std::to_string(90 + getpid() % 800) +
         " --server-args='-screen 0 1280x1024x24 -nolisten tcp -noreset' ";
}

// Runs a shell command under XvfbRun. The command starts only once the
// server answers; a server that never does is given up and another one
// started, up to three times, so that a test fails for what the game did,
// not for the virtual display.
inline RunResult RunUnderXvfb(const std::string& command) {
  constexpr int NoDisplay = 97;
  const std::string checked = "xdotool getdisplaygeometry >/dev/null 2>&1 || exit " +
                              std::to_string(NoDisplay) + "\n" + command;
  RunResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    r = Shell(XvfbRun() + "sh -c " + Quote(checked));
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
  // Runs `body` after the prelude under the virtual X server.
  RunResult RunScript(const std::string& body, const char* audio_driver = "dummy");
  // The window's picture of `tick` must be the headless one, `scale` times.
  void ExpectShown(const std::string& headless, long tick, int scale);
};

}  // namespace pakumo::window_test
