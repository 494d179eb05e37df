// What the core tells a frontend about itself, and what its info file tells
// RetroArch before loading it, agree, and carry the game's one version.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "frontends/libretro/core_host.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

// The info file's `key = "value"` lines.
std::map<std::string, std::string> InfoFile() {
  const std::filesystem::path path =
      std::filesystem::path(PAKUMO_CORE).parent_path() / "pakumo_libretro.info";
  std::istringstream lines(testing::ReadAll(path));
  std::map<std::string, std::string> info;
  const std::regex entry(R"re(^([a-z_]+) = "(.*)"$)re");
  std::smatch match;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, match, entry)) info[match[1]] = match[2];
  return info;
}

TEST(CoreInfo, TheCoreAndItsInfoFileAgreeAndCarryTheVersion) {
  testing::CoreHost host;
  const retro::SystemInfo system = host.SystemInfo();
  EXPECT_STREQ(system.library_name, "pakumo");
  EXPECT_STREQ(system.library_version, PAKUMO_VERSION);
  EXPECT_FALSE(system.need_fullpath) << "a recorded game is handed over as bytes";

  const std::map<std::string, std::string> info = InfoFile();
  EXPECT_EQ(info.at("corename"), "pakumo");
  EXPECT_EQ(info.at("display_version"), PAKUMO_VERSION);
  EXPECT_EQ(info.at("supported_extensions"), system.valid_extensions);
  EXPECT_EQ(info.at("needs_fullpath"), "false");
  EXPECT_EQ(info.at("supports_no_game"), "true");
  EXPECT_EQ(info.at("savestate"), "true");
  EXPECT_EQ(info.at("savestate_features"), "deterministic");
  EXPECT_EQ(info.at("core_options"), "true");
}

}  // namespace
}  // namespace pakumo
