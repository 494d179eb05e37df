// The best score in the frontend's save directory, as the desktop keeps it
// in the player's folder: a score file of 0 the first time; the best a
// played game reaches is on disk by the time the results show, never lower
// than what the file holds; a watched game leaves the file alone; a folder
// that can't be made is one message, and the game goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/libretro/core_host.h"
#include "frontends/libretro/core_test_support.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::CoreHost;
using testing::ReadAll;

// The recorded game's tick where the results first show, and the best score
// it reaches, as the headless run's trace tells them.
struct Results {
  long first_tick = 0;
  std::string best;
};

Results ResultsOf(const std::string& replay, const fs::path& work) {
  fs::create_directories(work / "data");
  testing::WriteAll(work / "data/ranking.pkm", "0\r\n");
  const testing::RunResult run = testing::Shell(
      "cd " + testing::Quote(work.string()) + " && " + testing::Quote(PAKUMO_BINARY) +
      " --headless --replay " + testing::Quote(testing::ReplayPath(replay)) + " --trace t.jsonl");
  Results results;
  if (run.status != 0) return results;
  std::istringstream trace(ReadAll(work / "t.jsonl"));
  std::string line;
  for (long tick = 0; std::getline(trace, line); ++tick) {
    if (results.first_tick == 0 && line.find("\"Scene\":4,") != std::string::npos)
      results.first_tick = tick;
    const std::size_t at = line.find("\"HighScore\":");
    if (at != std::string::npos) results.best = line.substr(at + 12, line.find(',', at) - at - 12);
  }
  return results;
}

class CoreScoreTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.save_directory = (scratch_.path() / "saves").string(); }
  fs::path ScoreFile() const { return fs::path(host_.save_directory) / "pakumo/data/ranking.pkm"; }
  // The recorded game's input held on the RetroPad, a tick every third frame.
  void PlayOnThePad(const std::string& replay, long frames,
                    const std::function<void(long)>& after) {
    const std::vector<std::uint8_t> inputs = testing::ReplayInputs(replay);
    for (long frame = 0; frame < frames; ++frame) {
      const std::uint8_t input = inputs[static_cast<std::size_t>(frame / 3)];
      host_.pad = {};
      host_.pad[retro::JoypadUp] = (input & 0x01) != 0;
      host_.pad[retro::JoypadLeft] = (input & 0x04) != 0;
      host_.pad[retro::JoypadRight] = (input & 0x08) != 0;
      host_.pad[retro::JoypadB] = (input & 0x10) != 0;
      host_.pad[retro::JoypadA] = (input & 0x20) != 0;
      host_.Run();
      after(frame);
    }
  }
  testing::ScratchFolder scratch_{"pakumo-core-score"};
  CoreHost host_;
};

TEST_F(CoreScoreTest, TheFirstStartMakesAScoreFileOfNothing) {
  ASSERT_TRUE(host_.Load());
  host_.Run(10);
  EXPECT_EQ(ReadAll(ScoreFile()), "0\r\n");
  EXPECT_TRUE(host_.messages.empty());
}

// A handheld's frontend may be ended without warning: the best is on disk
// by the first tick of the results, not at the close.
TEST_F(CoreScoreTest, ABestReachedIsOnDiskByTheTimeTheResultsShow) {
  const Results results = ResultsOf("clear.txt", scratch_.path() / "headless");
  ASSERT_GT(results.first_tick, 0);
  ASSERT_NE(results.best, "0");
  ASSERT_TRUE(host_.Load());
  long saved_at = -1;
  PlayOnThePad("clear.txt", 3 * results.first_tick, [&](long frame) {
    if (saved_at < 0 && ReadAll(ScoreFile()) == results.best + "\r\n") saved_at = frame;
  });
  ASSERT_GE(saved_at, 0) << "not on disk when the results showed";
  EXPECT_LE(saved_at / 3 + 1, results.first_tick);
}

TEST_F(CoreScoreTest, AHigherBestOnDiskIsNeverLowered) {
  fs::create_directories(ScoreFile().parent_path());
  testing::WriteAll(ScoreFile(), "2000000000\r\n");
  ASSERT_TRUE(host_.Load());
  PlayOnThePad("clear.txt", 3 * 3700, [](long) {});
  host_.Reset();  // the game before closes, as at the end
  EXPECT_EQ(ReadAll(ScoreFile()), "2000000000\r\n");
}

// Someone else's game, watched to its end and after: the file stays as it
// was, and nothing is written beside it.
TEST_F(CoreScoreTest, AWatchedGameLeavesTheBestScoreAlone) {
  fs::create_directories(ScoreFile().parent_path());
  testing::WriteAll(ScoreFile(), "5\r\n");
  {
    CoreHost watcher;
    watcher.save_directory = host_.save_directory;
    ASSERT_TRUE(watcher.Load(testing::ReplayText("clear.txt")));
    watcher.Run(3 * static_cast<int>(testing::ReplayInputs("clear.txt").size()) + 30);
    watcher.Reset();
    watcher.Run(3 * 3700);
  }
  EXPECT_EQ(ReadAll(ScoreFile()), "5\r\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(ScoreFile().parent_path()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"ranking.pkm"});
}

// Where the frontend names no save directory, its system directory; where
// it names neither, the current directory.
TEST(CoreScoreFolder, FollowsTheDirectoriesTheFrontendNames) {
  testing::InScratchFolder scratch("pakumo-core-folder");
  {
    CoreHost host;
    host.system_directory = (scratch.path() / "system").string();
    ASSERT_TRUE(host.Load());
    host.Run();
  }
  EXPECT_EQ(ReadAll(scratch.path() / "system/pakumo/data/ranking.pkm"), "0\r\n");
  CoreHost host;
  ASSERT_TRUE(host.Load());
  host.Run();
  EXPECT_EQ(ReadAll(scratch.path() / "pakumo/data/ranking.pkm"), "0\r\n");
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].rfind("pakumo: the frontend names no save directory", 0), 0u);
}

// A save directory that is a file: the score file can't be read, which the
// player is told once; the game plays on.
TEST_F(CoreScoreTest, AFolderThatCantBeMadeIsOneMessageAndTheGameGoesOn) {
  testing::WriteAll(host_.save_directory, "not a folder");
  ASSERT_TRUE(host_.Load());
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("ranking.pkm"), std::string::npos) << host_.messages[0];
  host_.Run(300);
  EXPECT_EQ(host_.frames_shown, 300);
  EXPECT_EQ(host_.messages.size(), 1u);
}

}  // namespace
}  // namespace pakumo
