// Whole-program runs of the headless game on replay files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pakumo {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A play folder in the temporary directory with a score file of 0.
class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pakumo-headless-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "ranking.pkm", std::ios::binary) << "0\r\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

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

  fs::path dir_;
};

struct Fixture {
  const char* replay;
  const char* final_score;   // in the score file afterwards
  const char* ending_scene;  // the stage's end
};

class ReplayFixture : public HeadlessRun, public testing::WithParamInterface<Fixture> {};

TEST_P(ReplayFixture, EndsWithTheKnownScoreAndBackOnTheTitle) {
  const Fixture& f = GetParam();
  ASSERT_EQ(Run("--headless --replay " + Replay(f.replay) + " --trace t.jsonl"), 0);
  EXPECT_EQ(Score(), std::string(f.final_score) + "\r\n");
  const std::string trace = ReadAll(dir_ / "t.jsonl");
  EXPECT_NE(trace.find(f.ending_scene), std::string::npos);
  const std::string last = LastLine(trace);
  EXPECT_NE(last.find("\"Scene\":0,"), std::string::npos) << "ends on the title";
  EXPECT_NE(last.find(std::string("\"HighScore\":") + f.final_score + ","), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Replays, ReplayFixture,
    testing::Values(
        // Cleared: SceneTick 3350 in play, then results, ending (Scene 9).
        Fixture{"clear.txt", "128604989", "\"SceneTick\":3350,\"PhaseCursor\":0"},
        // Lost in the third phase: the last play frame has a SceneTick past 2400.
        Fixture{"gameover.txt", "30007141", "\"SceneTick\":2501,"}),
    [](const testing::TestParamInfo<Fixture>& p) {
      return std::string(p.param.replay).substr(0, std::string(p.param.replay).find('.'));
    });

TEST_F(HeadlessRun, ClearGoesThroughTheEnding) {
  ASSERT_EQ(Run("--headless --replay " + Replay("clear.txt") + " --trace t.jsonl"), 0);
  const std::string trace = ReadAll(dir_ / "t.jsonl");
  EXPECT_NE(trace.find("\"Scene\":9,"), std::string::npos);
  EXPECT_NE(trace.find("\"Scene\":4,"), std::string::npos);
}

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
  EXPECT_EQ(line.rfind("{\"tick\":0,\"input\":0,\"seed\":0,\"state\":{\"PlayerX\":180,\"PlayerY\":-40,", 0), 0u);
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
  for (const auto& entry : fs::directory_iterator(dir_ / "f")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"tick-000002.png", "tick-000005.png", "tick-000006.png"}));
}

struct BadReplay {
  const char* text;
  const char* message;
};

class BadReplayFile : public HeadlessRun, public testing::WithParamInterface<BadReplay> {};

TEST_P(BadReplayFile, ExitsWithStatus2AndOneLine) {
  std::ofstream(dir_ / "r.txt", std::ios::binary) << GetParam().text;
  std::string errors;
  EXPECT_EQ(Run("--headless --replay r.txt --trace t.jsonl", &errors), 2);
  EXPECT_EQ(errors.rfind(std::string("pakumo: ") + GetParam().message, 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
  EXPECT_EQ(Score(), "0\r\n") << "nothing runs, nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadReplayFile,
                         testing::Values(BadReplay{"nonsense\n", "r.txt:1: "},
                                         BadReplay{"pakumo-replay 1\n5 zz\n", "r.txt:2: "},
                                         BadReplay{"pakumo-replay 1\n\n0 00\n", "r.txt:3: "}));

TEST_F(HeadlessRun, BadCommandLineIsStatus2) {
  std::string errors;
  EXPECT_EQ(Run("--no-such-option", &errors), 2);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
  EXPECT_EQ(Run("--headless --replay /nonexistent/r.txt", &errors), 2);
}

}  // namespace
}  // namespace pakumo
