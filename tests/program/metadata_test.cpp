// What a distribution ships besides the game, checked in an installed tree:
// the licence and credits, the AppStream description, the desktop entry and
// the manual page, each also by the tool a distribution checks it with.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::ReadAll;
using testing::RunResult;
using testing::Shell;

const fs::path BuildDir = fs::path(PAKUMO_BINARY).parent_path();
const fs::path SourceDir = PAKUMO_SOURCE_DIR;

constexpr const char* DesktopFile = "share/applications/io.github.pakumo.Pakumo.desktop";
constexpr const char* MetainfoFile = "share/metainfo/io.github.pakumo.Pakumo.metainfo.xml";
constexpr const char* ManPage = "share/man/man6/pakumo.6";
constexpr const char* DocDir = "share/doc/pakumo";

bool HasProgram(const std::string& program) {
  return Shell("command -v " + program + " >/dev/null").status == 0;
}

// The real install rules, run once for the whole program into a scratch
// prefix with a space in its name, as `cmake --install --prefix` would for a
// package.
struct InstalledTree {
  testing::ScratchFolder scratch{"pakumo metadata"};
  fs::path prefix = scratch.path() / "usr";
  // Installed as the one component, so the build's own install_manifest.txt
  // (which the player's uninstall reads) is left alone.
  RunResult install = Shell("cmake --install " + Quote(BuildDir.string()) +
                            " --component Unspecified --prefix " + Quote(prefix.string()));
};

const InstalledTree& Tree() {
  static const InstalledTree tree;
  return tree;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Tree().install.status, 0) << Tree().install.out; }

  static fs::path At(const std::string& file) { return Tree().prefix / file; }
  // An installed file's text; a missing one fails the test that reads it.
  static std::string Text(const std::string& file) {
    EXPECT_TRUE(fs::is_regular_file(At(file))) << file << " is not installed";
    return ReadAll(At(file));
  }
};

// The text between <tag ...> and </tag> at its first appearance; empty when
// there is none.
std::string Element(const std::string& xml, const std::string& tag) {
  const std::regex pattern("<" + tag + R"((\s[^>]*)?>([^<]*)</)" + tag + ">");
  std::smatch match;
  return std::regex_search(xml, match, pattern) ? match[2].str() : std::string();
}

TEST_F(Installed, LicenceAndCreditsAreInTheDocumentationFolder) {
  const std::string licence = Text(std::string(DocDir) + "/LICENSE");
  EXPECT_EQ(licence, ReadAll(SourceDir / "LICENSE"));
  EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u) << licence;
  EXPECT_NE(licence.find("Copyright (c) 2026 The pakumo developers\n"), std::string::npos);

  // The glyphs baked into the pictures carry the DejaVu fonts' licence whole.
  const std::string credits = Text(std::string(DocDir) + "/CREDITS.md");
  EXPECT_EQ(credits, ReadAll(SourceDir / "CREDITS.md"));
  for (const char* line :
       {"Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.\n",
        "DejaVu changes are in public domain.\n",
        "of the fonts accompanying this license (\"Fonts\") and associated\n",
        "be included in all copies of one or more of the Font Software typefaces.\n",
        "Inc., respectively. For further information, contact: fonts at gnome dot\n"})
    EXPECT_NE(credits.find(line), std::string::npos) << "CREDITS.md lacks: " << line;
}

// A software centre starts the game through the desktop entry the
// description names, and finds the program it provides.
TEST_F(Installed, MetainfoNamesTheInstalledDesktopEntryAndProgram) {
  const std::string xml = Text(MetainfoFile);
  EXPECT_EQ(Element(xml, "id"), "io.github.pakumo.Pakumo");
  const std::string launchable = Element(xml, "launchable");
  ASSERT_FALSE(launchable.empty()) << xml;
  EXPECT_EQ("share/applications/" + launchable, DesktopFile);
  EXPECT_TRUE(fs::is_regular_file(At("share/applications/" + launchable))) << launchable;
  EXPECT_EQ(Element(xml, "binary"), "pakumo");
  EXPECT_TRUE(fs::is_regular_file(At("bin/pakumo")));
  EXPECT_EQ(Element(xml, "project_license"), "MIT");
}

// The version `pakumo --version` shows ("pakumo! Ver.2.65" gives 2.65); empty
// when it shows none.
std::string ProgramVersion() {
  const RunResult r = Shell(Quote(PAKUMO_BINARY) + " --version");
  const std::size_t at = r.out.find("Ver.");
  if (r.status != 0 || at == std::string::npos) return "";
  return r.out.substr(at + 4, r.out.find('\n') - at - 4);
}

// The first match of a pattern's group 1 in a source file; empty when none.
std::string Find(const fs::path& file, const std::string& pattern) {
  const std::string text = ReadAll(file);
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

// A new version is announced everywhere a distribution reads it: the newest
// release of the description and the manual page's title line.
TEST_F(Installed, MetainfoAndManPageCarryTheProgramsVersion) {
  const std::string version = ProgramVersion();
  ASSERT_FALSE(version.empty()) << "pakumo --version names no version";

  const std::string xml = Text(MetainfoFile);
  std::smatch newest;
  ASSERT_TRUE(std::regex_search(xml, newest, std::regex(R"re(<release version="([^"]*)")re")))
      << xml;
  EXPECT_EQ(newest[1].str(), version) << "the newest release in the AppStream description";

  const std::string man = Text(ManPage);
  EXPECT_NE(man.find("\"pakumo " + version + "\""), std::string::npos)
      << "the .TH line of pakumo.6 doesn't name version " << version;
}

// The project's version and the Debian package's (the newest entry of
// debian/changelog, a native package with no Debian revision) are the
// program's too.
TEST(SourceTree, ProjectAndPackageCarryTheProgramsVersion) {
  const std::string version = ProgramVersion();
  ASSERT_FALSE(version.empty()) << "pakumo --version names no version";
  EXPECT_EQ(Find(SourceDir / "CMakeLists.txt", R"(project\(pakumo VERSION ([^ )]+))"), version)
      << "project() in CMakeLists.txt";
  EXPECT_EQ(Find(SourceDir / "debian" / "changelog", R"(^pakumo \(([^)]*)\))"), version)
      << "the newest entry of debian/changelog";
}

// The --option words of a text ("--frame-ticks", not the "-" of "x - y").
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  const std::regex option(R"((^|[^-\w])(--[a-z][a-z0-9-]*))");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
    options.insert((*it)[2].str());
  return options;
}

// The tags of the OPTIONS section (the line after each .TP), with roff's
// escaped minus signs as plain ones.
std::vector<std::string> OptionTags(const std::string& man) {
  std::vector<std::string> tags;
  std::istringstream in(man);
  std::string line;
  bool in_options = false, tag_next = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    if (tag_next) {
      for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
      tags.push_back(line);
    }
    tag_next = line == ".TP";
  }
  return tags;
}

TEST_F(Installed, ManPageDescribesEveryOptionTheHelpLists) {
  const RunResult help = Shell(Quote(PAKUMO_BINARY) + " --help");
  ASSERT_EQ(help.status, 0) << help.out;
  const std::set<std::string> options = LongOptions(help.out);
  // Options every version has: the help was read, not merely found empty.
  for (const char* known : {"--window", "--replay", "--frame-ticks", "--help", "--version"})
    ASSERT_EQ(options.count(known), 1u) << known << " not found in:\n" << help.out;

  const std::vector<std::string> tags = OptionTags(Text(ManPage));
  for (const std::string& option : options) {
    const std::regex named("(^|[^-\\w])" + option + "($|[^-\\w])");
    bool described = false;
    for (const std::string& tag : tags) described = described || std::regex_search(tag, named);
    EXPECT_TRUE(described) << option << " is in pakumo --help but has no entry under OPTIONS in "
                           << "pakumo.6";
  }
}

// An installed file checked by the tool a distribution checks it with.
struct Checker {
  const char* name;
  const char* program;
  const char* package;  // the Debian package holding the program
  const char* options;
  const char* file;      // in the installed tree
  bool whole_tree;       // the tool is given the install prefix, to check the file against the rest
  const char* expected;  // what its output holds; nullptr: it says nothing at all
};

void PrintTo(const Checker& c, std::ostream* os) {
  *os << c.program << ' ' << c.options << ' ' << (c.whole_tree ? "PREFIX for " : "") << c.file;
}

class InstalledFileCheck : public Installed, public ::testing::WithParamInterface<Checker> {};

TEST_P(InstalledFileCheck, Passes) {
  const Checker& c = GetParam();
  if (!HasProgram(c.program))
    GTEST_SKIP() << c.program << " is not installed (Debian package " << c.package << ")";
  ASSERT_TRUE(fs::is_regular_file(At(c.file))) << c.file << " is not installed";
  const fs::path argument = c.whole_tree ? Tree().prefix : At(c.file);
  const RunResult r =
      Shell(std::string(c.program) + " " + c.options + " " + Quote(argument.string()));
  EXPECT_EQ(r.status, 0) << r.out;
  if (c.expected == nullptr) {
    EXPECT_EQ(r.out, "");
  } else {
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstalledFileCheck,
    ::testing::Values(
        // validate-tree checks the description and that its desktop entry is installed.
        Checker{"Metainfo", "appstreamcli", "appstream", "validate-tree --no-net", MetainfoFile,
                true, "Validation was successful"},
        Checker{"DesktopEntry", "desktop-file-validate", "desktop-file-utils", "", DesktopFile,
                false, nullptr},
        // Every warning groff knows (-ww), the page laid out but not printed (-z).
        Checker{"ManPageRenders", "groff", "groff-base", "-man -Tutf8 -ww -z", ManPage, false,
                nullptr},
        // The NAME line `whatis` and `apropos` list the game by.
        Checker{"ManPageWhatis", "lexgrog", "man-db", "", ManPage, false,
                "\"pakumo - catch the falling fruit with a hungry yellow creature\""}),
    [](const ::testing::TestParamInfo<Checker>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pakumo
