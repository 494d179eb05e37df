// The asset generator reproduces the committed assets byte for byte, and the
// two tunes are well-formed MIDI files of a sensible length that loop on a bar
// line; the stage tune runs long enough, and changes enough, for a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/midi_file.h"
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

// ---- the tunes -------------------------------------------------------------

struct MidiNote {
  int track = 0, channel = 0, key = 0;
  std::size_t order = 0;  // the note-on's place among its track's events
  std::uint32_t on = 0, off = 0;
};

struct ProgramChange {
  int track = 0, channel = 0;
  std::size_t order = 0;
  std::uint32_t tick = 0;
};

// What a tune holds, note by note: enough to see its bars, parts and
// instruments. Timing in seconds and the instruments are the game's own
// reader's (ReadMidiFileInfo).
struct MidiScore {
  int format = -1, tracks = 0, division = 0;
  int beats_per_bar = 4, beat_unit = 4;   // 4/4 until a time signature says otherwise
  std::vector<std::uint32_t> track_ends;  // the tick of each track's end-of-track event
  std::vector<MidiNote> notes;
  std::vector<ProgramChange> programs;
  int hanging = 0;  // notes never let go
  bool ok = false;

  std::uint32_t BarTicks() const {
    return static_cast<std::uint32_t>(division * 4 * beats_per_bar / beat_unit);
  }
  std::uint32_t End() const {
    return track_ends.empty() ? 0 : *std::max_element(track_ends.begin(), track_ends.end());
  }
};

// Reads the header and every track (running status, meta and sysex events).
MidiScore ReadScore(const std::vector<std::uint8_t>& b) {
  MidiScore m;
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
      std::vector<MidiNote> sounding;
      for (std::size_t order = 0; p < end && !ended; ++order) {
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
          if (type == 0x58 && len >= 2) m.beats_per_bar = b.at(p), m.beat_unit = 1 << b.at(p + 1);
          if (type == 0x2F) ended = true, m.track_ends.push_back(tick);
          p += len;
        } else if (s == 0xF0 || s == 0xF7) {
          p += b.at(p) + 1u;
        } else {
          const int kind = s & 0xF0, channel = s & 0x0F;
          const int key = b.at(p);
          if (kind == 0x90 && b.at(p + 1) > 0) {
            sounding.push_back({m.tracks, channel, key, order, tick, 0});
          } else if (kind == 0x80 || kind == 0x90) {
            const auto it = std::find_if(sounding.begin(), sounding.end(), [&](const MidiNote& n) {
              return n.channel == channel && n.key == key;
            });
            if (it != sounding.end()) {
              it->off = tick;
              m.notes.push_back(*it);
              sounding.erase(it);
            }
          } else if (kind == 0xC0) {
            m.programs.push_back({m.tracks, channel, order, tick});
          }
          p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
      }
      if (!ended) return m;
      m.hanging += static_cast<int>(sounding.size());
      ++m.tracks;
      at = end;
    }
    m.ok = m.tracks == declared && m.division > 0 && m.beat_unit > 0;
  } catch (const std::out_of_range&) {
  }
  return m;
}

std::vector<std::uint8_t> ReadTune(std::string_view file) {
  const std::string bytes =
      ReadAll(fs::path(PAKUMO_SOURCE_DIR) / "assets" / "music" / std::string(file));
  return {bytes.begin(), bytes.end()};
}

// The most notes sounding at one time, a note sounding from its on to its off.
int PeakPolyphony(const std::vector<MidiNote>& notes) {
  std::vector<std::pair<std::uint32_t, int>> changes;  // offs sort before ons at a tick
  for (const MidiNote& n : notes) changes.push_back({n.on, 1}), changes.push_back({n.off, -1});
  std::sort(changes.begin(), changes.end());
  int now = 0, peak = 0;
  for (const auto& [tick, change] : changes) peak = std::max(peak, now += change);
  return peak;
}

// What a stretch of bars plays, each note as channel, key, start within the
// stretch and length; equal stretches sound alike.
using Stretch = std::vector<std::array<std::uint32_t, 4>>;
Stretch NotesIn(const MidiScore& m, std::uint32_t from, std::uint32_t to, int only_channel = -1) {
  Stretch s;
  for (const MidiNote& n : m.notes)
    if (n.on >= from && n.on < to && (only_channel < 0 || n.channel == only_channel))
      s.push_back({static_cast<std::uint32_t>(n.channel), static_cast<std::uint32_t>(n.key),
                   n.on - from, n.off - n.on});
  std::sort(s.begin(), s.end());
  return s;
}

struct TuneCase {
  const char* name;
  std::string_view file;
  std::uint32_t shortest_ms, longest_ms;
  std::vector<std::pair<int, int>> presets;  // bank and program of every instrument played
};

void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name << " (" << c.file << ")"; }

class TuneFile : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneFile, IsAWholeMidiFileOfASensibleLength) {
  const std::vector<std::uint8_t> bytes = ReadTune(GetParam().file);
  const MidiFileInfo info = ReadMidiFileInfo(bytes);
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_GE(info.length_ms, GetParam().shortest_ms);
  EXPECT_LE(info.length_ms, GetParam().longest_ms);
  const MidiScore m = ReadScore(bytes);
  ASSERT_TRUE(m.ok);
  EXPECT_LE(m.format, 1);
  EXPECT_GE(m.tracks, 2);
  EXPECT_GT(m.notes.size(), 100u);
  EXPECT_EQ(m.hanging, 0) << "notes never let go";
}

TEST_P(TuneFile, PlaysItsFewInstrumentsWithTheDrumsOnTheTenthChannel) {
  const std::vector<std::uint8_t> bytes = ReadTune(GetParam().file);
  const MidiFileInfo info = ReadMidiFileInfo(bytes);
  ASSERT_TRUE(info.ok()) << info.error;
  std::vector<std::pair<int, int>> presets;
  for (const PresetId& p : info.presets) presets.push_back({p.bank, p.program});
  EXPECT_EQ(presets, GetParam().presets);  // bank 128 is the drum kit of channel 10

  const MidiScore m = ReadScore(bytes);
  ASSERT_TRUE(m.ok);
  int drum_notes = 0;
  for (const MidiNote& n : m.notes) {
    if (n.channel != 9) continue;
    ++drum_notes;
    EXPECT_GE(n.key, 35) << "not a General MIDI drum at tick " << n.on;
    EXPECT_LE(n.key, 81) << "not a General MIDI drum at tick " << n.on;
  }
  EXPECT_GT(drum_notes, 0);
  // Each channel is given its instrument before it plays, never left to the
  // synthesiser's default.
  for (int channel = 0; channel < 16; ++channel) {
    const auto first =
        std::min_element(m.notes.begin(), m.notes.end(), [&](const MidiNote& a, const MidiNote& b) {
          if ((a.channel == channel) != (b.channel == channel)) return a.channel == channel;
          return a.on < b.on;
        });
    if (first == m.notes.end() || first->channel != channel) continue;
    const bool programmed =
        std::any_of(m.programs.begin(), m.programs.end(), [&](const ProgramChange& p) {
          return p.channel == channel &&
                 (p.tick < first->on ||
                  (p.tick == first->on && p.track == first->track && p.order < first->order));
        });
    EXPECT_TRUE(programmed) << "channel " << channel + 1 << " plays at tick " << first->on
                            << " with no program";
  }
}

// The player starts the tune again at its end, so the end must fall on a bar
// line with the music playing up to it: no beat missing, no silence between.
TEST_P(TuneFile, EndsOnABarLineAndPlaysUpToIt) {
  const MidiScore m = ReadScore(ReadTune(GetParam().file));
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.beats_per_bar, 4);
  EXPECT_EQ(m.beat_unit, 4);
  ASSERT_GT(m.BarTicks(), 0u);
  for (std::uint32_t end : m.track_ends) EXPECT_EQ(end, m.End()) << "tracks end apart";
  EXPECT_EQ(m.End() % m.BarTicks(), 0u) << "ends " << m.End() % m.BarTicks() << " ticks into a bar";
  std::uint32_t last_on = 0;
  for (const MidiNote& n : m.notes) {
    EXPECT_LE(n.off, m.End());
    last_on = std::max(last_on, n.on);
  }
  EXPECT_GE(last_on + static_cast<std::uint32_t>(m.division), m.End()) << "the last beat is silent";
}

// The synthesiser has 64 voices and some instruments take two a note.
TEST_P(TuneFile, KeepsAtMost24NotesSoundingAtOnce) {
  const MidiScore m = ReadScore(ReadTune(GetParam().file));
  ASSERT_TRUE(m.ok);
  EXPECT_LE(PeakPolyphony(m.notes), 24);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, TuneFile,
    ::testing::Values(
        TuneCase{"Title", TitleTuneFile, 30000, 90000, {{0, 12}, {0, 33}, {0, 73}, {128, 0}}},
        TuneCase{
            "Stage", GameTuneFile, 90000, 150000, {{0, 4}, {0, 11}, {0, 38}, {0, 80}, {128, 0}}}),
    [](const ::testing::TestParamInfo<TuneCase>& tune) { return std::string(tune.param.name); });

// A stage lasts nearly three minutes: its tune runs a minute and a half
// before it comes round, and changes on the way.
TEST(Generator, StageTuneHasAtLeastTwelveDifferentFourBarStretches) {
  const MidiScore m = ReadScore(ReadTune(GameTuneFile));
  ASSERT_TRUE(m.ok);
  const std::uint32_t stretch = 4 * m.BarTicks();
  ASSERT_GT(stretch, 0u);
  std::vector<Stretch> heard;
  for (std::uint32_t at = 0; at < m.End(); at += stretch) {
    Stretch s = NotesIn(m, at, at + stretch);
    if (std::find(heard.begin(), heard.end(), s) == heard.end()) heard.push_back(std::move(s));
  }
  EXPECT_GE(heard.size(), 12u);
}

// Its sections are eight bars long, and the drums close each with a fill:
// the last bar of eight differs from the one before it.
TEST(Generator, StageTuneEndsEverySectionWithADrumFill) {
  const MidiScore m = ReadScore(ReadTune(GameTuneFile));
  ASSERT_TRUE(m.ok);
  const std::uint32_t bar = m.BarTicks();
  ASSERT_GT(bar, 0u);
  ASSERT_EQ(m.End() % (8 * bar), 0u);
  for (std::uint32_t last = 7 * bar; last < m.End(); last += 8 * bar) {
    const Stretch before = NotesIn(m, last - bar, last, 9);
    const Stretch fill = NotesIn(m, last, last + bar, 9);
    EXPECT_FALSE(fill.empty());
    EXPECT_NE(fill, before) << "no fill in bar " << last / bar + 1;
  }
}

}  // namespace
}  // namespace pakumo
