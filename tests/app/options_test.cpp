#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/options.h"

namespace pakumo {
namespace {

// What a good command line must come out as; fields left at their defaults
// are checked to stay at the defaults.
struct Expect {
  bool fullscreen = true;
  int scale = 0;
  bool headless = false;
  std::string replay;
  std::string record;
  std::string trace;
  std::string frames;
  std::string frame_ticks;
  bool help = false;
  bool version = false;
};

struct GoodCase {
  std::vector<std::string> args;
  Expect expect;
};

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, ParsesToTheseOptions) {
  const OptionsResult result = ParseOptions(GetParam().args);
  ASSERT_TRUE(result.ok()) << result.error;
  const Options& o = result.options;
  const Expect& e = GetParam().expect;
  EXPECT_EQ(o.fullscreen, e.fullscreen);
  EXPECT_EQ(o.scale, e.scale);
  EXPECT_EQ(o.headless, e.headless);
  EXPECT_EQ(o.replay, e.replay);
  EXPECT_EQ(o.record, e.record);
  EXPECT_EQ(o.trace, e.trace);
  EXPECT_EQ(o.frames, e.frames);
  EXPECT_EQ(o.frame_ticks, e.frame_ticks);
  EXPECT_EQ(o.help, e.help);
  EXPECT_EQ(o.version, e.version);
}

Expect Windowed(int scale) {
  Expect e;
  e.fullscreen = false;
  e.scale = scale;
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodCommandLine,
    testing::Values(
        // No options: full-screen at the largest fitting scale, keyboard input.
        GoodCase{{}, {}},
        GoodCase{{"--window"}, Windowed(0)},
        GoodCase{{"--window", "--scale", "2"}, Windowed(2)},
        GoodCase{{"--scale", "8", "--window"}, Windowed(8)},
        // The last of --window / --fullscreen wins; the scale is kept for F11.
        GoodCase{{"--window", "--fullscreen", "--scale", "1"}, [] { Expect e; e.scale = 1; return e; }()},
        GoodCase{{"--fullscreen", "--window"}, Windowed(0)},
        GoodCase{{"--record", "my game.txt"}, [] { Expect e; e.record = "my game.txt"; return e; }()},
        GoodCase{{"--replay", "r.txt", "--window"},
                 [] { Expect e = Windowed(0); e.replay = "r.txt"; return e; }()},
        GoodCase{{"--replay", "in.txt", "--record", "out.txt"},
                 [] { Expect e; e.replay = "in.txt"; e.record = "out.txt"; return e; }()},
        GoodCase{{"--headless", "--replay", "r.txt", "--trace", "t.jsonl", "--frames", "f",
                  "--frame-ticks", "1,70,100-120"},
                 [] {
                   Expect e;
                   e.headless = true;
                   e.replay = "r.txt";
                   e.trace = "t.jsonl";
                   e.frames = "f";
                   e.frame_ticks = "1,70,100-120";
                   return e;
                 }()},
        // --help and --version answer whatever else the line holds.
        GoodCase{{"--help"}, [] { Expect e; e.help = true; return e; }()},
        GoodCase{{"-h"}, [] { Expect e; e.help = true; return e; }()},
        GoodCase{{"--version"}, [] { Expect e; e.version = true; return e; }()},
        GoodCase{{"--headless", "--version"}, [] {
                   Expect e;
                   e.version = true;
                   e.headless = true;
                   return e;
                 }()}));

struct BadCase {
  std::vector<std::string> args;
  const char* names;  // the error names what is wrong
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, GivesOneLineNamingTheFault) {
  const OptionsResult result = ParseOptions(GetParam().args);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(GetParam().names), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    testing::Values(BadCase{{"--bogus"}, "--bogus"}, BadCase{{"-x"}, "-x"},
                    BadCase{{"window"}, "window"}, BadCase{{"--window=1"}, "--window=1"},
                    BadCase{{"--scale"}, "--scale"}, BadCase{{"--scale", "0"}, "0"},
                    BadCase{{"--scale", "9"}, "9"}, BadCase{{"--scale", "two"}, "two"},
                    BadCase{{"--scale", "22"}, "22"}, BadCase{{"--scale", "-1"}, "-1"},
                    BadCase{{"--replay"}, "--replay"}, BadCase{{"--record", ""}, "--record"},
                    // A forgotten file name, not a file called "--window".
                    BadCase{{"--record", "--window"}, "--record"},
                    BadCase{{"--headless"}, "--replay"},
                    BadCase{{"--trace", "t"}, "--headless"},
                    BadCase{{"--frames", "f"}, "--headless"},
                    BadCase{{"--headless", "--replay", "r", "--frame-ticks", "1"}, "--frames"},
                    BadCase{{"--headless", "--replay", "r", "--record", "x"}, "--record"}));

TEST(OptionsHelp, ListsEveryOptionOnItsOwnLine) {
  const std::string help = HelpText;
  for (const char* option : {"--fullscreen", "--window", "--scale", "--record", "--replay",
                             "--headless", "--trace", "--frames", "--frame-ticks", "--help",
                             "--version"}) {
    const std::string line_start = std::string("\n  ") + option + " ";
    EXPECT_NE(help.find(line_start), std::string::npos) << option;
  }
}

// The program itself, for what main adds: the exit status, and that
// --version and --help answer without opening any window.
struct RunResult {
  int status = -1;
  std::string out;
};

RunResult RunProgram(const std::string& args) {
  const std::string command = std::string("'") + PAKUMO_BINARY + "' " + args + " 2>&1";
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 256> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(ProgramCommandLine, VersionHelpAndUnknownOptions) {
  const RunResult version = RunProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string(Caption) + "\n");

  const RunResult help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, HelpText);

  for (const char* bad : {"--bogus", "--scale 0", "--headless", "--record"}) {
    const RunResult r = RunProgram(bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out.rfind("pakumo: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
  }
}

}  // namespace
}  // namespace pakumo
