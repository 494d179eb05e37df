#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace pakumo {
namespace {

using testing::Quote;
using testing::ReadAll;
using testing::RunResult;
using testing::Shell;
using testing::WriteAll;

// What a good command line must come out as; fields left at their defaults
// are checked to stay at the defaults.
struct Expect {
  std::optional<bool> fullscreen;  // unset: the settings file decides
  std::optional<int> scale;        // unset: the settings file decides
  std::optional<Scaling> scaling;  // unset: the settings file decides
  bool no_sound = false;
  bool no_music = false;
  bool no_sfx = false;
  bool headless = false;
  std::string replay;
  std::string record;
  std::string trace;
  std::string frames;
  std::string frame_ticks;
  std::string data_dir;
  bool help = false;
  bool version = false;

  // The options that differ from the defaults: Expect().Window().Scale(2).
  Expect& Window() { return fullscreen = false, *this; }
  Expect& Fullscreen() { return fullscreen = true, *this; }
  Expect& NoSound() { return no_sound = true, *this; }
  Expect& NoMusic() { return no_music = true, *this; }
  Expect& NoSfx() { return no_sfx = true, *this; }
  Expect& Scale(int n) { return scale = n, *this; }
  Expect& Fill() { return scaling = Scaling::Fill, *this; }
  Expect& Whole() { return scaling = Scaling::Whole, *this; }
  Expect& Headless() { return headless = true, *this; }
  Expect& Replay(const char* file) { return replay = file, *this; }
  Expect& Record(const char* file) { return record = file, *this; }
  Expect& Trace(const char* file) { return trace = file, *this; }
  Expect& Frames(const char* folder) { return frames = folder, *this; }
  Expect& FrameTicks(const char* list) { return frame_ticks = list, *this; }
  Expect& DataDir(const char* folder) { return data_dir = folder, *this; }
  Expect& Help() { return help = true, *this; }
  Expect& Version() { return version = true, *this; }
};

struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  Expect expect;
};

void PrintArgs(const std::vector<std::string>& args, std::ostream* os) {
  *os << "pakumo";
  for (const std::string& arg : args) *os << " '" << arg << "'";
}

void PrintTo(const GoodCase& c, std::ostream* os) { PrintArgs(c.args, os); }

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, ParsesToTheseOptions) {
  const OptionsResult result = ParseOptions(GetParam().args);
  ASSERT_TRUE(result.ok()) << result.error;
  const Options& o = result.options;
  const Expect& e = GetParam().expect;
  EXPECT_EQ(o.fullscreen, e.fullscreen);
  EXPECT_EQ(o.scale, e.scale);
  EXPECT_EQ(o.scaling, e.scaling);
  EXPECT_EQ(o.no_sound, e.no_sound);
  EXPECT_EQ(o.no_music, e.no_music);
  EXPECT_EQ(o.no_sfx, e.no_sfx);
  EXPECT_EQ(o.headless, e.headless);
  EXPECT_EQ(o.replay, e.replay);
  EXPECT_EQ(o.record, e.record);
  EXPECT_EQ(o.trace, e.trace);
  EXPECT_EQ(o.frames, e.frames);
  EXPECT_EQ(o.frame_ticks, e.frame_ticks);
  EXPECT_EQ(o.data_dir, e.data_dir);
  EXPECT_EQ(o.help, e.help);
  EXPECT_EQ(o.version, e.version);
}

// The case's own name, as ctest lists it: Table/GoodCommandLine.ParsesToTheseOptions/Window.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  return p.param.name;
}

const GoodCase GoodCases[] = {
    // No options: nothing given, so the settings file (or its defaults) decides.
    {"NoOptions", {}, Expect()},
    {"Window", {"--window"}, Expect().Window()},
    {"Fullscreen", {"--fullscreen"}, Expect().Fullscreen()},
    {"ScaleAlone", {"--scale", "3"}, Expect().Scale(3)},
    {"WindowAtScale2", {"--window", "--scale", "2"}, Expect().Window().Scale(2)},
    {"ScaleBeforeWindow", {"--scale", "8", "--window"}, Expect().Window().Scale(8)},
    // 0 as in the settings file: the largest scale that fits.
    {"ScaleZero", {"--window", "--scale", "0"}, Expect().Window().Scale(0)},
    // The scale is kept for F11.
    {"FullscreenAtAScale", {"--fullscreen", "--scale", "1"}, Expect().Fullscreen().Scale(1)},
    {"WindowTwice", {"--window", "--window"}, Expect().Window()},
    // Full-screen too: the picture is scaled either way.
    {"ScalingFill", {"--scaling", "fill"}, Expect().Fill()},
    {"ScalingWholeInAWindow",
     {"--window", "--scaling", "whole", "--scale", "2"},
     Expect().Window().Scale(2).Whole()},
    {"ScalingGivenTwiceTheLaterWins", {"--scaling", "whole", "--scaling", "fill"}, Expect().Fill()},
    // Each sound switch alone, together, and given twice.
    {"NoSound", {"--nosound"}, Expect().NoSound()},
    {"NoMusic", {"--nomusic"}, Expect().NoMusic()},
    {"NoSfx", {"--nosfx"}, Expect().NoSfx()},
    {"NoMusicAndNoSfx", {"--nosfx", "--nomusic"}, Expect().NoMusic().NoSfx()},
    {"SoundSwitchesTwice", {"--nosound", "--nomusic", "--nosound"}, Expect().NoSound().NoMusic()},
    {"NoSoundInAWindowReplay",
     {"--window", "--nosound", "--replay", "r.txt"},
     Expect().Window().NoSound().Replay("r.txt")},
    // Headless plays no sound anyway: the switches are taken silently.
    {"HeadlessNoSound",
     {"--headless", "--replay", "r.txt", "--nosound", "--nomusic", "--nosfx"},
     Expect().Headless().Replay("r.txt").NoSound().NoMusic().NoSfx()},
    {"RecordToNameWithBlank", {"--record", "my game.txt"}, Expect().Record("my game.txt")},
    {"ReplayInAWindow", {"--replay", "r.txt", "--window"}, Expect().Window().Replay("r.txt")},
    {"ReplayAndRecord",
     {"--replay", "in.txt", "--record", "out.txt"},
     Expect().Replay("in.txt").Record("out.txt")},
    {"HeadlessWithTraceAndFrames",
     {"--headless", "--replay", "r.txt", "--trace", "t.jsonl", "--frames", "f", "--frame-ticks",
      "1,70,100-120"},
     Expect().Headless().Replay("r.txt").Trace("t.jsonl").Frames("f").FrameTicks("1,70,100-120")},
    // The launcher names the game's folder first; one the player gives later wins.
    {"DataDirBeforeAReplay",
     {"--data-dir", "/home/you/.local/share/pakumo", "--replay", "r.txt"},
     Expect().DataDir("/home/you/.local/share/pakumo").Replay("r.txt")},
    {"DataDirGivenTwice", {"--data-dir", "a", "--data-dir", "b"}, Expect().DataDir("b")},
    // --help and --version answer whatever else the line holds.
    {"Help", {"--help"}, Expect().Help()},
    {"ShortHelp", {"-h"}, Expect().Help()},
    {"Version", {"--version"}, Expect().Version()},
    {"VersionWithHeadless", {"--headless", "--version"}, Expect().Headless().Version()},
};

INSTANTIATE_TEST_SUITE_P(Table, GoodCommandLine, ::testing::ValuesIn(GoodCases),
                         CaseName<GoodCase>);

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* names;  // the error names what is wrong
};

void PrintTo(const BadCase& c, std::ostream* os) { PrintArgs(c.args, os); }

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, GivesOneLineNamingTheFault) {
  const OptionsResult result = ParseOptions(GetParam().args);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(GetParam().names), std::string::npos) << result.error;
}

const BadCase BadCases[] = {
    {"UnknownOption", {"--bogus"}, "--bogus"},
    {"UnknownShortOption", {"-x"}, "-x"},
    {"NoDashes", {"window"}, "window"},
    {"ValueOnASwitch", {"--window=1"}, "--window=1"},
    {"ValueOnASoundSwitch", {"--nosound=1"}, "--nosound=1"},
    {"SoundSwitchWithAHyphen", {"--no-sound"}, "--no-sound"},
    {"SoundSwitchInCapitals", {"--NOSFX"}, "--NOSFX"},
    {"ScaleWithoutValue", {"--scale"}, "--scale"},
    {"WindowAndFullscreen", {"--window", "--fullscreen"}, "can't be used together"},
    {"FullscreenAndWindow", {"--fullscreen", "--scale", "2", "--window"}, "can't be used together"},
    {"ScaleNine", {"--scale", "9"}, "9"},
    {"ScaleInWords", {"--scale", "two"}, "two"},
    {"ScaleTwentyTwo", {"--scale", "22"}, "22"},
    {"ScaleNegative", {"--scale", "-1"}, "-1"},
    {"ScalingWithoutValue", {"--scaling"}, "--scaling"},
    {"ScalingFollowedByAnOption", {"--scaling", "--window"}, "--scaling"},
    {"ScalingANumber", {"--scaling", "2"}, "fill or whole, not \"2\""},
    {"ScalingInCapitals", {"--scaling", "Fill"}, "\"Fill\""},
    {"ScalingStretch", {"--scaling", "stretch"}, "\"stretch\""},
    {"ReplayWithoutFile", {"--replay"}, "--replay"},
    {"RecordToEmptyName", {"--record", ""}, "--record"},
    // A forgotten file name, not a file called "--window".
    {"RecordToAnOption", {"--record", "--window"}, "--record"},
    {"HeadlessWithoutReplay", {"--headless"}, "--replay"},
    {"TraceWithoutHeadless", {"--trace", "t"}, "--headless"},
    {"FramesWithoutHeadless", {"--frames", "f"}, "--headless"},
    {"FrameTicksWithoutFrames", {"--headless", "--replay", "r", "--frame-ticks", "1"}, "--frames"},
    {"HeadlessRecord", {"--headless", "--replay", "r", "--record", "x"}, "--record"},
    {"DataDirWithoutFolder", {"--data-dir"}, "--data-dir"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadCommandLine, ::testing::ValuesIn(BadCases), CaseName<BadCase>);

TEST(OptionsHelp, ListsEveryOptionOnItsOwnLine) {
  const std::string help = HelpText;
  for (const char* option :
       {"--fullscreen", "--window", "--scale", "--scaling", "--nosound", "--nomusic", "--nosfx",
        "--record", "--replay", "--headless", "--trace", "--frames", "--frame-ticks", "--data-dir",
        "--help", "--version"}) {
    const std::string line_start = std::string("\n  ") + option + " ";
    EXPECT_NE(help.find(line_start), std::string::npos) << option;
  }
}

// The files the player names keep meaning what was typed once the game has
// gone into its own folder; the game's folder itself and the other options
// are left as they are.
TEST(ResolvePaths, TakesRelativeFileNamesInTheFolderTheCommandRanIn) {
  Options o;
  o.replay = "my game.txt";
  o.record = "../up/rec.txt";
  o.trace = "/tmp/t.jsonl";
  o.frames = "frames";
  o.frame_ticks = "1-3";
  o.data_dir = "play";
  ResolvePaths(o, "/home/you/Desktop");
  EXPECT_EQ(o.replay, "/home/you/Desktop/my game.txt");
  EXPECT_EQ(o.record, "/home/you/Desktop/../up/rec.txt");
  EXPECT_EQ(o.trace, "/tmp/t.jsonl");
  EXPECT_EQ(o.frames, "/home/you/Desktop/frames");
  EXPECT_EQ(o.frame_ticks, "1-3");
  EXPECT_EQ(o.data_dir, "play");

  Options at_root;
  at_root.replay = "r.txt";
  ResolvePaths(at_root, "/");
  EXPECT_EQ(at_root.replay, "/r.txt");
  Options none;
  ResolvePaths(none, "/home/you");
  EXPECT_EQ(none.replay, "") << "an option not given stays not given";
}

// The program itself, for what main adds: the exit status, and that
// --version and --help answer without opening any window.
RunResult RunProgram(const std::string& args) {
  return Shell(std::string("'") + PAKUMO_BINARY + "' " + args);
}

TEST(ProgramCommandLine, VersionHelpAndUnknownOptions) {
  const RunResult version = RunProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pakumo! Ver.2.65\n");

  const RunResult help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, HelpText);

  for (const char* bad : {"--bogus", "--scale 9", "--headless", "--record"}) {
    const RunResult r = RunProgram(bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out.rfind("pakumo: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
  }
}

// --data-dir: the game's own files go to its folder, while the files the
// command line names are taken where the command was run; a folder that
// can't be entered is one line and status 1, before anything is read.
TEST(ProgramCommandLine, TheGamesFolderAndThePlayersFilesAreEachWhereTheyBelong) {
  namespace fs = std::filesystem;
  testing::ScratchFolder scratch("pakumo-data-dir");
  const fs::path here = scratch.path() / "desktop";
  const fs::path game = scratch.path() / "game folder";
  fs::create_directories(here);
  fs::create_directories(game / "data");
  WriteAll(game / "data" / "ranking.pkm", "0\r\n");
  WriteAll(here / "r.txt", "pakumo-replay 1\n3 00\n");
  const std::string in_here = "cd " + Quote(here.string()) + " && ";

  RunResult r = Shell(in_here + Quote(PAKUMO_BINARY) + " --data-dir " + Quote(game.string()) +
                      " --headless --replay r.txt --trace t.jsonl --frames f --frame-ticks 2");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_regular_file(here / "t.jsonl"));
  EXPECT_TRUE(fs::is_regular_file(here / "f" / "tick-000002.png"));
  EXPECT_FALSE(fs::exists(game / "t.jsonl"));
  EXPECT_EQ(ReadAll(game / "data" / "ranking.pkm"), "0\r\n") << "written in the game's folder";
  EXPECT_FALSE(fs::exists(here / "data")) << r.out;

  r = Shell(in_here + Quote(PAKUMO_BINARY) + " --data-dir nowhere --headless --replay r.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "pakumo: can't go into the game's folder nowhere (No such file or directory)\n");
}

}  // namespace
}  // namespace pakumo
