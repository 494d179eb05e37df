// The installed tree and the launcher's first run, in a temporary home.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "app/session.h"
#include "program/xvfb.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::ReadAll;
using testing::RunResult;
using testing::Shell;
using testing::WriteAll;

const fs::path BuildDir = fs::path(PAKUMO_BINARY).parent_path();
const fs::path Tunes = fs::path(PAKUMO_SOURCE_DIR) / "assets" / "music";

// A scratch folder with a space in its name, as home folders sometimes have.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(root_ / "home dir"); }

  // The configured launcher beside a stand-in game that prints where it runs
  // and each argument it got on a line of its own.
  fs::path FakeInstall() {
    const fs::path prefix = root_ / "pre fix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "libexec" / "pakumo");
    fs::create_directories(prefix / "share" / "pakumo");
    fs::copy_file(BuildDir / "packaging" / "pakumo", prefix / "bin" / "pakumo");
    const fs::path game = prefix / "libexec" / "pakumo" / "pakumo";
    WriteAll(game, "#!/bin/sh\npwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
    for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
      fs::copy_file(Tunes / tune, prefix / "share" / "pakumo" / tune);
    return prefix / "bin" / "pakumo";
  }

  std::string Home() const { return (root_ / "home dir").string(); }

  // What the stand-in game prints when started in `folder` as its game's
  // folder, from the test's own current directory, with no other argument.
  static std::string Started(const fs::path& folder) {
    return fs::current_path().string() + "\n[--data-dir]\n[" + folder.string() + "]\n";
  }

  testing::ScratchFolder scratch_{"pakumo launcher"};
  const fs::path root_ = scratch_.path();
};

TEST_F(Launcher, FirstRunMakesThePlayersFolderAndLaterRunsKeepIt) {
  const fs::path launcher = FakeInstall();
  const std::string env = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " ";
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";

  const fs::path desktop = root_ / "desk top";
  fs::create_directories(desktop);
  RunResult r = Shell("cd " + Quote(desktop.string()) + " && " + env + Quote(launcher.string()) +
                      " --window 'two words' '*' '$HOME'");
  ASSERT_EQ(r.status, 0) << r.out;
  // The game stays where the player ran the launcher, so the names typed
  // mean what they say; it is told its own folder, then gets every argument
  // untouched.
  EXPECT_EQ(r.out, desktop.string() + "\n[--data-dir]\n[" + folder.string() +
                       "]\n[--window]\n[two words]\n[*]\n[$HOME]\n");
  EXPECT_EQ(ReadAll(folder / "data" / "ranking.pkm"), "0\r\n");
  for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
    EXPECT_EQ(ReadAll(folder / tune), ReadAll(Tunes / tune)) << tune;

  // A best score and a tune of the player's own survive the next run.
  WriteAll(folder / "data" / "ranking.pkm", "4321\r\n");
  fs::remove(folder / "pakumo_game.mid");
  WriteAll(folder / "pakumo_game.mid", "mine");
  r = Shell(env + Quote(launcher.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(folder / "data" / "ranking.pkm"), "4321\r\n");
  EXPECT_EQ(ReadAll(folder / "pakumo_game.mid"), "mine");

  // A tune the player deleted comes back; nothing else is touched.
  fs::remove(folder / "pakumo_title.mid");
  r = Shell(env + Quote(launcher.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(folder / "pakumo_title.mid"), ReadAll(Tunes / "pakumo_title.mid"));
}

// What is at a tune's place in the player's folder before a run, and whether
// the launcher links it to the installed tune (or leaves it as it is).
struct TunePlaceCase {
  const char* name;
  const char* before;  // shell commands run in the player's folder, with $OTHER an old install
  bool linked;         // afterwards a link to the installed tune; else untouched
};

void PrintTo(const TunePlaceCase& c, std::ostream* os) {
  *os << c.before << (c.linked ? " -> linked" : " -> untouched");
}

class LauncherTunes : public Launcher, public ::testing::WithParamInterface<TunePlaceCase> {};

TEST_P(LauncherTunes, LinksTheInstalledTuneUnlessThePlayerPutOneThere) {
  const fs::path launcher = FakeInstall();
  const fs::path installed =
      fs::canonical(launcher.parent_path().parent_path() / "share" / "pakumo" / "pakumo_game.mid");
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";
  const fs::path other = root_ / "old install" / "share" / "pakumo";
  fs::create_directories(folder);
  fs::create_directories(other);
  fs::copy_file(Tunes / "pakumo_game.mid", other / "pakumo_game.mid");
  const std::string env = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " ";
  RunResult r = Shell("cd " + Quote(folder.string()) + " && OTHER=" + Quote(other.string()) +
                      " && " + GetParam().before);
  ASSERT_EQ(r.status, 0) << r.out;
  const fs::path tune = folder / "pakumo_game.mid";
  const auto status_before = fs::symlink_status(tune).type();
  const std::string link_before = fs::is_symlink(tune) ? fs::read_symlink(tune).string() : "";
  const std::string text_before = fs::is_regular_file(tune) ? ReadAll(tune) : "";

  r = Shell(env + Quote(launcher.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Started(folder)) << "the game's folder, and no complaint";
  if (GetParam().linked) {
    ASSERT_TRUE(fs::is_symlink(tune));
    EXPECT_EQ(fs::read_symlink(tune), installed);
  } else {
    EXPECT_EQ(fs::symlink_status(tune).type(), status_before);
    if (fs::is_symlink(tune)) {
      EXPECT_EQ(fs::read_symlink(tune).string(), link_before);
    } else if (fs::is_regular_file(tune)) {
      EXPECT_EQ(ReadAll(tune), text_before);
    }
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().rfind(".pakumo_game.mid.", 0), std::string::npos)
        << "left aside: " << entry.path();
  EXPECT_TRUE(fs::is_symlink(folder / "pakumo_title.mid")) << "the other tune is linked as ever";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LauncherTunes,
    ::testing::Values(
        TunePlaceCase{"nothing", "true", true},
        TunePlaceCase{"copy_of_the_games_tune", "cp \"$OTHER/pakumo_game.mid\" .", true},
        // Only a link to exactly the installed tune is the launcher's: one to
        // a file of the same name elsewhere may be the player's.
        TunePlaceCase{"link_to_a_file_named_like_ours", "ln -s \"$OTHER/pakumo_game.mid\" .",
                      false},
        TunePlaceCase{"link_to_a_removed_install",
                      "ln -s \"$OTHER/pakumo_game.mid\" . && rm \"$OTHER/pakumo_game.mid\"", true},
        TunePlaceCase{"players_own_file", "printf 'MThd mine' > pakumo_game.mid", false},
        TunePlaceCase{"players_own_link",
                      "printf 'MThd' > ../my.mid && ln -s ../my.mid pakumo_game.mid", false},
        TunePlaceCase{"a_folder", "mkdir pakumo_game.mid", false}),
    [](const ::testing::TestParamInfo<TunePlaceCase>& p) { return std::string(p.param.name); });

// Launchers started together (a double click, say) each make their files
// aside under names of their own: neither says anything false, and the
// folder comes out whole every time.
TEST_F(Launcher, PairsStartedTogetherSayNothingFalse) {
  const fs::path launcher = FakeInstall();
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";
  constexpr int Pairs = 20;
  for (int pair = 0; pair < Pairs; ++pair) {
    fs::remove_all(root_ / "home dir" / ".local");
    const std::string one = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " " +
                            Quote(launcher.string()) + " >" + Quote((root_ / "out").string());
    const RunResult r = Shell(one + "1 2>&1 & " + one + "2 2>&1 & wait");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* out : {"out1", "out2"})
      EXPECT_EQ(ReadAll(root_ / out), Started(folder)) << "pair " << pair;
    EXPECT_EQ(ReadAll(folder / "data" / "ranking.pkm"), "0\r\n") << "pair " << pair;
    for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
      EXPECT_TRUE(fs::is_symlink(folder / tune)) << "pair " << pair;
    std::size_t names = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names += entry.path() != "";
    EXPECT_EQ(names, 4u) << "pair " << pair << ": data, its score file and the two tunes";
  }
}

TEST_F(Launcher, AnUpdatedTuneReachesThePlayer) {
  const fs::path launcher = FakeInstall();
  const std::string env = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " ";
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";
  ASSERT_EQ(Shell(env + Quote(launcher.string())).status, 0);
  // A new version of the game installs a new tune over the old one.
  WriteAll(launcher.parent_path().parent_path() / "share" / "pakumo" / "pakumo_game.mid",
           "MThd a newer tune");
  ASSERT_EQ(Shell(env + Quote(launcher.string())).status, 0);
  EXPECT_EQ(ReadAll(folder / "pakumo_game.mid"), "MThd a newer tune");
}

// The launcher knows a copy of the game's own tune by its checksum; the list
// must hold the tunes of this version, so that the next version can tell an
// old copy from a tune of the player's own.
TEST(LauncherKnownTunes, HoldTheChecksumsOfTheCurrentTunes) {
  const std::string script = ReadAll(fs::path(PAKUMO_SOURCE_DIR) / "packaging" / "pakumo.sh.in");
  for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"}) {
    const RunResult r = Shell("sha256sum < " + Quote((Tunes / tune).string()));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string sum = r.out.substr(0, 64);
    EXPECT_NE(script.find("\n" + sum + "\n"), std::string::npos)
        << tune << "'s checksum " << sum << " is missing from packaging/pakumo.sh.in";
  }
}

struct DataHomeCase {
  const char* name;
  const char* xdg;       // XDG_DATA_HOME, relative to the scratch folder; nullptr: unset
  const char* expected;  // the game's folder, relative to the scratch folder
};

void PrintTo(const DataHomeCase& c, std::ostream* os) {
  *os << "XDG_DATA_HOME ";
  if (c.xdg == nullptr) {
    *os << "unset";
  } else {
    *os << '"' << c.xdg << '"';
  }
  *os << " -> " << c.expected;
}

class LauncherDataHome : public Launcher, public ::testing::WithParamInterface<DataHomeCase> {};

TEST_P(LauncherDataHome, PicksTheFolder) {
  const fs::path launcher = FakeInstall();
  std::string env = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " ";
  if (GetParam().xdg != nullptr) {
    const std::string xdg = GetParam().xdg;
    // An empty or relative XDG_DATA_HOME is no place: the default is used.
    const std::string value = xdg.empty() || xdg[0] != '/' ? xdg : (root_.string() + xdg);
    env += "XDG_DATA_HOME=" + Quote(value) + " ";
  }
  const RunResult r = Shell(env + Quote(launcher.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const fs::path folder = root_ / GetParam().expected;
  EXPECT_EQ(r.out, Started(folder));
  EXPECT_TRUE(fs::is_regular_file(folder / "data" / "ranking.pkm"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LauncherDataHome,
    ::testing::Values(DataHomeCase{"unset", nullptr, "home dir/.local/share/pakumo"},
                      DataHomeCase{"empty", "", "home dir/.local/share/pakumo"},
                      DataHomeCase{"relative", "rel/data", "home dir/.local/share/pakumo"},
                      DataHomeCase{"absolute", "/my data", "my data/pakumo"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& p) { return std::string(p.param.name); });

TEST_F(Launcher, AFolderThatCantBeMadeIsOneLineAndNoGame) {
  const fs::path launcher = FakeInstall();
  WriteAll(root_ / "blocker", "a file where the folder should go");
  const RunResult r = Shell("XDG_DATA_HOME=" + Quote((root_ / "blocker").string()) + " " +
                            Quote(launcher.string()));
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "pakumo: can't make the folder " +
                       (root_ / "blocker" / "pakumo" / "data").string() + " (Not a directory)\n");
}

// A player's folder that can't be written in (a read-only disk, a folder
// whose rights were taken away): one line says the best score can't be kept
// there and where it would go, and the game is told where the installed
// tunes are, since none can be linked in. Before, raw lines of mktemp and
// one for each tune came out, and the game played without music.
TEST_F(Launcher, AFolderThatCantBeWrittenInIsOneLineAndTheInstalledTunesPlay) {
  const fs::path launcher = FakeInstall();
  const fs::path game = launcher.parent_path().parent_path() / "libexec" / "pakumo" / "pakumo";
  WriteAll(game,
           "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
           "echo \"tunes in $(cd \"$PAKUMO_TUNE_DIR\" && pwd -P)\"\n");
  fs::permissions(game, fs::perms(0755));
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";
  fs::create_directories(folder / "data");
  for (const fs::path& p : {folder / "data", folder})
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The checking user (nobody, as root) reaches the install and the home,
  // but may not write in the player's folder.
  fs::permissions(root_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const std::string run =
      "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " " + Quote(launcher.string());
  const testing::CheckRun checked = testing::AsCheckingUser([&] {
    const RunResult r = Shell(run);
    return std::to_string(r.status) + "\n" + r.out;
  });
  if (!checked.ran) GTEST_SKIP() << checked.report;
  const fs::path score = folder / "data" / "ranking.pkm";
  const fs::path tunes = fs::canonical(launcher.parent_path().parent_path() / "share" / "pakumo");
  EXPECT_EQ(checked.report, "0\npakumo: can't make " + score.string() +
                                " (Permission denied); the best score can't be kept there\n"
                                "[--data-dir]\n[" +
                                folder.string() + "]\ntunes in " + tunes.string() + "\n");
  EXPECT_TRUE(fs::is_empty(folder / "data"));
}

// A HOME that is not an absolute path is no place, as an XDG_DATA_HOME
// that is not one is none: one line, and no game. Before, HOME=--x made a
// folder "--x" where the launcher was run, and the game took the folder it
// was handed, "--x/...", for an option.
class LauncherHome : public Launcher, public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherHome, ThatIsNoAbsolutePathIsRefused) {
  const fs::path launcher = FakeInstall();
  const std::string home = GetParam();
  const RunResult r =
      Shell("cd " + Quote(root_.string()) + " && env -u XDG_DATA_HOME " +
            (home == "unset" ? std::string("-u HOME ") : "HOME=" + Quote(home) + " ") +
            Quote(launcher.string()));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "pakumo: neither XDG_DATA_HOME nor HOME is an absolute path; no place for the best "
            "score\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator{}), 2)
      << "only the home and the install are there";
}

INSTANTIATE_TEST_SUITE_P(Values, LauncherHome, ::testing::Values("--x", "rel/home", "", "unset"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           const std::string home = p.param;
                           return home == "--x"        ? std::string("dashes")
                                  : home == "rel/home" ? std::string("relative")
                                  : home.empty()       ? std::string("empty")
                                                       : home;
                         });

// A headless replay runs in a scratch folder of its own under TMPDIR, which
// is gone afterwards, whatever the game's exit status; the player's folder
// is neither made nor touched.
TEST_F(Launcher, AHeadlessReplayRunsInAScratchFolderRemovedAfterwards) {
  const fs::path launcher = FakeInstall();
  const fs::path tmp = root_ / "tmp dir";
  fs::create_directories(tmp);
  const std::string env =
      "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " TMPDIR=" + Quote(tmp.string()) + " ";
  for (const char* exit_with : {"", "; exit 2"}) {
    // The stand-in game also tells what its folder holds, and may fail.
    const fs::path game = launcher.parent_path().parent_path() / "libexec" / "pakumo" / "pakumo";
    WriteAll(game,
             "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
             "od -An -c \"$2/data/ranking.pkm\"" +
                 std::string(exit_with) + "\n");
    const RunResult r = Shell(env + Quote(launcher.string()) + " --headless --replay r.txt");
    EXPECT_EQ(r.status, *exit_with == '\0' ? 0 : 2) << r.out;
    const std::string head = "[--data-dir]\n[" + (tmp / "pakumo-replay.").string();
    ASSERT_EQ(r.out.substr(0, head.size()), head) << r.out;
    EXPECT_NE(r.out.find("]\n[--headless]\n[--replay]\n[r.txt]\n   0  \\r  \\n\n"),
              std::string::npos)
        << "a score file holding 0, and the arguments as given: " << r.out;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder is left behind";
    EXPECT_FALSE(fs::exists(root_ / "home dir" / ".local")) << "the player's folder was made";
  }
}

// The real install rules: everything lands in its standard place and the
// installed launcher starts the installed game.
TEST_F(Launcher, CmakeInstallPutsEverythingInPlace) {
  const fs::path prefix = root_ / "usr local";
  // Installed as the one component, so the build's own install_manifest.txt (which
  // the player's uninstall reads) is left alone.
  RunResult r = Shell("cmake --install " + Quote(BuildDir.string()) +
                      " --component Unspecified --prefix " + Quote(prefix.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  // The desktop entry is named after the application's id, as the AppStream
  // description's launchable says (tests/program/metadata_test.cpp).
  const char* const desktop_file = "share/applications/io.github.pakumo.Pakumo.desktop";
  for (const char* file :
       {"bin/pakumo", "libexec/pakumo/pakumo", "share/pakumo/pakumo_title.mid",
        "share/pakumo/pakumo_game.mid", desktop_file, "share/icons/hicolor/48x48/apps/pakumo.png",
        "share/icons/hicolor/256x256/apps/pakumo.png",
        "share/metainfo/io.github.pakumo.Pakumo.metainfo.xml", "share/man/man6/pakumo.6",
        "share/doc/pakumo/LICENSE", "share/doc/pakumo/CREDITS.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  const std::string desktop = ReadAll(prefix / desktop_file);
  EXPECT_NE(desktop.find("Exec=\"" + (prefix / "bin/pakumo").string() + "\"\n"), std::string::npos)
      << desktop;
  EXPECT_NE(desktop.find("Icon=pakumo\n"), std::string::npos);

  r = Shell("env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " " +
            Quote((prefix / "bin/pakumo").string()) + " --version");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, std::string(Caption) + "\n");
  EXPECT_EQ(ReadAll(root_ / "home dir/.local/share/pakumo/data/ranking.pkm"), "0\r\n");
}

// The installed game through its launcher, run from a folder of the
// player's: the names typed are taken there, and neither a headless replay
// nor one watched in the window changes the player's best score.
class InstalledLauncher : public Launcher {
 protected:
  void SetUp() override {
    Launcher::SetUp();
    const RunResult r = Shell("cmake --install " + Quote(BuildDir.string()) +
                              " --component Unspecified --prefix " + Quote(prefix_.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    fs::create_directories(folder_ / "data");
    // A score as a player's hand might have written it: any save rewrites it.
    WriteAll(folder_ / "data" / "ranking.pkm", " 4321\n");
    fs::create_directories(desktop_);
    fs::create_directories(tmp_);
    fs::copy_file(fs::path(PAKUMO_SOURCE_DIR) / "tests" / "replays" / "gameover.txt",
                  desktop_ / "my game.txt");
  }
  // Runs the launcher with these arguments from the player's desktop.
  std::string Command(const std::string& args) const {
    return "cd " + Quote(desktop_.string()) + " && env -u XDG_DATA_HOME HOME=" + Quote(Home()) +
           " TMPDIR=" + Quote(tmp_.string()) +
           " XDG_CONFIG_HOME=" + Quote((root_ / "config").string()) + " " +
           Quote((prefix_ / "bin/pakumo").string()) + " " + args;
  }

  const fs::path prefix_ = root_ / "usr local";
  const fs::path folder_ = root_ / "home dir" / ".local" / "share" / "pakumo";
  const fs::path desktop_ = root_ / "home dir" / "Desktop";
  const fs::path tmp_ = root_ / "tmp";
};

TEST_F(InstalledLauncher, AHeadlessReplayFromTheDesktopWritesThereAndLeavesTheScore) {
  RunResult r = Shell(Command("--headless --replay 'my game.txt' --trace t.jsonl"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "") << "a score file was ready in the scratch folder";
  EXPECT_TRUE(fs::is_regular_file(desktop_ / "t.jsonl"));
  EXPECT_EQ(ReadAll(folder_ / "data" / "ranking.pkm"), " 4321\n");
  EXPECT_TRUE(fs::is_empty(tmp_));

  r = Shell(Command("--headless --replay lost.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find((desktop_ / "lost.txt").string()), std::string::npos)
      << "the message names the file where the player looked: " << r.out;
  EXPECT_TRUE(fs::is_empty(tmp_));
}

TEST_F(InstalledLauncher, AReplayWatchedInTheWindowRecordsOnTheDesktopAndLeavesTheScore) {
  const std::string missing = window_test::MissingXTools();
  if (!missing.empty()) GTEST_SKIP() << "no virtual X server: " << missing;
  // A short game: the replay's first 200 ticks.
  WriteAll(desktop_ / "short.txt", "pakumo-replay 1\n40 00\n1 10\n159 00\n");
  const RunResult r =
      window_test::RunUnderXvfb("export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0; " +
                                Command("--window --scale 1 --replay short.txt --record rec.txt"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadAll(desktop_ / "rec.txt"), "pakumo-replay 1\n40 00\n1 10\n159 00\nend 200\n")
      << r.out;
  EXPECT_EQ(ReadAll(folder_ / "data" / "ranking.pkm"), " 4321\n") << "watching saved a score";
}

}  // namespace
}  // namespace pakumo
