// The asset generator reproduces the committed assets byte for byte, and the
// two tunes are well-formed MIDI files of a sensible length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/assets/assets.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// Relative paths of every file the generator writes.
std::vector<fs::path> GeneratedFiles() {
  std::vector<fs::path> files;
  for (const PictureEntry& p : PictureCatalogue)
    files.push_back(fs::path("assets/pictures") / std::string(p.file));
  for (const SoundEntry& s : SoundCatalogue)
    files.push_back(fs::path("assets/sounds") / std::string(s.file));
  files.push_back(fs::path("assets/music") / std::string(TitleTuneFile));
  files.push_back(fs::path("assets/music") / std::string(GameTuneFile));
  files.push_back("docs/contact-sheet.png");
  return files;
}

// Whether the build holding the game was configured with the tools
// (PAKUMO_BUILD_TOOLS, on by default), as its cache says.
bool ToolsConfigured(const fs::path& build) {
  static constexpr std::string_view Entry = "PAKUMO_BUILD_TOOLS:BOOL=";
  std::ifstream cache(build / "CMakeCache.txt");
  std::string line;
  while (std::getline(cache, line)) {
    if (!line.starts_with(Entry)) continue;
    std::string value = line.substr(Entry.size());
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return !(value.empty() || value == "0" || value == "OFF" || value == "NO" || value == "FALSE" ||
             value == "N" || value == "IGNORE" || value.ends_with("NOTFOUND"));
  }
  return true;
}

TEST(Generator, RerunReproducesTheCommittedFiles) {
  const fs::path build = fs::path(PAKUMO_BINARY).parent_path();
  if (!ToolsConfigured(build))
    GTEST_SKIP() << "configured with PAKUMO_BUILD_TOOLS=OFF: no generator";
  const fs::path generator = build / "tools" / "pakumo_assetgen";
  ASSERT_TRUE(fs::exists(generator)) << "build the target pakumo_assetgen first: " << generator;
  const testing::ScratchFolder out("pakumo_assetgen_test");
  std::string command = "\"";
  command += generator.string();
  command += "\" \"";
  command += out.path().string();
  command += '"';
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const fs::path& rel : GeneratedFiles()) {
    const auto committed = ReadAll(fs::path(PAKUMO_SOURCE_DIR) / rel);
    const auto fresh = ReadAll(out.path() / rel);
    EXPECT_FALSE(fresh.empty()) << rel;
    EXPECT_TRUE(committed == fresh) << rel << " differs from a fresh run";
  }
}

struct MidiSummary {
  int format = -1, tracks = 0, division = 0;
  double seconds = 0;
  int notes = 0;
  bool ok = false;
};

// Reads the header and every track (running status, meta and sysex events),
// timing the longest track with the tempo changes of the first.
MidiSummary ReadMidi(const std::vector<std::uint8_t>& b) {
  MidiSummary m;
  auto be = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
  };
  try {
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return m;
    m.format = static_cast<int>(be(8, 2));
    const int declared = static_cast<int>(be(10, 2));
    m.division = static_cast<int>(be(12, 2));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempo;  // tick, us per quarter
    std::uint32_t longest = 0;
    std::size_t at = 8 + be(4, 4);
    while (at + 8 <= b.size()) {
      if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) !=
          "MTrk")
        return m;
      const std::size_t end = at + 8 + be(at + 4, 4);
      std::size_t p = at + 8;
      std::uint32_t tick = 0;
      int status = 0;
      bool ended = false;
      while (p < end && !ended) {
        std::uint32_t delta = 0;
        std::uint8_t c;
        do {
          c = b.at(p++);
          delta = (delta << 7) | (c & 0x7f);
        } while (c & 0x80);
        tick += delta;
        int s = b.at(p);
        if (s & 0x80)
          ++p, status = s;
        else
          s = status;
        if (s == 0xFF) {
          const int type = b.at(p++);
          const std::size_t len = b.at(p++);
          if (type == 0x51 && m.tracks == 0) tempo.push_back({tick, be(p, 3)});
          if (type == 0x2F) ended = true;
          p += len;
        } else if (s == 0xF0 || s == 0xF7) {
          p += b.at(p) + 1u;
        } else {
          const int kind = s & 0xF0;
          if (kind == 0x90 && b.at(p + 1) > 0) ++m.notes;
          p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
      }
      if (!ended) return m;
      longest = std::max(longest, tick);
      ++m.tracks;
      at = end;
    }
    if (m.tracks != declared || m.division <= 0) return m;
    double us = 0;
    std::uint32_t last_tick = 0, rate = 500000;
    for (const auto& [t, r] : tempo) {
      us += static_cast<double>(std::min(t, longest) - last_tick) * rate / m.division;
      last_tick = std::min(t, longest);
      rate = r;
    }
    us += static_cast<double>(longest - last_tick) * rate / m.division;
    m.seconds = us / 1e6;
    m.ok = true;
  } catch (const std::out_of_range&) {
  }
  return m;
}

TEST(Generator, TunesAreMidiFilesOfHalfAMinuteToAMinuteAndAHalf) {
  for (std::string_view name : {TitleTuneFile, GameTuneFile}) {
    SCOPED_TRACE(std::string(name));
    const std::string file =
        ReadAll(fs::path(PAKUMO_SOURCE_DIR) / "assets" / "music" / std::string(name));
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    const MidiSummary m = ReadMidi(bytes);
    ASSERT_TRUE(m.ok);
    EXPECT_LE(m.format, 1);
    EXPECT_GE(m.tracks, 2);
    EXPECT_GT(m.notes, 100);
    EXPECT_GE(m.seconds, 30.0);
    EXPECT_LE(m.seconds, 90.0);
  }
}

}  // namespace
}  // namespace pakumo
