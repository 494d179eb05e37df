// What stands at a file's name may be anything: a folder, a pipe nobody
// writes to, a link to /dev/zero, a sparse file of gigabytes, a link that
// leads nowhere, a file the player may not read. Every reader of the game
// answers each with its own error naming the true reason, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "app/score_file.h"
#include "app/settings.h"
#include "engine/replay_file.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

enum class Kind { Folder, Fifo, DevZeroLink, HugeSparse, DanglingLink, Unreadable };

// Makes the hostile thing at `path`.
void Make(Kind kind, const fs::path& path) {
  switch (kind) {
    case Kind::Folder: fs::create_directory(path); break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Kind::DevZeroLink: fs::create_symlink("/dev/zero", path); break;
    case Kind::HugeSparse:
      std::ofstream(path) << "0\r\n";
      fs::resize_file(path, std::uintmax_t{2} << 30);  // 2 GiB, nothing on disk
      break;
    case Kind::DanglingLink: fs::create_symlink("nowhere/ranking.pkm", path); break;
    case Kind::Unreadable:
      std::ofstream(path) << "123\r\nscale = 2\npakumo-replay 1\n";
      fs::permissions(path, fs::perms::owner_write);
      ASSERT_TRUE(testing::HandToCheckingUser(path));
      break;
  }
}

struct ReaderCase {
  const char* name;
  Kind kind;
  // What the reader says, as one line.
  std::function<std::string(const std::string& path)> read;
  std::string says;  // found in that line
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

std::string ScoreSays(const std::string& path) {
  const ScoreRead read = ReadScoreFile(path);
  return std::to_string(read.error) + " " + read.reason;
}

std::string SettingsSays(const std::string& path) {
  const SettingsRead read = ReadSettingsFile(path);
  return read.warnings.size() == 1 ? read.warnings[0]
                                   : std::to_string(read.warnings.size()) + " warnings";
}

std::string ReplaySays(const std::string& path) { return LoadReplayFile(path).error; }

class HostileFile : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(HostileFile, IsRefusedAtOnceWithTheTrueReason) {
  const ReaderCase& c = GetParam();
  testing::ScratchFolder scratch("pakumo-hostile");
  const fs::path path = scratch.path() / "file";
  Make(c.kind, path);
  if (c.kind == Kind::Unreadable) {
    ASSERT_TRUE(testing::HandToCheckingUser(scratch.path()));
    const testing::CheckRun run = testing::AsCheckingUser([&] { return c.read(path); });
    ASSERT_TRUE(run.ran) << run.report;
    EXPECT_NE(run.report.find(c.says), std::string::npos) << run.report;
    return;
  }
  const std::string said = c.read(path);
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
}

const ReaderCase ReaderCases[] = {
    // The score file: AccessDenied (5) or FileNotFound (2) and the reason.
    {"score_folder", Kind::Folder, ScoreSays, "5 Is a directory"},
    {"score_fifo", Kind::Fifo, ScoreSays, "5 not a regular file"},
    {"score_dev_zero", Kind::DevZeroLink, ScoreSays, "5 not a regular file"},
    {"score_huge", Kind::HugeSparse, ScoreSays, "5 larger than 4 KiB"},
    {"score_dangling", Kind::DanglingLink, ScoreSays, "2 No such file or directory"},
    {"score_unreadable", Kind::Unreadable, ScoreSays, "5 Permission denied"},
    // The settings: one warning, every setting at its default.
    {"settings_folder", Kind::Folder, SettingsSays, "(Is a directory); every setting"},
    {"settings_fifo", Kind::Fifo, SettingsSays, "(not a regular file); every setting"},
    {"settings_dev_zero", Kind::DevZeroLink, SettingsSays, "(not a regular file); every setting"},
    {"settings_huge", Kind::HugeSparse, SettingsSays, "over 64 KiB; every setting"},
    {"settings_dangling", Kind::DanglingLink, SettingsSays, "0 warnings"},  // nothing saved yet
    {"settings_unreadable", Kind::Unreadable, SettingsSays, "(Permission denied); every setting"},
    // A replay: "the replay FILE can't be read (WHY)".
    {"replay_folder", Kind::Folder, ReplaySays, " can't be read (Is a directory)"},
    {"replay_fifo", Kind::Fifo, ReplaySays, " can't be read (not a regular file)"},
    {"replay_dev_zero", Kind::DevZeroLink, ReplaySays, " can't be read (not a regular file)"},
    {"replay_huge", Kind::HugeSparse, ReplaySays, " can't be read (larger than 16 MiB)"},
    {"replay_dangling", Kind::DanglingLink, ReplaySays,
     " can't be read (No such file or directory)"},
    {"replay_unreadable", Kind::Unreadable, ReplaySays, " can't be read (Permission denied)"},
};

INSTANTIATE_TEST_SUITE_P(Readers, HostileFile, ::testing::ValuesIn(ReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& p) {
                           return std::string(p.param.name);
                         });

// The whole game, with the hostile thing as its score file or as the replay
// it is asked to play: it ends by itself, with one line of its own.
struct ProgramCase {
  const char* name;
  Kind kind;
  bool as_replay;  // else as data/ranking.pkm
  int status;
  std::string says;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class HostileFileToTheGame : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(HostileFileToTheGame, EndsByItselfWithItsOwnLine) {
  const ProgramCase& c = GetParam();
  testing::ScratchFolder scratch("pakumo-hostile-game");
  const fs::path dir = scratch.path();
  fs::create_directory(dir / "data");
  std::ofstream(dir / "idle.txt") << "pakumo-replay 1\n20 00\n";
  if (c.as_replay) {
    std::ofstream(dir / "data" / "ranking.pkm") << "0\r\n";
    Make(c.kind, dir / "hostile");
  } else {
    Make(c.kind, dir / "data" / "ranking.pkm");
  }
  const std::string replay = c.as_replay ? "hostile" : "idle.txt";
  const testing::RunResult run =
      testing::Shell("cd " + testing::Quote(dir.string()) +
                     " && timeout 10 " PAKUMO_BINARY " --headless --replay " + replay);
  EXPECT_EQ(run.status, c.status) << run.out;
  EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
}

const ProgramCase ProgramCases[] = {
    {"score_fifo", Kind::Fifo, false, 0, "File access denied (I/O error 5): " /* path */},
    {"score_dev_zero", Kind::DevZeroLink, false, 0, "(not a regular file)"},
    {"score_huge", Kind::HugeSparse, false, 0, "(larger than 4 KiB)"},
    {"replay_dev_zero", Kind::DevZeroLink, true, 2,
     "the replay hostile can't be read (not a regular file)"},
    {"replay_huge", Kind::HugeSparse, true, 2,
     "the replay hostile can't be read (larger than 16 MiB)"},
    {"replay_folder", Kind::Folder, true, 2, "the replay hostile can't be read (Is a directory)"},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileFileToTheGame, ::testing::ValuesIn(ProgramCases),
                         [](const ::testing::TestParamInfo<ProgramCase>& p) {
                           return std::string(p.param.name);
                         });

// The folder the game was started in can't be named any more (removed, or
// its path longer than the system names paths): the file names the player
// typed there can't be found from it, and the game says so. Before, they
// were taken in the game's folder instead: the replay read from there, the
// trace written there.
struct StartFolderCase {
  const char* name;
  const char* enter;  // shell commands that go into such a folder
  std::string says;   // the game's one line
};

void PrintTo(const StartFolderCase& c, std::ostream* os) { *os << c.name; }

class AStartFolderThatCantBeNamed : public ::testing::TestWithParam<StartFolderCase> {};

TEST_P(AStartFolderThatCantBeNamed, IsToldNotTakenForTheGamesFolder) {
  const StartFolderCase& c = GetParam();
  testing::ScratchFolder scratch("pakumo-start-folder");
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "game" / "data");
  std::ofstream(dir / "game" / "data" / "ranking.pkm") << "0\r\n";
  std::ofstream(dir / "game" / "r.txt") << "pakumo-replay 1\n20 00\n";
  // In bash, whose cd goes on past the longest path the system names; the
  // long chain is removed by rm, which goes down it folder by folder.
  const std::string game = std::string(PAKUMO_BINARY) + " --headless --data-dir " +
                           testing::Quote((dir / "game").string()) +
                           " --replay r.txt --trace t.txt";
  const testing::RunResult run = testing::Shell(
      "bash -c " + testing::Quote("cd " + testing::Quote(dir.string()) + " && " + c.enter +
                                  " && timeout 10 " + game + "; status=$?; cd " +
                                  testing::Quote(dir.string()) + " && rm -rf x*; exit $status"));
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out, c.says);
  EXPECT_FALSE(fs::exists(dir / "game" / "t.txt")) << "the trace went into the game's folder";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AStartFolderThatCantBeNamed,
    ::testing::Values(
        StartFolderCase{"Removed", "mkdir gone && cd gone && rmdir ../gone",
                        "pakumo: the folder the game was started in is gone; name r.txt by its "
                        "full path\n"},
        // 25 folders of 200 characters: 5,025 characters, past the 4,096 of PATH_MAX.
        StartFolderCase{"PathTooLong",
                        "d=$(printf 'x%.0s' $(seq 200)) && for i in $(seq 25); do mkdir $d && cd "
                        "$d || exit; done",
                        "pakumo: the path of the folder the game was started in is too long; name "
                        "r.txt by its full path\n"}),
    [](const ::testing::TestParamInfo<StartFolderCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pakumo
