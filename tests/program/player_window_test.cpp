// What a new player meets in the real window: a window that fits the
// screen, full-screen filled on a laptop's screen, the error box's title, the eat key named on the
// title when it is not Z, and a pause that holds every sound, heard through SDL's disk driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "app/clock.h"
#include "app/player_loop.h"
#include "app/session.h"
#include "app/settings.h"
#include "engine/replay_file.h"
#include "frontends/headless/headless_port.h"
#include "game/assets/assets.h"
#include "program/xvfb.h"

namespace pakumo::window_test {
namespace {

fs::path SettingsFile(const fs::path& dir) { return dir / "config" / "pakumo" / "pakumo.conf"; }

void WriteSettings(const fs::path& dir, const std::string& text) {
  fs::create_directories(SettingsFile(dir).parent_path());
  WriteAll(SettingsFile(dir), text);
}

// The virtual screen is 1280 x 1024: scale 3 (1200 x 1320) is too tall for
// it, whether asked on the command line or kept in the settings; the window
// opens at scale 2, wholly on the screen, with one line saying so.
struct ScaleCase {
  const char* name;
  const char* settings;
  const char* options;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class TooLargeScale : public RealWindow, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TooLargeScale, GivesTheLargestThatFitsAndOneLine) {
  WriteSettings(dir_, GetParam().settings);
  Replay("r.txt", {{40, 0}});
  const RunResult r =
      RunScript("\"$game\" " + std::string(GetParam().options) +
                " --replay r.txt 2>err.txt &\n"
                "pid=$!\n"
                "find_window || exit 3\n"
                "sleep 1; xdotool getwindowgeometry --shell \"$wid\" > geometry.txt\n"
                "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  const std::string geometry = ReadAll(dir_ / "geometry.txt");
  EXPECT_NE(geometry.find("WIDTH=800\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=880\n"), std::string::npos) << geometry;
  const std::size_t y_at = geometry.find("\nY=");
  ASSERT_NE(y_at, std::string::npos) << geometry;
  const int y = std::stoi(geometry.substr(y_at + 3));
  EXPECT_GE(y, 0) << geometry;
  EXPECT_LE(y + 880, 1024) << geometry;
  EXPECT_EQ(ReadAll(dir_ / "err.txt"),
            "pakumo: a window at scale 3 (1200 x 1320) is larger than the screen's usable "
            "1280 x 1024; using scale 2\n");
  EXPECT_EQ(ReadAll(SettingsFile(dir_)), GetParam().settings)
      << "the player's own setting is kept for a larger screen";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TooLargeScale,
    ::testing::Values(ScaleCase{"CommandLine", "fullscreen = yes\n", "--window --scale 3"},
                      ScaleCase{"Settings", "fullscreen = no\nscale = 3\n", ""}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

// Full-screen on a 1280 x 800 screen, the picture fills its height: 800 /
// 440 = 1.82 times, 727 of its 1280 columns, in the middle, the rest black.
// At that factor a game pixel's middle may take a twentieth of each
// neighbour's colour (CompareFilled's tolerance). With whole multiples
// kept in the settings, the picture shows once, exactly, and the file is
// left as it was. Through SDL's software renderer, and through OpenGL
// under a window manager (openbox, when installed): on a bare X server,
// OpenGL draws a window made full-screen only in its first 400 x 440
// pixels, whatever the scaling (the build before filling too).
struct FullScreenCase {
  const char* name;
  const char* renderer;
  bool window_manager;
  const char* settings;
  int x, y, width, height;
  bool whole;
};

void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }

class FullScreenWindowOnALaptop : public RealWindow,
                                  public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenWindowOnALaptop, ShowsThePictureThisLarge) {
  const FullScreenCase& c = GetParam();
  if (c.window_manager && !HaveCommand("openbox"))
    GTEST_SKIP() << "no window manager: openbox is not installed (apt-get install openbox)";
  if (c.settings[0] != '\0') WriteSettings(dir_, c.settings);
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, 0x10}, {39, 0}});
  HeadlessFrames(replay, "70", "frames");
  fs::create_directories(dir_ / "cap");
  // The window manager has claimed the screen once it names itself on the root window.
  const std::string window_manager =
      "openbox >/dev/null 2>&1 &\n"
      "for i in $(seq 100); do\n"
      "  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break\n"
      "  sleep 0.1\n"
      "done\n";
  const RunResult r =
      RunScript((c.window_manager ? window_manager : "") + "SDL_RENDER_DRIVER=" + c.renderer +
                    " PAKUMO_WINDOW_CAPTURE_TICKS=70 PAKUMO_WINDOW_CAPTURE_DIR=cap "
                    "\"$game\" --replay r.txt 2>err.txt\n",
                "dummy", "1280x800");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "err.txt"), "");
  const Picture screen = Captured(70);
  ASSERT_EQ(screen.width, 1280);
  ASSERT_EQ(screen.height, 800);
  EXPECT_EQ(BlackAround(screen, c.x, c.y, c.width, c.height), "");
  const Picture drawn = HeadlessFrame("frames", 70);
  const Picture shown = Part(screen, c.x, c.y, c.width, c.height);
  if (c.whole) {
    EXPECT_EQ(CompareScaled(drawn, shown, 1), "");
    EXPECT_EQ(ReadAll(SettingsFile(dir_)), c.settings);
  } else {
    EXPECT_EQ(CompareFilled(drawn, shown, 28), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullScreenWindowOnALaptop,
    ::testing::Values(
        FullScreenCase{"FilledInSoftware", "software", false, "", 276, 0, 727, 800, false},
        FullScreenCase{"FilledThroughOpenGl", "opengl", true, "", 276, 0, 727, 800, false},
        FullScreenCase{"WholeFromTheSettings", "software", false, "scaling = whole\n", 440, 180,
                       400, 440, true}),
    [](const ::testing::TestParamInfo<FullScreenCase>& p) { return std::string(p.param.name); });

// The window opens where the game places it, centred a little above the
// middle of the 1280 x 1024 screen ((1280 - 400) / 2, (1024 - 420) / 2), and
// shows nowhere else first.
TEST_F(RealWindow, TheWindowOpensWhereTheGamePlacesIt) {
  Replay("r.txt", {{40, 0}});
  const RunResult r = RunScript(
      "\"$game\" --window --scale 1 --replay r.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "xdotool getwindowgeometry --shell \"$wid\" > first.txt\n"
      "sleep 1; xdotool getwindowgeometry --shell \"$wid\" > later.txt\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  for (const char* file : {"first.txt", "later.txt"}) {
    const std::string geometry = ReadAll(dir_ / file);
    EXPECT_NE(geometry.find("\nX=440\nY=302\n"), std::string::npos) << file << ":\n" << geometry;
  }
}

// The first frame shows as soon as the window can show one: the sound
// device and the game controllers start after it (a stand-in preloaded in
// front of SDL notes the order of the first calls).
TEST_F(RealWindow, TheFirstFrameShowsBeforeTheSoundAndThePadsStart) {
  Replay("r.txt", {{40, 0}});
  const RunResult r = RunScript(
      "preload order <<'EOF'\n"
      "#define _GNU_SOURCE\n"
      "#include <dlfcn.h>\n"
      "#include <stdio.h>\n"
      "static void Note(const char* what) {\n"
      "  FILE* f = fopen(\"order.txt\", \"a\");\n"
      "  if (f) { fprintf(f, \"%s\\n\", what); fclose(f); }\n"
      "}\n"
      "void SDL_RenderPresent(void* renderer) {\n"
      "  static int presents;\n"
      "  if (presents++ == 0) Note(\"first frame\");\n"
      "  ((void (*)(void*))dlsym(RTLD_NEXT, \"SDL_RenderPresent\"))(renderer);\n"
      "}\n"
      "int SDL_InitSubSystem(unsigned flags) {\n"
      "  if (flags & 0x10u) Note(\"sound\");\n"
      "  if (flags & 0x2000u) Note(\"pads\");\n"
      "  return ((int (*)(unsigned))dlsym(RTLD_NEXT, \"SDL_InitSubSystem\"))(flags);\n"
      "}\n"
      "EOF\n"
      "\"$game\" --window --scale 1 --replay r.txt 2>err.txt\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "order.txt"), "first frame\nsound\npads\n");
}

// A score file holding no number: the error box has the window's caption,
// like every other, though start-up stopped before it named the window
// (the game's window is the one with a class, the box the one without), and
// shows before the game's window does; at the quit the file is copied
// aside, with one line, and then saved over.
TEST_F(RealWindow, TheErrorBoxHasTheCaptionAndTheBadScoreFileIsKept) {
  if (!HaveCommand("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (package x11-utils)";
  WriteAll(dir_ / "data" / "ranking.pkm", "12a45\r\n");
  const RunResult r = RunScript(
      "\"$game\" --window --scale 1 2>err.txt &\n"
      "pid=$!\n"
      "box=\n"
      "for i in $(seq 300); do\n"
      "  xwininfo -root -tree | sed -n 's/^ *\\(0x[0-9a-f]*\\) \"\\(pakumo[^\"]*\\)\": ().*/\\1 "
      "\\2/p' \\\n"
      "    > box.txt\n"
      "  box=$(cut -d' ' -f1 box.txt | head -n1)\n"
      "  [ -n \"$box\" ] && break\n"
      "  grep -q 'Invalid numeric' err.txt && break\n"
      "  sleep 0.1\n"
      "done\n"
      "if [ -n \"$box\" ]; then\n"
      "  xdotool search --onlyvisible --class pakumo > shown_with_box.txt\n"
      "  xdotool windowfocus --sync \"$box\"; xdotool key Return\n"
      "fi\n"
      "find_window || exit 4\n"
      "sleep 1; xdotool key Escape\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm.bad"), "12a45\r\n");
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n");
  const std::string err = ReadAll(dir_ / "err.txt");
  EXPECT_NE(err.find("pakumo: the unreadable score file is kept as " +
                     (fs::canonical(dir_) / "data" / "ranking.pkm.bad").string()),
            std::string::npos)
      << err;
  const std::string box = ReadAll(dir_ / "box.txt");
  if (box.empty() && err.find("Invalid numeric") != std::string::npos)
    GTEST_SKIP() << "SDL can't show a message box on this X server (no core fonts: xfonts-base)";
  EXPECT_EQ(box.substr(box.find(' ') + 1), std::string(Caption) + "\n");
  EXPECT_EQ(ReadAll(dir_ / "shown_with_box.txt"), "")
      << "the box comes while the game starts up, before its window shows";
}

// Rows [from, to) of a picture.
Picture Rows(const Picture& p, int from, int to) {
  Picture part;
  if (!p.ok() || to > p.height) return part;
  part.width = p.width;
  part.height = to - from;
  part.rgb.assign(p.rgb.begin() + static_cast<std::ptrdiff_t>(from) * p.width * 3,
                  p.rgb.begin() + static_cast<std::ptrdiff_t>(to) * p.width * 3);
  return part;
}

// What the player's loop shows at `tick` of a replay with these settings:
// the game's surface with the loop's notice over it, as every frontend
// shows it.
Picture LoopShows(const fs::path& replay_path, const Settings& settings, long tick) {
  ReplayParseResult parsed = LoadReplayFile(replay_path.string());
  Picture picture;
  if (!parsed.ok()) return picture;
  ReplayCursor replay(std::move(parsed.runs));
  HeadlessPort window;
  SetClock clock;
  PlayerLoop loop(window, clock, LoadPictureList(), settings);
  loop.Replay(&replay);
  loop.Start();
  loop.Shown(true);
  while (!loop.closed() && loop.ticks() < tick) {
    loop.Advance();
    clock.now += FrameTimer::Interval;
  }
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight);
  loop.notice_picture().Over(loop.surface(), shown.data());
  picture.width = SurfaceWidth;
  picture.height = SurfaceHeight;
  for (const std::uint32_t p : shown) {
    picture.rgb.push_back(static_cast<unsigned char>(p >> 16));
    picture.rgb.push_back(static_cast<unsigned char>(p >> 8));
    picture.rgb.push_back(static_cast<unsigned char>(p));
  }
  return picture;
}

// Eating bound to C: a line over the title's prompt names the key, covering
// the prompt (which asks for Z); the rest of the picture is the game's own.
// The window shows the player's loop's picture of it pixel for pixel, as
// the page does (tests/web).
TEST_F(RealWindow, TheTitleNamesTheEatKeyAtItsFootWhenItIsNotZ) {
  WriteSettings(dir_, "key.eat = C\n");
  const fs::path replay = Replay("r.txt", {{40, 0}});
  HeadlessFrames(replay, "30", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=30 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt 2>err.txt\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  const Picture drawn = HeadlessFrame("frames", 30);
  const Picture shown = LoadPng(dir_ / "cap" / "window-tick-000030.png");
  ASSERT_TRUE(drawn.ok() && shown.ok());
  EXPECT_EQ(CompareScaled(Rows(drawn, 0, 250), Rows(shown, 0, 250), 1), "")
      << "the title's picture above the prompt";
  EXPECT_EQ(CompareScaled(Rows(drawn, 300, 440), Rows(shown, 300, 440), 1), "")
      << "the title's picture below the prompt";
  EXPECT_NE(CompareScaled(Rows(drawn, 250, 300), Rows(shown, 250, 300), 1), "")
      << "nothing over the prompt";
  Settings eat_on_c;
  eat_on_c.keys[4] = {{"C", 1}};
  EXPECT_EQ(CompareScaled(LoopShows(replay, eat_on_c, 30), shown, 1), "");
  EXPECT_EQ(ReadAll(dir_ / "err.txt"), "");
}

// Pause while the start jingle sounds: from a moment after P until the game
// goes on, the sound written by the disk driver is silence; the jingle goes
// on after it.
TEST_F(RealWindow, APauseHoldsASoundThatWasPlaying) {
  const RunResult r = RunScript(
      "export SDL_DISKAUDIOFILE=\"$PWD/sound.raw\"\n"
      "\"$game\" --window --scale 1 --nomusic 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "sleep 1.5; xdotool key z; sleep 0.3; xdotool key p\n"
      "sleep 0.5; stat -c %s sound.raw > from.txt\n"
      "sleep 2; stat -c %s sound.raw > to.txt\n"
      "xdotool key p; sleep 2; xdotool key Escape\n"
      "wait $pid\n",
      "disk");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  const std::string sound = ReadAll(dir_ / "sound.raw");
  const std::size_t from = std::stoul("0" + ReadAll(dir_ / "from.txt"));
  const std::size_t to = std::stoul("0" + ReadAll(dir_ / "to.txt"));
  ASSERT_GT(to, from + 10000) << "the disk driver wrote nothing while paused";
  ASSERT_LE(to, sound.size());
  auto silent = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (sound[i] != 0) return false;
    return true;
  };
  EXPECT_FALSE(silent(0, from)) << "the jingle never sounded";
  EXPECT_TRUE(silent(from, to)) << "a sound played on through the pause";
  EXPECT_FALSE(silent(to, sound.size())) << "the jingle did not go on after the pause";
}

}  // namespace
}  // namespace pakumo::window_test
