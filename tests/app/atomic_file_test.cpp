// Replacing a file whole: what a save leaves in the file's folder besides
// the file. The temporary files of saves killed before their rename are
// cleared away once old; nothing else in the folder is ever removed.
#include "app/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::WriteAll;

class ReplaceFileTest : public ::testing::Test {
 protected:
  // The names in the folder beside the replaced file, sorted.
  std::vector<std::string> Beside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "ranking.pkm") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file beside the replaced one, last written `minutes` ago.
  void Put(const std::string& name, int minutes) {
    WriteAll(dir_ / name, "the player's own\r\n");
    fs::last_write_time(dir_ / name,
                        fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
  }

  testing::ScratchFolder scratch_{"pakumo-replace"};
  const fs::path dir_ = scratch_.path();
  const std::string path_ = (dir_ / "ranking.pkm").string();
};

// The files a player may keep beside the score file, named as a player
// would, however old, stay; so does a temporary file of a save still under
// way (under a minute old). Only the game's own old ones go.
TEST_F(ReplaceFileTest, ClearsOnlyItsOwnOldTemporaryFiles) {
  for (const char* name : {"ranking.pkm.backup", "ranking.pkm.bak123", "ranking.pkm.XyZ123",
                           "ranking.pkm.bad", ".ranking.pkm.Ab12Cd", "ranking.pkm.pakumo-tmp-"})
    Put(name, 5);
  Put("ranking.pkm.pakumo-tmp-Ab12Cd", 5);  // a save killed five minutes ago
  Put("ranking.pkm.pakumo-tmp-Young1", 0);  // a save under way
  ASSERT_EQ(ReplaceFile(path_, "5\r\n", 0644).error, 0);
  EXPECT_EQ(ReadAll(path_), "5\r\n");
  EXPECT_EQ(Beside(),
            (std::vector<std::string>{".ranking.pkm.Ab12Cd", "ranking.pkm.XyZ123",
                                      "ranking.pkm.backup", "ranking.pkm.bad", "ranking.pkm.bak123",
                                      "ranking.pkm.pakumo-tmp-", "ranking.pkm.pakumo-tmp-Young1"}));
}

// A file under the game's own name is still not the game's when another
// user owns it or it has another name too (a hard link the player made).
TEST_F(ReplaceFileTest, LeavesATemporaryNameThatIsNotTheGamesOwnFile) {
  Put("ranking.pkm.pakumo-tmp-Linked", 5);
  fs::create_hard_link(dir_ / "ranking.pkm.pakumo-tmp-Linked", dir_ / "kept elsewhere");
  std::vector<std::string> expected{"kept elsewhere", "ranking.pkm.pakumo-tmp-Linked"};
  if (testing::RunningAsRoot()) {
    Put("ranking.pkm.pakumo-tmp-Nobody", 5);
    ASSERT_TRUE(testing::HandToCheckingUser(dir_ / "ranking.pkm.pakumo-tmp-Nobody"));
    expected.push_back("ranking.pkm.pakumo-tmp-Nobody");
  }
  ASSERT_EQ(ReplaceFile(path_, "5\r\n", 0644).error, 0);
  EXPECT_EQ(Beside(), expected);
}

}  // namespace
}  // namespace pakumo
