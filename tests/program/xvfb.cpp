/*
 * Lays out a scratch game folder, runs the game in it with and without a window, and compares the
 * PNG pictures the two runs leave behind. A windowed test hands a script to RunScript, which puts
 * the Prelude before it. ExpectShown then loads the window's capture of a tick, checks the bars
 * around the picture, cuts the picture out and holds it against the headless frame of the same
 * tick, so both runs must be over by then. The comparing functions return an empty string for a
 * match, else a text about the first difference, ready for EXPECT_EQ against "".
 */
#include "program/xvfb.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "engine/surface.h"

namespace pakumo::window_test {

// Empty bytes, or bytes stb_image can't decode, give a Picture of width 0, whose ok() is false;
// the comparing functions report that as a missing picture.
Picture LoadPng(const fs::path& path) {
  Picture p;
  int w = 0, h = 0, n = 0;
  const std::string bytes = ReadAll(path);
  if (bytes.empty()) return p;
  // The final 3 makes stb_image deliver RGB whatever the file holds. n receives the file's own
  // channel count, so the size of the copy below must use 3, not n.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (data == nullptr) return p;
  p.width = w;
  p.height = h;
  p.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return p;
}

std::string CompareScaled(const Picture& drawn, const Picture& shown, int scale) {
  if (!drawn.ok() || !shown.ok()) return "a picture is missing";
  // The exact size match also keeps the indexes below in range, since y / scale and x / scale then
  // stay inside the drawn picture.
  if (shown.width != drawn.width * scale || shown.height != drawn.height * scale) {
    return "shown " + std::to_string(shown.width) + "x" + std::to_string(shown.height) +
           ", expected " + std::to_string(drawn.width * scale) + "x" +
           std::to_string(drawn.height * scale);
  }
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const unsigned char* s = &shown.rgb[(static_cast<std::size_t>(y) * shown.width + x) * 3];
      // Integer division gives each block of screen pixels one game pixel: at scale 3, screen
      // columns 3, 4 and 5 all read game column 1.
      const unsigned char* d =
          &drawn.rgb[(static_cast<std::size_t>(y / scale) * drawn.width + x / scale) * 3];
      if (s[0] != d[0] || s[1] != d[1] || s[2] != d[2]) {
        char text[128];
        std::snprintf(text, sizeof text, "pixel (%d,%d) is %d,%d,%d on screen but %d,%d,%d drawn",
                      x, y, s[0], s[1], s[2], d[0], d[1], d[2]);
        return text;
      }
    }
  }
  return {};
}

Picture Part(const Picture& p, int x, int y, int width, int height) {
  Picture part;
  if (!p.ok() || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > p.width ||
      y + height > p.height)
    return part;
  part.width = width;
  part.height = height;
  for (int row = y; row < y + height; ++row) {
    // Rows are cut out one at a time because the source's rows are p.width pixels long, not width.
    // Signed arithmetic suits the iterator offset.
    const auto from = p.rgb.begin() + (static_cast<std::ptrdiff_t>(row) * p.width + x) * 3;
    part.rgb.insert(part.rgb.end(), from, from + static_cast<std::ptrdiff_t>(width) * 3);
  }
  return part;
}

std::string BlackAround(const Picture& window, int x, int y, int width, int height) {
  if (!window.ok()) return "the window's picture is missing";
  for (int row = 0; row < window.height; ++row) {
    for (int column = 0; column < window.width; ++column) {
      // The far edges are exclusive: with x 10 and width 20, columns 10 to 29 are skipped and
      // column 30 must be black.
      if (column >= x && column < x + width && row >= y && row < y + height) continue;
      const unsigned char* p =
          &window.rgb[(static_cast<std::size_t>(row) * window.width + column) * 3];
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "pixel (%d,%d) of the %dx%d window is %d,%d,%d, not black",
                      column, row, window.width, window.height, p[0], p[1], p[2]);
        return text;
      }
    }
  }
  return {};
}

namespace {

// One channel of a picture's pixel.
int At(const Picture& p, int x, int y, int channel) {
  // Doesn't check its arguments, so callers must keep x, y and channel in range. The cast makes
  // the multiplication happen in size_t rather than int.
  return p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + channel];
}

bool SameColour(const Picture& p, int x1, int y1, int x2, int y2) {
  for (int c = 0; c < 3; ++c)
    if (At(p, x1, y1, c) != At(p, x2, y2, c)) return false;
  return true;
}

// The screen pixel, along one side of `shown_size` screen pixels, at the
// middle of game pixel `n` of `drawn_size`.
int Middle(int n, int drawn_size, int shown_size) {
  // This is (n + 0.5) * shown_size / drawn_size rounded down, with both sides doubled to stay in
  // integers. For 4 game pixels on 10 screen pixels, n = 1 gives 3 * 10 / 8 = 3. While n is below
  // drawn_size the result is below shown_size.
  return static_cast<int>((2L * n + 1) * shown_size / (2L * drawn_size));
}

}  // namespace

std::string CompareFilled(const Picture& drawn, const Picture& shown, int tolerance) {
  if (!drawn.ok() || !shown.ok()) return "a picture is missing";
  char text[200];
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const int sx = Middle(x, drawn.width, shown.width);
      const int sy = Middle(y, drawn.height, shown.height);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(At(shown, sx, sy, c) - At(drawn, x, y, c)) <= tolerance) continue;
        std::snprintf(text, sizeof text,
                      "the middle (%d,%d) of game pixel (%d,%d) is %d,%d,%d on screen but "
                      "%d,%d,%d drawn",
                      sx, sy, x, y, At(shown, sx, sy, 0), At(shown, sx, sy, 1),
                      At(shown, sx, sy, 2), At(drawn, x, y, 0), At(drawn, x, y, 1),
                      At(drawn, x, y, 2));
        return text;
      }
    }
  }
  // Where game pixels (x, y) and the next one across (or down) meet: only
  // where both have their colour along the edge's length too (so nothing
  // from the side mixes in), differ clearly in one channel, and meet well
  // inside a screen pixel, a third or more from its sides.
  int judged = 0;
  // The first pass judges edges between horizontal neighbours, the second those between vertical
  // ones; both add to the same count.
  for (const bool across : {true, false}) {
    const int along = across ? drawn.width : drawn.height;
    const int shown_along = across ? shown.width : shown.height;
    // The outermost pixels are left out because the checks below read a neighbour on each side.
    for (int y = 1; y + 1 < drawn.height; ++y) {
      for (int x = 1; x + 1 < drawn.width; ++x) {
        const int n = across ? x : y;
        const int nx = across ? x + 1 : x, ny = across ? y : y + 1;
        const int dx = across ? 0 : 1, dy = across ? 1 : 0;  // along the edge
        if (!SameColour(drawn, x, y, x - dx, y - dy) || !SameColour(drawn, x, y, x + dx, y + dy) ||
            !SameColour(drawn, nx, ny, nx - dx, ny - dy) ||
            !SameColour(drawn, nx, ny, nx + dx, ny + dy))
          continue;
        // The edge lies at (n + 1) * shown_along / along on the screen.
        const long edge_times_size = static_cast<long>(n + 1) * shown_along;
        // The remainder, out of `along`, is how far into its screen pixel the edge falls. With 4
        // game pixels on 10 screen pixels, n = 1 gives 20 % 4 = 0, an edge between two screen
        // pixels, which is skipped; n = 2 gives 30 % 4 = 2, halfway into screen pixel 7, which is
        // judged.
        const long inside = edge_times_size % along;
        if (inside * 3 < along || inside * 3 > 2L * along) continue;
        // Judges the channel in which the two colours differ most, as a mix shows best there; on a
        // tie the earlier channel stays.
        int channel = 0;
        for (int c = 1; c < 3; ++c)
          if (std::abs(At(drawn, x, y, c) - At(drawn, nx, ny, c)) >
              std::abs(At(drawn, x, y, channel) - At(drawn, nx, ny, channel)))
            channel = c;
        const int a = At(drawn, x, y, channel), b = At(drawn, nx, ny, channel);
        // A gap of at least 128 leaves a wide band between the margins of 16 below: for 0 and 255,
        // a mix is anything from 17 to 238.
        if (std::abs(a - b) < 128) continue;
        const int edge = static_cast<int>(edge_times_size / along);
        const int sx = across ? edge : Middle(x, drawn.width, shown.width);
        const int sy = across ? Middle(y, drawn.height, shown.height) : edge;
        const int v = At(shown, sx, sy, channel);
        ++judged;
        if (v > std::min(a, b) + 16 && v < std::max(a, b) - 16) continue;
        std::snprintf(text, sizeof text,
                      "screen pixel (%d,%d), where game pixels (%d,%d) and (%d,%d) meet, is %d "
                      "in channel %d: not a mix of %d and %d",
                      sx, sy, x, y, nx, ny, v, channel, a, b);
        return text;
      }
    }
  }
  // Without this, a picture with hardly any usable edges would pass although the mixing had
  // scarcely been tested.
  if (judged < 20) return "too few edges between clearly different colours to judge";
  return {};
}

// Names the scratch folder after the running test, so the fixture has to be constructed while
// GoogleTest has a current test.
GameFolder::GameFolder()
    : scratch_(std::string("pakumo_window_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

void GameFolder::SetUp() {
  fs::create_directories(dir_ / "data");
  WriteAll(dir_ / "data" / "ranking.pkm", "0\r\n");
  const fs::path music = fs::path(PAKUMO_SOURCE_DIR) / "assets" / "music";
  for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
    fs::copy_file(music / tune, dir_ / tune);
}

// Runs before scratch_ is destroyed, which is why Keep can still be asked for here.
void GameFolder::TearDown() {
  if (HasFailure()) {
    scratch_.Keep();
    std::printf("kept %s for a look\n", dir_.string().c_str());
  }
}

// Writes a header line, then one line per run with the count in decimal and the input in at least
// two hex digits: (60, 1) becomes "60 01".
fs::path GameFolder::Replay(const std::string& name, const std::vector<std::pair<int, int>>& runs) {
  std::string text = "pakumo-replay 1\n";
  char line[32];
  for (const auto& [count, input] : runs) {
    std::snprintf(line, sizeof line, "%d %02x\n", count, input);
    text += line;
  }
  const fs::path path = dir_ / name;
  WriteAll(path, text);
  return path;
}

void GameFolder::HeadlessFrames(const fs::path& replay, const std::string& ticks,
                                const std::string& name) {
  // In a folder of its own, so its score file is its own.
  const fs::path run = dir_ / ("headless-" + name);
  fs::create_directories(run / "data");
  WriteAll(run / "data" / "ranking.pkm", "0\r\n");
  // The command changes folder first, so a relative replay path would be looked up in the run's
  // own folder. `ticks` goes in unquoted and must be plain shell text.
  const RunResult r = Shell("cd " + Quote(run.string()) + " && " + Quote(PAKUMO_BINARY) +
                            " --headless --replay " + Quote(replay.string()) + " --frames " +
                            Quote((dir_ / name).string()) + " --frame-ticks " + ticks);
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_EQ(r.status, 0) << r.out;
}

// Pads the tick to six digits, so tick 70 is read from "tick-000070.png" in the folder
// HeadlessFrames was given as `name`.
Picture GameFolder::HeadlessFrame(const std::string& name, long tick) {
  char file[32];
  std::snprintf(file, sizeof file, "tick-%06ld.png", tick);
  return LoadPng(dir_ / name / file);
}

// The cd comes first because the later uses of $PWD depend on it. ASAN_OPTIONS keeps what the
// tester set and gains a colon only if it wasn't empty; the :+ form also avoids an error under set
// -u. find_window tries 300 times with 0.1 s between, about 30 seconds at least, then returns 1,
// which the script's body has to act on.
std::string Prelude(const fs::path& dir, const char* audio_driver) {
  return "set -u\ncd " + Quote(dir.string()) +
         "\n"
         "export SDL_AUDIODRIVER=" +
         audio_driver +
         "\n"
         "export XDG_CONFIG_HOME=\"$PWD/config\"\n"
         // X and SDL keep caches until exit that LeakSanitizer would call leaks.
         "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
         "game=" +
         Quote(PAKUMO_BINARY) +
         "\n"
         // preload NAME: compiles the C read from standard input into NAME.so
         // and puts it in front of every program started after it.
         "preload() {\n"
         "  cc -shared -fPIC -o \"$1.so\" -x c - -ldl || return 1\n"
         "  export LD_PRELOAD=\"$PWD/$1.so\"\n"
         "  export ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"\n"
         "}\n"
         "find_window() {\n"
         "  for i in $(seq 300); do\n"
         "    wid=$(xdotool search --onlyvisible --name pakumo 2>/dev/null | head -n1)\n"
         "    [ -n \"$wid\" ] && return 0\n"
         "    sleep 0.1\n"
         "  done\n"
         "  echo 'the window never showed' >&2; return 1\n"
         "}\n"
         "now_ms() { echo $(( $(date +%s%N) / 1000000 )); }\n";
}

// GTEST_SKIP returns from here, so no folder is laid out and GoogleTest doesn't run the test's
// body.
void RealWindow::SetUp() {
  const std::string missing = MissingXTools();
  if (!missing.empty()) GTEST_SKIP() << "no virtual X server: " << missing;
  GameFolder::SetUp();
}

// The script is saved in the scratch folder, so it is kept along with the rest after a failure.
// The body shouldn't exit with 97: RunUnderXvfb takes that status for a missing display and runs
// the script again.
RunResult RealWindow::RunScript(const std::string& body, const char* audio_driver,
                                const std::string& screen) {
  WriteAll(dir_ / "run.sh", Prelude(dir_, audio_driver) + body);
  return RunUnderXvfb("sh " + Quote((dir_ / "run.sh").string()), screen);
}

Picture RealWindow::Captured(long tick) {
  char file[40];
  std::snprintf(file, sizeof file, "cap/window-tick-%06ld.png", tick);
  return LoadPng(dir_ / file);
}

void RealWindow::ExpectShown(const std::string& headless, long tick, int scale) {
  const Picture window = Captured(tick);
  const int width = SurfaceWidth * scale, height = SurfaceHeight * scale;
  // Half of the leftover goes on each side: a window 1000 wide around a picture 960 wide gives x =
  // 20. An odd leftover puts the extra pixel on the right or at the bottom. In a window smaller
  // than the picture the area doesn't fit, Part returns an empty picture, and the message below
  // gives the window's size.
  const int x = (window.width - width) / 2, y = (window.height - height) / 2;
  EXPECT_EQ(BlackAround(window, x, y, width, height), "") << "tick " << tick;
  const Picture shown = Part(window, x, y, width, height);
  const std::string difference = shown.ok()
                                     ? CompareScaled(HeadlessFrame(headless, tick), shown, scale)
                                     : "the window, " + std::to_string(window.width) + "x" +
                                           std::to_string(window.height) + ", is too small";
  EXPECT_EQ(difference, "") << "tick " << tick;
}

}  // namespace pakumo::window_test
