#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/replay_file.h"

namespace pakumo {
namespace {

TEST(ReplayFile, ParsesRunsCommentsBlanksAndCrLf) {
  const auto result = ParseReplayText(
      "pakumo-replay 1\r\n# a comment\n\n120 00\r\n1 1A\n  35   ff  \n", "r.txt");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.runs.size(), 3u);
  EXPECT_EQ(result.runs[0].count, 120u);
  EXPECT_EQ(result.runs[1].input, 0x1A);
  EXPECT_EQ(result.runs[2].count, 35u);
  EXPECT_EQ(result.runs[2].input, 0xFF);
}

struct BadCase {
  const char* text;
  const char* error_prefix;
};

class ReplayErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(ReplayErrorTest, NamesFileAndLine) {
  const auto result = ParseReplayText(GetParam().text, "bad.txt");
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.runs.empty());
  EXPECT_EQ(result.error.rfind(GetParam().error_prefix, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayErrorTest,
    testing::Values(BadCase{"", "bad.txt:1: "}, BadCase{"pakumo-replay 2\n1 00\n", "bad.txt:1: "},
                    BadCase{"PAKUMO-REPLAY 1\n", "bad.txt:1: "},
                    BadCase{"pakumo-replay 1\n0 00\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n1000001 00\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n-1 00\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n1 0\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n1 000\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n1 0g\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n1 00 extra\n", "bad.txt:2: "},
                    BadCase{"pakumo-replay 1\n# ok\n5\n", "bad.txt:3: "},
                    BadCase{"pakumo-replay 1\n1x 00\n", "bad.txt:2: "}));

TEST(ReplayFile, UnreadableFileIsAnError) {
  const auto result = LoadReplayFile("/nonexistent/replay.txt");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.rfind("/nonexistent/replay.txt:", 0), 0u);
}

TEST(ReplayFile, WriterMergesEqualNeighboursAndReadsBack) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pakumo-rec-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  {
    ReplayWriter writer;
    ASSERT_TRUE(writer.Open(path));
    for (int i = 0; i < 120; ++i) writer.Add(0);
    writer.Add(0x10);
    for (int i = 0; i < 35; ++i) writer.Add(0x05);
  }
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "pakumo-replay 1\n120 00\n1 10\n35 05\n");
  const auto parsed = LoadReplayFile(path);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.runs.size(), 3u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pakumo
