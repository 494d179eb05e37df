// Saving the best score under attack: the program killed while it saves, a
// read-only file for a user who may not override it, and a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "app/score_file.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Names in a folder, sorted.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A fresh play folder holding data/ for every test.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(data_); }

  testing::ScratchFolder scratch_{"pakumo-save"};
  const fs::path dir_ = scratch_.path();
  const fs::path data_ = dir_ / "data";
  const std::string path_ = (data_ / "ranking.pkm").string();
};

// The saver runs in a child that saves ever higher scores as fast as it can
// (a save never lowers the score, so each is one more than the last: the
// line grows from one digit to several); the parent kills it at random
// moments. After every kill the file must hold the last score saved whole,
// or the one being saved, whole.
TEST_F(SaveTest, KilledWhileSavingLeavesAWholeOldOrNewLine) {
  constexpr int Kills = 300;
  ASSERT_EQ(WriteScoreFile(path_, 0).error, 0);

  struct Shared {
    std::atomic<long> saves{0};  // the score of the last save that returned
    std::atomic<int> saving{0};  // 1 while the child is inside WriteScoreFile
  };
  void* memory =
      ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  Shared* shared = new (memory) Shared;

  std::mt19937 random(8);
  std::uniform_int_distribution<int> delay_us(0, 12000);
  int inside_a_save = 0;
  int seen[2] = {0, 0};  // kills that left the old score, the new one
  for (int kill = 0; kill < Kills; ++kill) {
    shared->saving = 0;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
      for (;;) {
        const long next = shared->saves.load() + 1;
        shared->saving = 1;
        if (WriteScoreFile(path_, static_cast<std::int32_t>(next)).error != 0) ::_exit(3);
        shared->saving = 0;
        shared->saves.store(next);
      }
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
    if (shared->saving == 1) ++inside_a_save;

    const long saved = shared->saves.load();
    const std::string contents = ReadAll(path_);
    const std::string old_line = std::to_string(saved) + "\r\n";
    const std::string new_line = std::to_string(saved + 1) + "\r\n";
    ASSERT_TRUE(contents == old_line || contents == new_line)
        << "after kill " << kill << " the file holds \"" << contents << "\", not " << saved
        << " or " << saved + 1;
    // The next child goes on from what the file holds.
    shared->saves.store(contents == old_line ? saved : saved + 1);
    ++seen[contents == old_line ? 0 : 1];
  }

  // A kill between making the temporary file and renaming it leaves that
  // file behind; once it is old, the next save clears it away.
  int stray = 0;
  for (const std::string& name : Names(data_)) {
    if (name == "ranking.pkm") continue;
    ASSERT_EQ(name.rfind("ranking.pkm.", 0), 0u) << name;
    fs::last_write_time(data_ / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    ++stray;
  }
  ASSERT_EQ(WriteScoreFile(path_, 5).error, 0);
  EXPECT_EQ(Names(data_), std::set<std::string>{"ranking.pkm"});

  std::cout << "[ reliability ] " << Kills << " kills survived, " << inside_a_save
            << " of them inside a save; " << shared->saves.load() << " saves completed; " << stray
            << " stray temporary files cleared by the next save\n";
  RecordProperty("kills_survived", Kills);
  RecordProperty("kills_inside_a_save", inside_a_save);
  EXPECT_GT(inside_a_save, Kills / 2) << "most kills should land inside a save";
  EXPECT_GT(seen[0], 0);
  std::cout << "[ reliability ] " << seen[1] << " kills landed after the rename, before the save "
            << "returned; the last score saved was " << shared->saves.load() << "\n";
  shared->~Shared();
  ::munmap(memory, sizeof(Shared));
}

// ---- two games at once ----------------------------------------------------

// Two games in one folder, both started when the file held 0: one plays the
// game-over replay (best 30007141), the other stands idle. Whichever quits
// last, the higher best score stays. Before, the last to quit wrote its own.
struct TwoGamesCase {
  const char* name;
  int scoring_tail;  // idle ticks after the scoring game's replay
  int idle_ticks;    // the idle game's
};

void PrintTo(const TwoGamesCase& c, std::ostream* os) { *os << c.name; }

class TwoGames : public SaveTest, public ::testing::WithParamInterface<TwoGamesCase> {};

TEST_P(TwoGames, NeverLowerTheBestScore) {
  const TwoGamesCase& c = GetParam();
  WriteBytes(path_, "0\r\n");
  const std::string replay =
      ReadAll(fs::path(PAKUMO_SOURCE_DIR) / "tests" / "replays" / "gameover.txt");
  WriteBytes(dir_ / "scoring.txt", replay + std::to_string(c.scoring_tail) + " 00\n");
  WriteBytes(dir_ / "idle.txt", "pakumo-replay 1\n" + std::to_string(c.idle_ticks) + " 00\n");
  const std::string game = std::string(PAKUMO_BINARY) + " --headless --replay ";
  const testing::RunResult r =
      testing::Shell("cd " + testing::Quote(dir_.string()) + " && { " + game + "idle.txt & " +
                     game + "scoring.txt & wait; }");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(path_), "30007141\r\n") << r.out;
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoGames,
                         // About 30,000 idle ticks a second headless: the long one quits seconds
                         // after the other.
                         ::testing::Values(TwoGamesCase{"idle_game_quits_last", 1, 60000},
                                           TwoGamesCase{"scoring_game_quits_last", 60000, 1}),
                         [](const ::testing::TestParamInfo<TwoGamesCase>& p) {
                           return std::string(p.param.name);
                         });

// A save held up past the lock's wait (a slow disk, a stopped process): the
// idle game takes the lock, and its save stalls for 4 s (a preloaded
// stand-in for fchmod sleeps) before its rename; the scoring game quits
// meanwhile, gives up waiting after 2 s and saves unlocked. Before, the
// stalled save then landed the lower score last; it now reads the file again
// just before it replaces it, finds the higher score there, and keeps it.
TEST_F(SaveTest, ASaveHeldUpPastTheLockNeverLandsALowerScoreLast) {
  WriteBytes(path_, "0\r\n");
  WriteBytes(
      dir_ / "stall.c",
      "#define _GNU_SOURCE\n"
      "#include <dlfcn.h>\n"
      "#include <unistd.h>\n"
      "int fchmod(int fd, unsigned mode) {\n"
      "  static int stalled;\n"
      "  if (!stalled) { stalled = 1; sleep(4); }\n"
      "  int (*real)(int, unsigned) = (int (*)(int, unsigned))dlsym(RTLD_NEXT, \"fchmod\");\n"
      "  return real(fd, mode);\n"
      "}\n");
  const std::string replay =
      ReadAll(fs::path(PAKUMO_SOURCE_DIR) / "tests" / "replays" / "gameover.txt");
  WriteBytes(dir_ / "scoring.txt", replay);
  WriteBytes(dir_ / "idle.txt", "pakumo-replay 1\n1 00\n");
  const std::string game = std::string(PAKUMO_BINARY) + " --headless --replay ";
  const testing::RunResult r =
      testing::Shell("cd " + testing::Quote(dir_.string()) +
                     " && cc -shared -fPIC -o stall.so stall.c -ldl && { "
                     "LD_PRELOAD=$PWD/stall.so "
                     "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " +
                     game + "idle.txt & sleep 0.5; " + game + "scoring.txt; wait; }");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(path_), "30007141\r\n") << r.out;
  EXPECT_EQ(Names(data_), std::set<std::string>{"ranking.pkm"}) << "nothing is left behind";
}

// ---- a user who may not override file modes --------------------------------

struct UserCase {
  const char* name;
  bool folder_is_users;  // else root's, 0755
  bool file_exists;
  bool file_is_users;  // else root's
  unsigned file_mode;
  int error;           // expected from WriteScoreFile
  const char* reason;  // and the reason it gives
  bool replaced;       // the file holds the new value afterwards
};

void PrintTo(const UserCase& c, std::ostream* os) {
  *os << c.name << ": folder " << (c.folder_is_users ? "the user's" : "root's, 0755") << ", ";
  if (c.file_exists) {
    *os << "file " << (c.file_is_users ? "the user's" : "root's") << ", mode 0" << std::oct
        << c.file_mode << std::dec;
  } else {
    *os << "no file";
  }
  *os << "; error " << c.error << " (" << c.reason << ")" << (c.replaced ? ", replaced" : ", kept");
}

class UnprivilegedSave : public SaveTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(UnprivilegedSave, RefusesOrSavesAsTheFileAllows) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to set up files for another user";
  const UserCase& c = GetParam();
  ASSERT_EQ(::chmod(data_.c_str(), 0755), 0);
  if (c.folder_is_users) {
    ASSERT_TRUE(testing::HandToCheckingUser(data_));
  }
  if (c.file_exists) {
    WriteBytes(path_, "100\r\n");
    ASSERT_EQ(::chmod(path_.c_str(), c.file_mode), 0);
    if (c.file_is_users) {
      ASSERT_TRUE(testing::HandToCheckingUser(path_));
    }
  }
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);

  const testing::CheckRun run = testing::AsCheckingUser([&] {
    const FileResult result = WriteScoreFile(path_, 999);
    return std::to_string(result.error) + " " + result.reason;
  });
  if (!run.ran) GTEST_SKIP() << run.report;
  EXPECT_EQ(run.report, std::to_string(c.error) + " " + c.reason);

  if (c.file_exists) {
    EXPECT_EQ(ReadAll(path_), c.replaced ? "999\r\n" : "100\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.file_mode) << "the file keeps its mode";
    EXPECT_EQ(st.st_uid, c.file_is_users ? testing::NobodyUser : 0u) << "the file keeps its owner";
  } else {
    EXPECT_FALSE(fs::exists(path_));
  }
  std::set<std::string> expected;
  if (c.file_exists) expected.insert("ranking.pkm");
  EXPECT_EQ(Names(data_), expected) << "nothing is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnprivilegedSave,
    ::testing::Values(
        // The folder would let the user rename a new file over it; the file's
        // own mode still says no.
        UserCase{"read_only_file_in_own_folder", true, true, true, 0444, file_error::AccessDenied,
                 "the file is read-only", false},
        UserCase{"someone_elses_file_in_own_folder", true, true, false, 0644,
                 file_error::AccessDenied, "Permission denied", false},
        UserCase{"read_only_file_in_locked_folder", false, true, true, 0444,
                 file_error::AccessDenied, "the file is read-only", false},
        UserCase{"no_file_in_locked_folder", false, false, false, 0, file_error::AccessDenied,
                 "Permission denied", false},
        // No new file may go into the folder, but the file is the user's to
        // write: it is rewritten in place rather than the score lost.
        UserCase{"writable_file_in_locked_folder", false, true, true, 0644, 0, "", true},
        UserCase{"own_file_in_own_folder", true, true, true, 0600, 0, "", true}),
    [](const ::testing::TestParamInfo<UserCase>& p) { return std::string(p.param.name); });

// ---- a full disk ------------------------------------------------------------

struct FullCase {
  const char* name;
  const char* options;  // tmpfs mount options
  bool fill_inodes;     // else fill the blocks
};

void PrintTo(const FullCase& c, std::ostream* os) {
  *os << c.name << ": tmpfs " << c.options << ", filled by "
      << (c.fill_inodes ? "inodes" : "blocks");
}

class FullDisk : public SaveTest, public ::testing::WithParamInterface<FullCase> {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    SaveTest::TearDown();
  }
  fs::path mount_;
  bool mounted_ = false;
};

TEST_P(FullDisk, ReportsDiskFullAndKeepsTheOldFile) {
  const FullCase& c = GetParam();
  mount_ = dir_ / "disk";
  fs::create_directories(mount_);
  if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, c.options) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights): "
                 << std::strerror(errno);
  mounted_ = true;
  const fs::path data = mount_ / "data";
  fs::create_directories(data);
  const std::string path = (data / "ranking.pkm").string();
  ASSERT_EQ(WriteScoreFile(path, 4242).error, 0);

  // Fill the disk to the last byte or the last inode.
  int fillers = 0;
  if (c.fill_inodes) {
    for (;; ++fillers) {
      const fs::path filler = mount_ / std::string("f").append(std::to_string(fillers));
      std::FILE* f = std::fopen(filler.c_str(), "wb");
      if (f == nullptr) break;
      std::fclose(f);
      ASSERT_LT(fillers, 100000);
    }
  } else {
    std::FILE* f = std::fopen((mount_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) ++fillers;
    std::fclose(f);
    // Whatever the buffer held back, write the last bytes one at a time.
    std::FILE* g = std::fopen((mount_ / "filler").c_str(), "ab");
    ASSERT_NE(g, nullptr);
    ::setvbuf(g, nullptr, _IONBF, 0);
    while (std::fputc('x', g) != EOF) {
    }
    std::fclose(g);
  }

  const FileResult full = WriteScoreFile(path, 1234567);
  EXPECT_EQ(full.error, file_error::DiskFull) << fillers << " fillers";
  EXPECT_EQ(full.reason, "No space left on device");
  EXPECT_EQ(ReadAll(path), "4242\r\n");
  EXPECT_EQ(Names(data), std::set<std::string>{"ranking.pkm"})
      << "no temporary file is left behind";
  const ScoreRead read = ReadScoreFile(path);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.value, 4242);

  // Room again: the next save goes through.
  for (const std::string& name : Names(mount_))
    if (name != "data") fs::remove(mount_ / name);
  EXPECT_EQ(WriteScoreFile(path, 1234567).error, 0);
  EXPECT_EQ(ReadAll(path), "1234567\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisk,
    ::testing::Values(FullCase{"no_blocks_left", "size=16k,mode=0755", false},
                      FullCase{"no_inodes_left", "size=1m,nr_inodes=8,mode=0755", true}),
    [](const ::testing::TestParamInfo<FullCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pakumo
