// The real game under a Wayland compositor (weston, nested in a virtual X
// server) through SDL's Wayland driver, with the decorations drawn by
// libdecor and without: the window shows, a short replay runs to its end and
// the game closes as on Esc. A compositor gives the focus only to a window
// that has drawn, and the game ticks only with the focus, so this hangs
// unless the window presents before its first tick.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program/xvfb.h"

namespace pakumo::window_test {
namespace {

struct Decorations {
  const char* name;
  const char* allow_libdecor;  // SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR
};

void PrintTo(const Decorations& d, std::ostream* os) { *os << d.name; }

class WaylandWindow : public GameFolder, public ::testing::WithParamInterface<Decorations> {
 protected:
  void SetUp() override {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "no virtual X server (xvfb-run)";
    if (!HaveCommand("weston")) GTEST_SKIP() << "no Wayland compositor (package weston)";
    GameFolder::SetUp();
  }
};

TEST_P(WaylandWindow, AShortReplayRunsToItsEnd) {
  Replay("replay.txt", {{40, 0}});
  const std::string script =
      "set -u\ncd " + Quote(dir_.string()) +
      "\n"
      "export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=\"$PWD/config\"\n"
      "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
      "export XDG_RUNTIME_DIR=" +
      Quote((dir_ / "runtime").string()) +
      "\n"
      "mkdir -m 700 \"$XDG_RUNTIME_DIR\"\n"
      "weston --backend=x11-backend.so --socket=pakumo --idle-time=0 >weston.log 2>&1 &\n"
      "compositor=$!\n"
      "for i in $(seq 100); do [ -S \"$XDG_RUNTIME_DIR/pakumo\" ] && break; sleep 0.1; done\n"
      "[ -S \"$XDG_RUNTIME_DIR/pakumo\" ] || { echo 'weston never started'; cat weston.log; "
      "exit 3; }\n"
      "WAYLAND_DISPLAY=pakumo SDL_VIDEODRIVER=wayland SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=" +
      std::string(GetParam().allow_libdecor) + " timeout 60 " + Quote(PAKUMO_BINARY) +
      " --window --replay replay.txt --record recorded.txt\n"
      "status=$?\n"
      "kill $compositor; wait $compositor 2>/dev/null\n"
      "exit $status\n";
  WriteAll(dir_ / "run.sh", script);
  const RunResult run = RunUnderXvfb("sh " + Quote((dir_ / "run.sh").string()));
  ASSERT_EQ(run.status, 0) << (run.status == 124 ? "the game never finished the replay\n" : "")
                           << run.out;
  EXPECT_EQ(ReadAll(dir_ / "recorded.txt"), "pakumo-replay 1\n40 00\nend 40\n") << run.out;
  EXPECT_EQ(ReadAll(dir_ / "data/ranking.pkm"), "0\r\n") << "the close wrote the best score";
}

INSTANTIATE_TEST_SUITE_P(Decorations, WaylandWindow,
                         ::testing::Values(Decorations{"with_libdecor", "1"},
                                           Decorations{"without_libdecor", "0"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pakumo::window_test
