// Whole-program runs of the headless game on replay files, and the list of
// ticks whose frames it writes.
#include "frontends/headless/headless_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A play folder in the temporary directory with a score file of 0.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "ranking.pkm", std::ios::binary) << "0\r\n";
  }

  // Runs the game in the play folder; returns its exit status.
  int Run(const std::string& args, std::string* errors = nullptr) {
    const std::string command = "cd '" + dir_.string() + "' && '" PAKUMO_BINARY "' " + args +
                                " 2> '" + (dir_ / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    if (errors != nullptr) *errors = ReadAll(dir_ / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Replay(const char* name) {
    return std::string("'") + PAKUMO_SOURCE_DIR + "/tests/replays/" + name + "'";
  }
  std::string Score() { return ReadAll(dir_ / "data" / "ranking.pkm"); }

  testing::ScratchFolder scratch_{"pakumo-headless"};
  const fs::path dir_ = scratch_.path();
};

// Every scene a trace passes through, from its "Scene" fields.
std::set<int> ScenesIn(const std::string& trace) {
  std::set<int> scenes;
  const std::string key = "\"Scene\":";
  for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1))
    scenes.insert(std::atoi(trace.c_str() + at + key.size()));
  return scenes;
}

struct Fixture {
  const char* replay;
  const char* final_score;   // in the score file afterwards
  const char* ending_scene;  // the stage's end
  std::set<int> scenes;      // every scene it passes through
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.replay; }

class ReplayFixture : public HeadlessRun, public ::testing::WithParamInterface<Fixture> {};

TEST_P(ReplayFixture, EndsWithTheKnownScoreAndBackOnTheTitle) {
  const Fixture& f = GetParam();
  ASSERT_EQ(Run("--headless --replay " + Replay(f.replay) + " --trace t.jsonl"), 0);
  EXPECT_EQ(Score(), std::string(f.final_score) + "\r\n");
  const std::string trace = ReadAll(dir_ / "t.jsonl");
  EXPECT_NE(trace.find(f.ending_scene), std::string::npos);
  EXPECT_EQ(ScenesIn(trace), f.scenes);
  const std::string last = LastLine(trace);
  EXPECT_NE(last.find("\"Scene\":0,"), std::string::npos) << "ends on the title";
  EXPECT_NE(last.find(std::string("\"HighScore\":") + f.final_score + ","), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Replays, ReplayFixture,
    ::testing::Values(
        // Cleared: SceneTick 3350 in play, then the clear, its results, the
        // iris to the ending (8) and the ending (9) before the title.
        Fixture{"clear.txt",
                "128604989",
                "\"SceneTick\":3350,\"PhaseCursor\":0",
                {0, 1, 2, 4, 6, 7, 8, 9}},
        // Lost in the third phase: the last play frame has a SceneTick past
        // 2400; game over and its results, then straight back to the title.
        Fixture{"gameover.txt", "30007141", "\"SceneTick\":2501,", {0, 1, 3, 5, 6, 7}}),
    [](const ::testing::TestParamInfo<Fixture>& p) {
      return std::string(p.param.replay).substr(0, std::string(p.param.replay).find('.'));
    });

TEST_F(HeadlessRun, TwoRunsGiveByteIdenticalTraces) {
  ASSERT_EQ(Run("--headless --replay " + Replay("gameover.txt") + " --trace a.jsonl"), 0);
  std::ofstream(dir_ / "data" / "ranking.pkm", std::ios::binary) << "0\r\n";
  ASSERT_EQ(Run("--headless --replay " + Replay("gameover.txt") + " --trace b.jsonl"), 0);
  const std::string a = ReadAll(dir_ / "a.jsonl");
  EXPECT_GT(a.size(), 1000000u);
  EXPECT_TRUE(a == ReadAll(dir_ / "b.jsonl"));
}

TEST_F(HeadlessRun, TraceStartsWithTheStateAfterStartUp) {
  std::ofstream(dir_ / "r.txt") << "pakumo-replay 1\n3 00\n";
  ASSERT_EQ(Run("--headless --replay r.txt --trace t.jsonl"), 0);
  std::istringstream lines(ReadAll(dir_ / "t.jsonl"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(
      line.rfind("{\"tick\":0,\"input\":0,\"seed\":0,\"state\":{\"PlayerX\":180,\"PlayerY\":-40,",
                 0),
      0u);
  EXPECT_NE(line.find("\"draw\":[],\"sound\":[],\"music\":[]}"), std::string::npos);
  std::getline(lines, line);
  EXPECT_NE(line.find("\"music\":[[\"open\",\"pakumo_title.mid\"],[\"play\"],[\"notify\",true]]"),
            std::string::npos);
  EXPECT_NE(line.find("\"Scene\":0,"), std::string::npos);
  int count = 2;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 4);
}

TEST_F(HeadlessRun, FramesOnlyForTheListedTicks) {
  std::ofstream(dir_ / "r.txt") << "pakumo-replay 1\n10 00\n";
  ASSERT_EQ(Run("--headless --replay r.txt --frames f --frame-ticks 2,5-6"), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "f"))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"tick-000002.png", "tick-000005.png", "tick-000006.png"}));
}

struct BadReplay {
  const char* name;
  const char* text;
  const char* message;
};

void PrintTo(const BadReplay& b, std::ostream* os) { *os << ::testing::PrintToString(b.text); }

class BadReplayFile : public HeadlessRun, public ::testing::WithParamInterface<BadReplay> {};

TEST_P(BadReplayFile, ExitsWithStatus2AndOneLine) {
  std::ofstream(dir_ / "r.txt", std::ios::binary) << GetParam().text;
  std::string errors;
  EXPECT_EQ(Run("--headless --replay r.txt --trace t.jsonl", &errors), 2);
  EXPECT_EQ(errors.rfind(std::string("pakumo: ") + GetParam().message, 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
  EXPECT_EQ(Score(), "0\r\n") << "nothing runs, nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplayFile,
    ::testing::Values(BadReplay{"NoHeader", "nonsense\n", "r.txt:1: "},
                      BadReplay{"BadInputByte", "pakumo-replay 1\n5 zz\n", "r.txt:2: "},
                      BadReplay{"BlankLine", "pakumo-replay 1\n\n0 00\n", "r.txt:3: "}),
    [](const ::testing::TestParamInfo<BadReplay>& p) { return std::string(p.param.name); });

TEST_F(HeadlessRun, BadCommandLineIsStatus2) {
  std::string errors;
  EXPECT_EQ(Run("--no-such-option", &errors), 2);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
  EXPECT_EQ(Run("--headless --replay /nonexistent/r.txt", &errors), 2);
}

// What a run was asked to write but can't: status 1 (status 2 for a list of
// ticks that makes no sense) and one line that says what, never a run that
// pretends to have written it.
struct BadOutput {
  const char* name;
  const char* args;  // after --headless --replay r.txt
  int status;
  const char* message;
};

void PrintTo(const BadOutput& b, std::ostream* os) { *os << b.args; }

class BadOutputRun : public HeadlessRun, public ::testing::WithParamInterface<BadOutput> {};

TEST_P(BadOutputRun, EndsWithAStatusAndOneLine) {
  // 100 ticks: more trace than any file buffer holds.
  std::ofstream(dir_ / "r.txt") << "pakumo-replay 1\n100 00\n";
  std::string errors;
  EXPECT_EQ(Run(std::string("--headless --replay r.txt ") + GetParam().args, &errors),
            GetParam().status);
  EXPECT_EQ(errors, std::string("pakumo: ") + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOutputRun,
    ::testing::Values(
        BadOutput{"TraceOnAFullDisk", "--trace /dev/full", 1, "cannot write the trace /dev/full"},
        BadOutput{"TraceInAMissingFolder", "--trace nowhere/t.jsonl", 1,
                  "cannot write the trace nowhere/t.jsonl: No such file or directory"},
        BadOutput{"FramesUnderAFile", "--frames data/ranking.pkm/f", 1,
                  "cannot make the frames folder data/ranking.pkm/f: Not a directory"},
        BadOutput{"BackwardTickRange", "--frames f --frame-ticks 5-2", 2,
                  "bad --frame-ticks list \"5-2\""}),
    [](const ::testing::TestParamInfo<BadOutput>& p) { return std::string(p.param.name); });

// What a run started in a folder without its files prints: each file error
// of start-up and close on a line of its own, naming the file and why, and,
// when there is no data folder at all, how to start the game properly.
TEST_F(HeadlessRun, FileErrorsNameTheFileAndTheReason) {
  std::ofstream(dir_ / "r.txt") << "pakumo-replay 1\n3 00\n";
  const std::string here = fs::canonical(dir_).string();
  fs::remove(dir_ / "data" / "ranking.pkm");
  std::string errors;
  ASSERT_EQ(Run("--headless --replay r.txt", &errors), 0);
  EXPECT_EQ(errors, "pakumo: File not found (I/O error 2): " + here +
                        "/data/ranking.pkm (No such file or directory)\n");
  EXPECT_EQ(Score(), "0\r\n") << "the close still saves";

  fs::remove_all(dir_ / "data");
  ASSERT_EQ(Run("--headless --replay r.txt", &errors), 0);
  EXPECT_EQ(errors, "pakumo: there is no data folder in " + here +
                        "; start the game with the launcher \"pakumo\" (it prepares "
                        "~/.local/share/pakumo) or with ./play.sh from the source folder\n"
                        "pakumo: Path not found (I/O error 3): " +
                        here +
                        "/data/ranking.pkm (No such file or directory)\n"
                        "pakumo: Path not found (I/O error 3): " +
                        here + "/data/ranking.pkm (No such file or directory)\n");
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

}  // namespace
}  // namespace pakumo
