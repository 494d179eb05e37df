// Cutting small fonts out of a hand-made one: the cut keeps exactly the
// asked presets with their instruments, samples and sample points,
// renumbered; a damaged font is refused with a message and cuts to nothing.
#include "engine/soundfont/sound_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "font_builder.h"

namespace pakumo::testing {
namespace {

namespace fs = std::filesystem;

// ---- the cut of the tiny font ----

struct SubsetCase {
  // CaseName makes the test's name from this, so it must differ from the others in its letters or
  // digits.
  const char* name;
  // May hold repeats and presets the font doesn't have; neither adds anything to the cut.
  std::vector<PresetId> asked;
  std::vector<std::string> presets;  // kept, in the font's order
  // Also in the font's order, whatever order was asked: 0:7 before 0:5 still gives bells, then
  // strings.
  std::vector<std::string> instruments;
  std::vector<std::string> samples;
};

// GoogleTest calls this to show the parameter, which it would otherwise print as raw bytes.
void PrintTo(const SubsetCase& c, std::ostream* os) { *os << c.name; }

// FontFiles is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SubsetOfTiny : public FontFiles, public ::testing::WithParamInterface<SubsetCase> {};

// The cut is checked in two ways: SoundFontIndex must accept its own output, and the tests' own
// parser must find the expected contents in it, so a mistake shared by the reader and the cutter
// can still show.
TEST_P(SubsetOfTiny, KeepsWhatTheAskedPresetsPlay) {
  const SubsetCase& c = GetParam();
  const Font tiny = Tiny();
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  const Bytes subset = index.Subset(c.asked);
  ASSERT_FALSE(subset.empty());

  const SoundFontIndex again = SoundFontIndex::Read(Write(subset));
  ASSERT_TRUE(again.ok()) << again.error();
  for (const Preset& p : tiny.presets) {
    // Goes through the presets of the whole font, so one that was kept without being asked for
    // fails as well as one that was lost.
    const bool asked =
        std::find(c.asked.begin(), c.asked.end(), PresetId{p.bank, p.program}) != c.asked.end();
    EXPECT_EQ(again.Has({p.bank, p.program}), asked) << p.name;
  }

  std::vector<std::pair<std::string, Bytes>> info;
  const Raw raw = Split(subset, &info);
  const Font cut = Unflatten(raw);
  std::vector<std::string> names;
  for (const Preset& p : cut.presets) names.push_back(p.name);
  // Comparing whole lists checks the order and the count too, so an instrument or sample kept
  // twice would fail.
  EXPECT_EQ(names, c.presets);
  names.clear();
  for (const Instrument& i : cut.instruments) names.push_back(i.name);
  EXPECT_EQ(names, c.instruments);
  names.clear();
  for (const Sample& s : cut.samples) names.push_back(s.name);
  EXPECT_EQ(names, c.samples);

  // Zones, generators, modulators, instruments and sample points all as before.
  for (const Preset& p : cut.presets) {
    // Indexes differ between the two fonts, but Describe writes contents in their place, so equal
    // text means that the renumbered references still lead to the same things.
    EXPECT_EQ(Describe(cut, p), Describe(tiny, *Find(tiny, {p.bank, p.program})));
  }
  EXPECT_EQ(raw.ifil, (Bytes{2, 0, 1, 0}));
  // Stops the test here if there are too few chunks, since the next lines read info[1].
  ASSERT_GE(info.size(), 2u);
  // Assemble writes no isng chunk, so this one is added by the cut; it lies right after ifil.
  EXPECT_EQ(info[1].first, "isng");
  EXPECT_EQ(info[1].second, (Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0}));
}

// In the first case, Kit plays drum and also bells, which Bells plays too, so bells must appear
// once. Preset 0:99 isn't in the font and must not spoil the rest. In the second, strings names
// only left, yet right is kept, and ahead of it, because that is their order in the font.
INSTANTIATE_TEST_SUITE_P(Cases, SubsetOfTiny,
                         ::testing::Values(SubsetCase{"global zones and a shared instrument",
                                                      {{128, 0}, {0, 5}, {0, 99}},
                                                      {"Bells", "Kit"},
                                                      {"bells", "drum"},
                                                      {"bell", "thud"}},
                                           SubsetCase{"a stereo half brings its partner",
                                                      {{0, 7}},
                                                      {"Strings"},
                                                      {"strings"},
                                                      {"right", "left"}},
                                           SubsetCase{"asked twice, kept once",
                                                      {{0, 7}, {0, 7}, {0, 5}},
                                                      {"Bells", "Strings"},
                                                      {"bells", "strings"},
                                                      {"bell", "right", "left"}},
                                           SubsetCase{"everything",
                                                      {{0, 9}, {0, 5}, {0, 7}, {128, 0}},
                                                      {"Dust", "Bells", "Strings", "Kit"},
                                                      {"dusty", "bells", "strings", "drum"},
                                                      {"dust", "bell", "right", "left", "thud"}}),
                         [](const ::testing::TestParamInfo<SubsetCase>& p) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the spaces and commas must go.
                           return CaseName(p.param.name);
                         });

using SoundFontCut = FontFiles;

// The terminal records close every table, and every sample is followed by
// 46 zero points before the next one starts.
TEST_F(SoundFontCut, TablesEndAsTheFormatAsks) {
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(Tiny()))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 5}, {0, 7}};
  // Not const, because looking up a table by its id may add it.
  Raw raw = Split(index.Subset(asked));
  // Must come before the lookups below: they would add a missing table as an empty one and so hide
  // that it was absent from the file.
  ASSERT_EQ(raw.pdta.size(), 9u);

  // Bells (2 zones) and Strings (1 zone) over bells (2 zones) and strings
  // (1 zone), which play bell, and left with its partner right; each table
  // holds its terminal record after them.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"phdr", 3 * 38}, {"pbag", 4 * 4},  {"pmod", 2 * 10}, {"pgen", 4 * 4}, {"inst", 3 * 22},
      {"ibag", 4 * 4},  {"imod", 3 * 10}, {"igen", 5 * 4},  {"shdr", 4 * 46}};
  // Each size is the kept records plus one terminal. For pgen that is the coarse tune and two
  // instrument generators, 3 + 1; for igen it is pan, key range and two samples, 4 + 1.
  for (const auto& [id, size] : sizes) EXPECT_EQ(raw[id].size(), size) << id;
  EXPECT_EQ(NameAt(raw["phdr"], 2 * 38), "EOP");
  // Bells has zones 0 and 1 and Strings has zone 2, so the terminal preset points at 3, the
  // terminal bag.
  EXPECT_EQ(Get16(raw["phdr"], 2 * 38 + 24), 3);  // the terminal zone
  EXPECT_EQ(Get16(raw["pbag"], 3 * 4), 3);        // the terminal generator
  EXPECT_EQ(Get16(raw["pbag"], 3 * 4 + 2), 1);    // the terminal modulator
  EXPECT_EQ(NameAt(raw["inst"], 2 * 22), "EOI");
  EXPECT_EQ(Get16(raw["inst"], 2 * 22 + 20), 3);
  // The instruments hold 4 generators and 2 modulators, so the terminal bag points just past them.
  EXPECT_EQ(Get16(raw["ibag"], 3 * 4), 4);
  EXPECT_EQ(Get16(raw["ibag"], 3 * 4 + 2), 2);
  EXPECT_EQ(NameAt(raw["shdr"], 3 * 46), "EOS");
  for (const char* id : {"pmod", "pgen", "imod", "igen"}) {
    const Bytes& t = raw[id];
    // The second letter tells the modulator tables, with records of 10 bytes, from the generator
    // tables, with records of 4.
    const std::size_t size = id[1] == 'm' ? 10 : 4;
    EXPECT_TRUE(std::all_of(t.end() - static_cast<std::ptrdiff_t>(size), t.end(),
                            [](std::uint8_t b) { return b == 0; }))
        << id;
  }

  // bell's 8 points, then right's 5 and left's 5, each with 46 zeros after.
  const std::uint32_t starts[] = {0, 54, 105}, ends[] = {8, 59, 110};
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(Get32(raw["shdr"], s * 46 + 20), starts[s]) << s;
    EXPECT_EQ(Get32(raw["shdr"], s * 46 + 24), ends[s]) << s;
    for (std::uint32_t p = ends[s]; p < ends[s] + 46; ++p)
      EXPECT_EQ(Get16(raw.smpl, 2 * p), 0) << s;
  }
  // 54 + 51 + 51 points of two bytes, so nothing lies after the last gap.
  EXPECT_EQ(raw.smpl.size(), 2u * 156);
}

TEST_F(SoundFontCut, HalfWithoutItsPartnerPlaysAlone) {
  Font tiny = Tiny();
  // Sample 3 is left. Samples are numbered 0 to 4, so the link leads nowhere, and the font must
  // still be read.
  tiny.samples[3].link = 40;  // no such sample
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 7}};
  const Font cut = Unflatten(Split(index.Subset(asked)));
  ASSERT_EQ(cut.samples.size(), 1u);
  EXPECT_EQ(cut.samples[0].name, "left");
  // Without a partner the half becomes a mono sample, and its link is cleared so that 40 isn't
  // carried over.
  EXPECT_EQ(cut.samples[0].type, MonoSample);
  EXPECT_EQ(cut.samples[0].link, 0);
  EXPECT_EQ(cut.samples[0].points, (std::vector<std::int16_t>{-11, -12, -13, -14, -15}));
}

// Stereo halves naming each other in a ring of three: asking for one brings
// the other two, each once.
TEST_F(SoundFontCut, PartnersOfPartnersComeAlong) {
  Font tiny = Tiny();
  // left still links to right, as Tiny sets it, which closes the ring: left (3) to right (2) to
  // thud (4) and back to left. The search for partners has to go past the first one and stop at a
  // sample it already has.
  tiny.samples[2].link = 4;  // right -> thud
  // Tiny's thud is mono, and a mono sample's link brings nothing along: bell's link is 0, yet
  // cutting Bells alone leaves out dust.
  tiny.samples[4].type = LeftSample;
  tiny.samples[4].link = 3;  // thud -> left -> right
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 7}};
  const Font cut = Unflatten(Split(index.Subset(asked)));
  ASSERT_EQ(cut.samples.size(), 3u);
  EXPECT_EQ(cut.samples[0].name, "right");
  // Samples 2, 3 and 4 become 0, 1 and 2, so right's link of 4 turns into 2, left's 2 into 0 and
  // thud's 3 into 1.
  EXPECT_EQ(cut.samples[0].link, 2);  // thud, renumbered
  EXPECT_EQ(cut.samples[1].name, "left");
  EXPECT_EQ(cut.samples[1].link, 0);
  EXPECT_EQ(cut.samples[2].name, "thud");
  EXPECT_EQ(cut.samples[2].link, 1);
}

// A sample kept in the synthesiser's ROM has no points in the file: the cut
// keeps its header as it is and copies no points for it.
TEST_F(SoundFontCut, RomSampleKeepsItsHeaderAndNoPoints) {
  Font tiny = Tiny();
  // The top bit marks the ROM sample and the low bits keep the mono type, so a comparison with
  // MonoSample alone wouldn't match.
  tiny.samples[1].type = 0x8001;  // bell, mono, in ROM
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 5}};
  const Bytes cut = index.Subset(asked);
  // The header still says 50-58 while smpl is empty. For a sample in the file that range would be
  // refused as lying outside the sample data, so reading the cut again shows that a ROM sample is
  // exempt.
  EXPECT_TRUE(SoundFontIndex::Read(Write(cut)).ok());
  Raw raw = Split(cut);
  // One record for bell and one terminal record.
  ASSERT_EQ(raw["shdr"].size(), 2u * 46);
  EXPECT_EQ(NameAt(raw["shdr"], 0), "bell");
  EXPECT_EQ(Get32(raw["shdr"], 20), 50);  // where bell lay in the whole font: after dust's 4 + 46
  EXPECT_EQ(Get32(raw["shdr"], 24), 58);
  EXPECT_EQ(Get16(raw["shdr"], 44), 0x8001);
  EXPECT_TRUE(raw.smpl.empty());
}

TEST_F(SoundFontCut, NothingToCutGivesNothing) {
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(Tiny()))));
  ASSERT_TRUE(index.ok()) << index.error();
  // The second has a program that exists, but only in bank 0, so the bank must be compared too.
  const std::vector<PresetId> missing{{0, 1}, {1, 5}};
  EXPECT_TRUE(index.Subset(missing).empty());
  EXPECT_TRUE(index.Subset({}).empty());
  // An index that was never read from a file must answer as an empty one.
  EXPECT_FALSE(SoundFontIndex().Has({0, 5}));
  EXPECT_TRUE(SoundFontIndex().Subset(missing).empty());
}

TEST_F(SoundFontCut, FileThatWentAwayCutsToNothing) {
  const std::string path = Write(Assemble(Flatten(Tiny())));
  const SoundFontIndex index = SoundFontIndex::Read(path);
  ASSERT_TRUE(index.ok()) << index.error();
  // The index was read from the whole file, which then shrinks under it. Forty bytes reach just
  // past the id of INAM, so the sample points are gone by the time of the cut, and the result must
  // be empty rather than a partial font.
  fs::resize_file(path, 40);
  const std::vector<PresetId> asked{{0, 5}};
  EXPECT_TRUE(index.Subset(asked).empty());
}

// ---- damaged fonts ----

// The tiny font with its tables, then its file, damaged.
struct DamageCase {
  const char* name;
  // Runs before Assemble, which then writes chunk sizes that fit the damaged table, so the fault
  // lies in the records alone. Null leaves the tables as they are.
  void (*damage_tables)(Raw&);
  // Runs on the finished bytes, where an id or a size can be made to disagree with what follows
  // it. Null leaves the file as it is.
  void (*damage_file)(Bytes&);
  // The whole message, compared exactly, so rewording one in the reader means changing it here.
  const char* error;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFont : public FontFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFont, IsRefusedWithAReason) {
  const DamageCase& c = GetParam();
  Raw raw = Flatten(Tiny());
  // The undamaged font must be accepted first, or a refusal below would prove nothing about the
  // damage.
  ASSERT_TRUE(SoundFontIndex::Read(Write(Assemble(raw))).ok());
  if (c.damage_tables != nullptr) c.damage_tables(raw);
  Bytes file = Assemble(raw);
  if (c.damage_file != nullptr) c.damage_file(file);
  const SoundFontIndex index = SoundFontIndex::Read(Write(file));
  EXPECT_FALSE(index.ok());
  EXPECT_EQ(index.error(), c.error);
  // Bells is in the tiny font, so a false here comes from the refusal: a refused font must offer
  // none of the presets it may have read.
  EXPECT_FALSE(index.Has({0, 5}));
  const std::vector<PresetId> asked{{0, 5}};
  EXPECT_TRUE(index.Subset(asked).empty());
}

// The numbers are chosen against Tiny's tables. Bells' bag index set to 5 goes back, since Strings
// starts at 3. Instrument 4 and sample 5 are the terminal records, one past the last real ones, so
// they test the edge. Bell ends at point 58, so a start of 60 lies behind its end. Changing the
// first letter of an id makes that chunk unknown and therefore missing, with the sizes still
// right.
const DamageCase DamageCases[] = {
    {"empty file", nullptr, [](Bytes& b) { b.clear(); }, "not a SoundFont 2 file"},
    {"not RIFF", nullptr, [](Bytes& b) { b[0] = 'X'; }, "not a SoundFont 2 file"},
    {"wrong RIFF form", nullptr, [](Bytes& b) { b[11] = 'x'; }, "not a SoundFont 2 file"},
    {"truncated", nullptr, [](Bytes& b) { b.resize(b.size() / 2); }, "the file is cut short"},
    {"pdta list size past the end", nullptr,
     [](Bytes& b) { Set32(b, At(b, "pdta") - 4, 0x7FFFFFF0); },
     "a chunk runs past the end of the file"},
    {"smpl size past its list", nullptr, [](Bytes& b) { Set32(b, At(b, "smpl") + 4, 0x10000); },
     "a chunk runs past the end of the file"},
    {"table size past the preset data", nullptr,
     [](Bytes& b) { Set32(b, At(b, "pgen") + 4, 0x1000); }, "the preset data is damaged"},
    {"info chunk past its list", nullptr, [](Bytes& b) { Set32(b, At(b, "INAM") + 4, 0x100); },
     "the file's information is damaged"},
    {"missing pdta", nullptr, [](Bytes& b) { b[At(b, "pdta")] = 'x'; },
     "the file has no preset data"},
    {"missing smpl", nullptr, [](Bytes& b) { b[At(b, "smpl")] = 'x'; },
     "the file has no sample data"},
    {"missing sample table", nullptr, [](Bytes& b) { b[At(b, "shdr")] = 'x'; },
     "the file has no sample table"},
    {"preset table with a broken record", [](Raw& r) { r["phdr"].pop_back(); }, nullptr,
     "the preset table is damaged"},
    {"empty instrument table", [](Raw& r) { r["inst"].clear(); }, nullptr,
     "the instrument table is damaged"},
    {"bag index past the table", [](Raw& r) { Set16(r["phdr"], 4 * 38 + 24, 200); }, nullptr,
     "the preset table is damaged"},
    {"bag indexes going back", [](Raw& r) { Set16(r["phdr"], 1 * 38 + 24, 5); }, nullptr,
     "the preset table is damaged"},
    {"generator index past the table", [](Raw& r) { Set16(r["pbag"], r["pbag"].size() - 4, 90); },
     nullptr, "the preset zones are damaged"},
    {"instrument bag past the table", [](Raw& r) { Set16(r["inst"], 4 * 22 + 20, 90); }, nullptr,
     "the instrument table is damaged"},
    {"modulator index past the table", [](Raw& r) { Set16(r["ibag"], r["ibag"].size() - 2, 9); },
     nullptr, "the instrument zones are damaged"},
    {"instrument index past the table", [](Raw& r) { Set16(r["pgen"], 2, 4); }, nullptr,
     "a preset names a missing instrument"},
    {"sample index past the table", [](Raw& r) { Set16(r["igen"], 2, 5); }, nullptr,
     "an instrument names a missing sample"},
    {"sample range past smpl", [](Raw& r) { Set32(r["shdr"], 4 * 46 + 24, 100000); }, nullptr,
     "a sample lies outside the sample data"},
    {"sample ending before it starts", [](Raw& r) { Set32(r["shdr"], 1 * 46 + 20, 60); }, nullptr,
     "a sample lies outside the sample data"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFont, ::testing::ValuesIn(DamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& p) {
                           // The texts above hold spaces, which a test name can't.
                           return CaseName(p.param.name);
                         });

TEST_F(SoundFontCut, MissingFileSaysWhy) {
  const SoundFontIndex index =
      SoundFontIndex::Read(::testing::TempDir() + "pakumo_no_such_font.sf2");
  EXPECT_FALSE(index.ok());
  // The part after the colon is the system's own text for a file that doesn't exist, so the reason
  // for the failure must reach the caller.
  EXPECT_EQ(index.error(), "can't read: No such file or directory");
}

}  // namespace
}  // namespace pakumo::testing
