// The real game in a real (virtual) X window: what reaches the screen is the
// headless picture of the same tick, enlarged by whole multiples or filling
// the window or the screen; the desktop keys, focus, live recording and the
// faults of a running game.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <ostream>
#include <regex>
#include <string>

#include "program/xvfb.h"

namespace pakumo::window_test {
namespace {

constexpr int Z = 0x10;  // the eat button's bit in a replay file

// The window is switched to full-screen and back, resized, and a screenshot
// is taken, while a replay plays: with whole multiples asked for, every
// picture that reaches the screen is the headless one of its tick, at a
// whole scale, and none of the keys changes the game. The screenshot is taken once the last picture
// looked at is shown, as its notice covers the picture for a while. (A bare X server has no window
// manager to make a window full-screen, so the picture is only looked at in the window.) The same
// with the renderer the game picks (software where there is no graphics device, as on a machine
// like CI's, without loading OpenGL at all) and with each of SDL's two the player may name.
struct RendererCase {
  const char* name;
  const char* environment;
  bool opengl;  // OpenGL is loaded; for the game's own pick, unless a graphics device is there
};

bool HasGraphicsDevice() {
  if (fs::exists("/dev/nvidiactl")) return true;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
}

void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.name; }

class ShownThrough : public RealWindow, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(ShownThrough, TheHeadlessPicturesThroughResizeFullScreenAndScreenshot) {
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {319, 0}});
  HeadlessFrames(replay, "1-360", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      std::string(GetParam().environment) +
      " PAKUMO_WINDOW_CAPTURE_TICKS=20,130,200,280 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --scaling whole --replay r.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "if grep -q 'libGL' /proc/$pid/maps; then echo yes; else echo no; fi > opengl.txt\n"
      "sleep 2; xdotool key F11\n"
      "sleep 3; xdotool key alt+Return               # back to the window at scale 1\n"
      "sleep 3; xdotool windowsize \"$wid\" 900 1000   # room for scale 2, letterboxed\n"
      "for i in $(seq 600); do [ -e cap/window-tick-000280.png ] && break; sleep 0.1; done\n"
      "xdotool key F12\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  if (GetParam().environment[0] != '\0' || !HasGraphicsDevice()) {
    EXPECT_EQ(ReadAll(dir_ / "opengl.txt"), GetParam().opengl ? "yes\n" : "no\n");
  }

  ExpectShown("frames", 20, 1);
  ExpectShown("frames", 130, 1);
  ExpectShown("frames", 200, 2);
  ExpectShown("frames", 280, 2);

  // One line names the screenshot by its full path, and it holds one of the
  // frames of its time.
  const std::string out = ReadAll(dir_ / "out.txt");
  std::smatch m;
  const std::string folder = fs::canonical(dir_).string();
  ASSERT_TRUE(
      std::regex_match(out, m, std::regex(R"((.*)/screenshots/pakumo-\d{8}-\d{6}-1\.png\n)")))
      << out;
  EXPECT_EQ(m[1].str(), folder);
  const Picture shot = LoadPng(out.substr(0, out.size() - 1));
  ASSERT_EQ(shot.width, 400);
  ASSERT_EQ(shot.height, 440);
  bool found = false;
  for (long tick = 280; tick <= 360 && !found; ++tick)
    found = CompareScaled(HeadlessFrame("frames", tick), shot, 1).empty();
  EXPECT_TRUE(found) << "the screenshot is none of ticks 280 to 360";
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, ShownThrough,
    ::testing::Values(RendererCase{"Chosen", "", false},
                      RendererCase{"OpenGl", "SDL_RENDER_DRIVER=opengl", true},
                      RendererCase{"Software", "SDL_RENDER_DRIVER=software", false}),
    [](const ::testing::TestParamInfo<RendererCase>& p) { return std::string(p.param.name); });

// Filling, as by default: in a window resized to no whole multiple of the
// picture, the picture is as large as the window holds, centred between
// black bars, sharp and smooth (CompareFilled); in a window of a whole
// multiple, exact. The same through each renderer.
class FilledThrough : public RealWindow, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(FilledThrough, AWindowResizedToNoWholeMultipleAndToOne) {
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {139, 0}});
  HeadlessFrames(replay, "20,90,160", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      std::string(GetParam().environment) +
      " PAKUMO_WINDOW_CAPTURE_TICKS=20,90,160 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "captured() {\n"
      "  for i in $(seq 300); do [ -e \"cap/window-tick-$1.png\" ] && return 0; sleep 0.05; done\n"
      "  return 1\n"
      "}\n"
      "captured 000020 || exit 4\n"
      "xdotool windowsize \"$wid\" 900 1000   # 2.25 times as wide, and taller than that\n"
      "captured 000090 || exit 5\n"
      "xdotool windowsize \"$wid\" 800 880    # twice the picture\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "err.txt"), "");

  ExpectShown("frames", 20, 1);
  // 900 / 400 = 2.25 times: 990 of the window's 1000 rows, 5 black above and below.
  const Picture window = Captured(90);
  ASSERT_EQ(window.width, 900);
  ASSERT_EQ(window.height, 1000);
  EXPECT_EQ(BlackAround(window, 0, 5, 900, 990), "");
  EXPECT_EQ(CompareFilled(HeadlessFrame("frames", 90), Part(window, 0, 5, 900, 990), 0), "");
  ExpectShown("frames", 160, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, FilledThrough,
    ::testing::Values(RendererCase{"Chosen", "", false},
                      RendererCase{"OpenGl", "SDL_RENDER_DRIVER=opengl", true},
                      RendererCase{"Software", "SDL_RENDER_DRIVER=software", false}),
    [](const ::testing::TestParamInfo<RendererCase>& p) { return std::string(p.param.name); });

// Out of focus the game stands still; back in focus it waits for a key (the
// click that brought the focus back is no sign the player is ready), then
// goes on at the tick where it stood, so the later pictures are still those
// of their ticks.
TEST_F(RealWindow, LosingFocusStopsTheGameUntilItComesBack) {
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {159, 0}});
  HeadlessFrames(replay, "20,100,150", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=20,100,150 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "start=$(now_ms)\n"
      "sleep 2\n"
      "root=$(xdotool search --maxdepth 0 --name '' | head -n1)\n"
      "xdotool windowfocus --sync \"$root\"\n"
      "sleep 4\n"
      "xdotool windowfocus --sync \"$wid\"\n"
      "sleep 2; xdotool key shift\n"
      "wait $pid || exit 4\n"
      "echo $(( $(now_ms) - start )) > elapsed.txt\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  ExpectShown("frames", 20, 1);
  ExpectShown("frames", 100, 1);
  ExpectShown("frames", 150, 1);
  // 160 ticks take 8 s; the 4 s away and the 2 s back before the key come
  // on top, less what the focus changes themselves may take.
  const std::string elapsed_text = ReadAll(dir_ / "elapsed.txt");
  const long elapsed = elapsed_text.empty() ? 0 : std::stol(elapsed_text);
  EXPECT_GE(elapsed, 8000 + 4500) << "the game went on without the focus, or before a key";
}

// A game played with the keyboard and recorded: the headless replay of the
// file draws the very pictures the player saw, and does so every time.
TEST_F(RealWindow, ARecordedGameReplaysToTheSameGame) {
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=30,90,150,190 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --record rec.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "sleep 1; xdotool keydown z; sleep 0.3; xdotool keyup z    # start a game\n"
      "sleep 3; xdotool keydown Right; sleep 1; xdotool keyup Right\n"
      "xdotool keydown x keydown Left; sleep 0.7; xdotool keyup Left keyup x\n"
      "xdotool key Up; sleep 0.5; xdotool keydown z; sleep 1.5; xdotool keyup z\n"
      "xdotool keydown KP_6; sleep 1; xdotool keyup KP_6\n"
      "sleep 1.5; xdotool key Escape\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");

  const fs::path recording = dir_ / "rec.txt";
  ASSERT_TRUE(fs::exists(recording));
  HeadlessFrames(recording, "30,90,150,190", "frames");
  for (const long tick : {30L, 90L, 150L, 190L}) ExpectShown("frames", tick, 1);

  // The replay is the same game each time: traces equal to the byte.
  const std::string headless = "cd " + Quote(dir_.string()) + " && " + Quote(PAKUMO_BINARY) +
                               " --headless --replay rec.txt --trace ";
  ASSERT_EQ(Shell(headless + "t1.jsonl").status, 0);
  ASSERT_EQ(Shell(headless + "t2.jsonl").status, 0);
  const std::string trace = ReadAll(dir_ / "t1.jsonl");
  EXPECT_GT(trace.size(), 1000u);
  EXPECT_EQ(trace, ReadAll(dir_ / "t2.jsonl"));
  // The keys did reach the game: more than one input byte was recorded.
  const std::string recorded = ReadAll(recording);
  EXPECT_NE(recorded.find(" 10\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" 08\n"), std::string::npos) << recorded;
}

// Faults while running that leave the game going: no sound card, no tunes,
// a sound font or a tune that is no file to read.
struct FaultCase {
  const char* name;
  const char* audio_driver;
  bool tunes;
  const char* message;      // what the game says once on standard error
  const char* before = "";  // shell commands run in the game's folder before it starts
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name << ": SDL_AUDIODRIVER=" << c.audio_driver << (c.tunes ? "" : ", no tune files");
}

// A tune of 60,000 notes at its start, one track.
void WriteManyNotes(const fs::path& path) {
  constexpr int Notes = 60000;
  std::string track = {'\0', '\x90', '\x3c', '\x40'};
  for (int i = 1; i < Notes; ++i) track += {'\0', '\x3c', '\x40'};  // running status
  track += {'\x60', '\xff', '\x2f', '\0'};
  const auto size = static_cast<std::uint32_t>(track.size());
  std::string file("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18);
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>((size >> shift) & 0xFF);
  WriteAll(path, file + track);
}

class RunningFault : public RealWindow, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RunningFault, TheGameRunsOnSilently) {
  const FaultCase& c = GetParam();
  if (!c.tunes) {
    fs::remove(dir_ / "pakumo_title.mid");
    fs::remove(dir_ / "pakumo_game.mid");
  }
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {39, 0}});
  HeadlessFrames(replay, "80", "frames");
  fs::create_directories(dir_ / "cap");
  WriteManyNotes(dir_ / "many_notes.mid");
  const RunResult r =
      RunScript(std::string(c.before) +
                    "\nPAKUMO_WINDOW_CAPTURE_TICKS=80 PAKUMO_WINDOW_CAPTURE_DIR=cap "
                    "\\\n  timeout 30 \"$game\" --window --scale 1 --replay r.txt\n",
                c.audio_driver);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  ExpectShown("frames", 80, 1);
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n") << "closed as usual";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunningFault,
    ::testing::Values(
        FaultCase{"NoAudioDevice", "nonexistent", true, "pakumo: no sound output"},
        FaultCase{"NoTunes", "dummy", false, "pakumo_title.mid"},
        // Before, a font that is a pipe froze the game before its first frame.
        FaultCase{"SoundFontIsAPipe", "dummy", true, "font.sf2 can't be used (not a regular file)",
                  "mkfifo font.sf2 && export SDL_SOUNDFONTS=\"$PWD/font.sf2\""},
        FaultCase{"SoundFontIsDevZero", "dummy", true,
                  "sound font /dev/zero can't be used (not a regular file)",
                  "export SDL_SOUNDFONTS=/dev/zero"},
        // A font whose opening never ends in time (held up 10 s by a
        // preloaded stand-in for open): the game gives it up.
        FaultCase{"SoundFontNeverLoads", "dummy", true,
                  "the sound font took more than 3 seconds to load; playing "
                  "without music",
                  "printf 'x' > slow.sf2 && export SDL_SOUNDFONTS=\"$PWD/slow.sf2\"\n"
                  "preload slow_open <<'EOF'\n"
                  "#define _GNU_SOURCE\n"
                  "#include <dlfcn.h>\n"
                  "#include <string.h>\n"
                  "#include <unistd.h>\n"
                  "static int Slow(const char* p) {\n"
                  "  size_t n = strlen(p);\n"
                  "  return n >= 8 && strcmp(p + n - 8, \"slow.sf2\") == 0;\n"
                  "}\n"
                  "#define HELD(name) int name(const char* p, int f, int m) { \\\n"
                  "  if (Slow(p)) sleep(10); \\\n"
                  "  int (*real)(const char*, int, int) = \\\n"
                  "      (int (*)(const char*, int, int))dlsym(RTLD_NEXT, #name); \\\n"
                  "  return real(p, f, m); }\n"
                  "HELD(open)\n"
                  "HELD(open64)\n"
                  "EOF"},
        FaultCase{"TuneIsAPipe", "dummy", true,
                  "pakumo_title.mid can't be read (not a regular file)",
                  "rm pakumo_title.mid && mkfifo pakumo_title.mid"},
        FaultCase{"TuneIsAFolder", "dummy", true, "pakumo_title.mid can't be read (Is a directory)",
                  "rm pakumo_title.mid && mkdir pakumo_title.mid"},
        FaultCase{"TuneOfTooManyNotes", "dummy", true,
                  "pakumo_title.mid is damaged (more than 10000 events)",
                  "rm pakumo_title.mid && cp many_notes.mid pakumo_title.mid"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// SIGTERM and SIGINT end the game as closing its window does: at once, and
// with the best score saved (the file is written anew: "  0" becomes "0").
// So do the other signals whose default is to end a program quietly:
// SIGHUP (a terminal closed, an ssh connection dropped), SIGUSR1 and
// SIGUSR2, which ended it with the best score lost. The game is played, not
// a replay watched, which never writes the score.
class Signalled : public RealWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(Signalled, EndsTheGameCleanlyWithTheScoreSaved) {
  WriteAll(dir_ / "data" / "ranking.pkm", "  0\r\n");
  // With SIGINT as a terminal leaves it: a shell starts background commands
  // with it ignored, and the game keeps a signal it was told to ignore.
  const RunResult r = RunScript(std::string("env --default-signal=INT \"$game\" --window "
                                            "--scale 1 &\n"
                                            "pid=$!\n"
                                            "find_window || exit 3\n"
                                            "sleep 1\n"
                                            "start=$(now_ms)\n"
                                            "kill -") +
                                GetParam() +
                                " $pid\n"
                                "wait $pid; echo $? > status.txt\n"
                                "echo $(( $(now_ms) - start )) > elapsed.txt\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(dir_ / "status.txt"), "0\n") << r.out;
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n");
  // Not a measure of speed: before, a game waiting on its font loader
  // never ended at all. The figure is printed for the record.
  const long elapsed = std::stol(ReadAll(dir_ / "elapsed.txt"));
  std::cout << "[ reliability ] SIG" << GetParam() << " ended the game in " << elapsed << " ms\n";
  EXPECT_LT(elapsed, 5000);
}

INSTANTIATE_TEST_SUITE_P(Signals, Signalled,
                         ::testing::Values("TERM", "INT", "HUP", "USR1", "USR2"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

// A signal while an error box is up closes the box and ends the game as
// usual; a game killed while its box is up takes the box with it. Before,
// SIGTERM and SIGINT went unheard until the player pressed OK (a second
// SIGTERM too), and the box stayed on the screen, its own process deaf to
// SIGTERM, after the game was killed.
struct BoxCase {
  const char* name;
  const char* before;     // shell commands before the game starts
  const char* until_box;  // shell commands once the game started, until its box is up
  const char* signal;     // sent to the game then
  const char* status;     // the game's exit status
  const char* saved;      // the score file at the end; nullptr: not looked at
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class ABoxUpWhenSignalled : public RealWindow, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ABoxUpWhenSignalled, ClosesItAndEndsTheGame) {
  if (!HaveCommand("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (package x11-utils)";
  const BoxCase& c = GetParam();
  // Every process the game starts carries the mark, so that whatever is
  // left of it afterwards is found.
  const RunResult r = RunScript(
      std::string(c.before) +
      "\n"
      "boxes() { xwininfo -root -tree | grep -c '\"pakumo[^\"]*\": ()'; }\n"
      "find_box() {\n"
      "  for i in $(seq 300); do\n"
      "    [ \"$(boxes)\" != 0 ] && return 0\n"
      "    grep -q 'I/O error' err.txt && return 1\n"
      "    sleep 0.1\n"
      "  done\n"
      "  return 1\n"
      "}\n"
      "marked() { grep -l \"PAKUMO_BOX_MARK=$PWD\" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3; "
      "}\n"
      "PAKUMO_BOX_MARK=$PWD env --default-signal=INT \"$game\" --window --scale 1 2>err.txt &\n"
      "pid=$!\n" +
      c.until_box +
      "\n"
      "if ! find_box; then echo nobox > status.txt; kill -KILL $pid; exit 0; fi\n"
      "sleep 0.5\n"
      "kill -" +
      c.signal +
      " $pid\n"
      "for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
      "if kill -0 $pid 2>/dev/null; then echo 'still running' > status.txt; kill -KILL $pid; "
      "fi\n"
      "wait $pid; end=$?; [ -s status.txt ] || echo $end > status.txt\n"
      "for i in $(seq 30); do\n"
      "  [ \"$(boxes)\" = 0 ] && [ -z \"$(marked)\" ] && break\n"
      "  sleep 0.1\n"
      "done\n"
      "boxes > boxes.txt; marked | wc -l > left.txt\n"
      "for p in $(marked); do kill -KILL $p; done\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string status = ReadAll(dir_ / "status.txt");
  if (status == "nobox\n")
    GTEST_SKIP() << "SDL can't show a message box on this X server (no core fonts: xfonts-base)";
  EXPECT_EQ(status, std::string(c.status) + "\n") << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "boxes.txt"), "0\n") << "a box is left on the screen";
  EXPECT_EQ(ReadAll(dir_ / "left.txt"), "0\n") << "a process of the game is left running";
  if (c.saved != nullptr) {
    EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), c.saved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ABoxUpWhenSignalled,
    ::testing::Values(
        // The score file at start-up: no number (saved over at the end, its
        // copy kept), or a pipe (never written).
        BoxCase{"NoNumberAtStartThenTerm", "printf 'abc\\r\\n' > data/ranking.pkm", "", "TERM", "0",
                "0\r\n"},
        BoxCase{"APipeAtStartThenInt", "rm data/ranking.pkm && mkfifo data/ranking.pkm", "", "INT",
                "0", nullptr},
        BoxCase{"NoNumberAtStartThenHup", "printf 'abc\\r\\n' > data/ranking.pkm", "", "HUP", "0",
                "0\r\n"},
        // A read-only score file at the quit.
        BoxCase{"ReadOnlyAtTheQuitThenTerm",
                "printf '  0\\r\\n' > data/ranking.pkm && chmod 444 data/ranking.pkm",
                "find_window || exit 4\nsleep 1; xdotool key Escape", "TERM", "0", "  0\r\n"},
        // Killed outright: nothing can be saved, but the box goes.
        BoxCase{"KilledAtStart", "printf 'abc\\r\\n' > data/ranking.pkm", "", "KILL", "137",
                "abc\r\n"}),
    [](const ::testing::TestParamInfo<BoxCase>& p) { return std::string(p.param.name); });

// Writing a message never ends the game: to a pipe nobody reads any more
// (SIGPIPE ended it: the screenshot's name on standard output, the bad score
// file's line on standard error), or with standard error closed (the tune's
// line went to whatever the system opened as descriptor 2 next, the X
// display's connection, and ended the game as it started). Each game ends
// as usual, with the best score saved ("  0" is written anew).
struct MessageCase {
  const char* name;
  const char* score;  // the score file at start
  const char* run;    // runs the game, its exit status into status.txt
  const char* saved;  // the score file at the end
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class AMessageNeverEndsTheGame : public RealWindow,
                                 public ::testing::WithParamInterface<MessageCase> {};

TEST_P(AMessageNeverEndsTheGame, WhereverItGoes) {
  const MessageCase& c = GetParam();
  WriteAll(dir_ / "data" / "ranking.pkm", c.score);
  Replay("r.txt", {{40, 0}});
  const RunResult r = RunScript(std::string(c.run) +
                                "for i in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; "
                                "done\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(dir_ / "status.txt"), "0\n") << r.out;
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AMessageNeverEndsTheGame,
    ::testing::Values(
        MessageCase{"ScreenshotNameToAPipeNobodyReads", "  0\r\n",
                    "{ env --default-signal=PIPE \"$game\" --window --scale 1 2>err.txt; "
                    "echo $? > status.txt; } | true &\n"
                    "find_window || exit 3\n"
                    "sleep 1; xdotool key F12; sleep 1; xdotool key Escape\n",
                    "0\r\n"},
        MessageCase{"BadScoreLinesToAPipeNobodyReads", "abc\r\n",
                    "{ env --default-signal=PIPE \"$game\" --headless --replay r.txt; "
                    "echo $? > status.txt; } 2>&1 | true\n",
                    "0\r\n"},
        MessageCase{"StandardErrorClosedAndNoTunes", "  0\r\n",
                    "rm pakumo_title.mid pakumo_game.mid\n"
                    "{ \"$game\" --window --scale 1 2>&-; echo $? > status.txt; } &\n"
                    "find_window || exit 3\n"
                    "sleep 2; xdotool key Escape\n",
                    "0\r\n"}),
    [](const ::testing::TestParamInfo<MessageCase>& p) { return std::string(p.param.name); });

// A recording that can't be written whole (a full disk) says so in one line
// naming the file and the reason, and the run fails; the game itself plays
// on to its end and keeps its score.
TEST_F(RealWindow, ARecordingThatFailsIsToldAndTheRunFails) {
  Replay("r.txt", {{60, 0}});
  const RunResult r = RunScript("\"$game\" --window --scale 1 --replay r.txt --record /dev/full\n");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("pakumo: can't record to /dev/full (No space left on device); the "
                       "recording is cut short\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n");
}

// With no display at all the game says so in one line and ends.
TEST(NoDisplay, OneLineAndAFailingExit) {
  const RunResult r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            Quote(PAKUMO_BINARY) + " --window");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.rfind("pakumo: no display", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
}

// Without HOME and XDG_CONFIG_HOME there is no place for the settings: one
// line says so, before anything else. A HOME that is not an absolute path
// is none either: it would name another folder from every folder the game
// runs in.
TEST(NoHome, OneLineSaysTheSettingsAreNeitherReadNorSaved) {
  struct Case {
    const char* home;
    const char* why;
  };
  for (const Case& c : {Case{"-u HOME", "set"}, Case{"HOME=--x", "an absolute path"}}) {
    const RunResult r =
        Shell("env -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
              std::string(c.home) + " " + Quote(PAKUMO_BINARY) + " --window");
    EXPECT_EQ(r.out.rfind("pakumo: neither XDG_CONFIG_HOME nor HOME is " + std::string(c.why) +
                              "; the settings will be neither read nor saved\npakumo: no display",
                          0),
              0u)
        << r.out;
  }
}
}  // namespace
}  // namespace pakumo::window_test
