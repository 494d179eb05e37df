// The installed tree and the launcher's first run, in a temporary home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/session.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RunResult;
using testing::Shell;

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Single quotes for the shell, whatever the text holds.
std::string Quote(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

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

  testing::ScratchFolder scratch_{"pakumo launcher"};
  const fs::path root_ = scratch_.path();
};

TEST_F(Launcher, FirstRunMakesThePlayersFolderAndLaterRunsKeepIt) {
  const fs::path launcher = FakeInstall();
  const std::string env = "env -u XDG_DATA_HOME HOME=" + Quote(Home()) + " ";
  const fs::path folder = root_ / "home dir" / ".local" / "share" / "pakumo";

  RunResult r = Shell(env + Quote(launcher.string()) + " --window 'two words' '*' '$HOME'");
  ASSERT_EQ(r.status, 0) << r.out;
  // The game runs in the player's folder and gets every argument untouched.
  EXPECT_EQ(r.out, folder.string() + "\n[--window]\n[two words]\n[*]\n[$HOME]\n");
  EXPECT_EQ(ReadAll(folder / "data" / "ranking.pkm"), "0\r\n");
  for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
    EXPECT_EQ(ReadAll(folder / tune), ReadAll(Tunes / tune)) << tune;

  // A best score and a tune of the player's own survive the next run.
  WriteAll(folder / "data" / "ranking.pkm", "4321\r\n");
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
  EXPECT_EQ(r.out, folder.string() + "\n");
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
  EXPECT_NE(r.out.find("pakumo: can't make the folder"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("["), std::string::npos) << "the game must not start: " << r.out;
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

}  // namespace
}  // namespace pakumo
