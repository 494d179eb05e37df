// Cutting small fonts out of a big one: the cut keeps exactly the asked
// presets with their instruments, samples and sample points, renumbered; a
// damaged font is refused with a message; FluidSynth plays a cut of the
// General MIDI font just as it plays the whole font.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/soundfont/sound_font.h"

namespace pakumo {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// ---- a font described by names, flattened to tables and back ----

constexpr std::uint16_t InstrumentGen = 41, SampleGen = 53;
constexpr std::uint16_t MonoSample = 1, RightSample = 2, LeftSample = 4;

struct Zone {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> gens;  // operator, amount
  std::vector<Bytes> mods;                                     // 10 bytes each
};
struct Preset {
  std::string name;
  std::uint16_t bank = 0, program = 0;
  std::vector<Zone> zones;
};
struct Instrument {
  std::string name;
  std::vector<Zone> zones;
};
struct Sample {
  std::string name;
  std::vector<std::int16_t> points;
  std::uint16_t type = MonoSample, link = 0;
  std::uint32_t loop_start = 0, loop_end = 0;  // from the sample's first point
  std::uint32_t rate = 22050;
  std::uint8_t pitch = 60;
};
struct Font {
  std::vector<Preset> presets;
  std::vector<Instrument> instruments;
  std::vector<Sample> samples;
};

// The file's pieces: the version, the sample points and the nine tables.
struct Raw {
  Bytes ifil{2, 0, 1, 0};
  Bytes smpl;
  std::vector<std::pair<std::string, Bytes>> pdta;
  Bytes& operator[](const std::string& id) {
    for (auto& [name, table] : pdta) {
      if (name == id) return table;
    }
    pdta.emplace_back(id, Bytes());
    return pdta.back().second;
  }
};

void Le16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(Bytes& out, std::uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
std::uint16_t Get16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return Get16(b, at) | (static_cast<std::uint32_t>(Get16(b, at + 2)) << 16);
}
void Name(Bytes& out, const std::string& name) {
  Bytes field(20, 0);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 19), field.begin());
  out.insert(out.end(), field.begin(), field.end());
}
std::string NameAt(const Bytes& b, std::size_t at) {
  std::string name;
  for (std::size_t i = at; i < at + 20 && b.at(i) != 0; ++i) name += static_cast<char>(b[i]);
  return name;
}

void Zones(const std::vector<Zone>& zones, Bytes& bags, Bytes& gens, Bytes& mods) {
  for (const Zone& z : zones) {
    Le16(bags, static_cast<std::uint32_t>(gens.size() / 4));
    Le16(bags, static_cast<std::uint32_t>(mods.size() / 10));
    for (auto [oper, amount] : z.gens) {
      Le16(gens, oper);
      Le16(gens, amount);
    }
    for (const Bytes& m : z.mods) mods.insert(mods.end(), m.begin(), m.end());
  }
}
void Ends(Bytes& bags, Bytes& gens, Bytes& mods) {
  Le16(bags, static_cast<std::uint32_t>(gens.size() / 4));
  Le16(bags, static_cast<std::uint32_t>(mods.size() / 10));
  gens.resize(gens.size() + 4);
  mods.resize(mods.size() + 10);
}

Raw Flatten(const Font& font) {
  Raw raw;
  Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  for (const Preset& p : font.presets) {
    Name(phdr, p.name);
    Le16(phdr, p.program);
    Le16(phdr, p.bank);
    Le16(phdr, static_cast<std::uint32_t>(pbag.size() / 4));
    phdr.resize(phdr.size() + 12);
    Zones(p.zones, pbag, pgen, pmod);
  }
  Name(phdr, "EOP");
  Le16(phdr, 0);
  Le16(phdr, 0);
  Le16(phdr, static_cast<std::uint32_t>(pbag.size() / 4));
  phdr.resize(phdr.size() + 12);
  Ends(pbag, pgen, pmod);
  for (const Instrument& i : font.instruments) {
    Name(inst, i.name);
    Le16(inst, static_cast<std::uint32_t>(ibag.size() / 4));
    Zones(i.zones, ibag, igen, imod);
  }
  Name(inst, "EOI");
  Le16(inst, static_cast<std::uint32_t>(ibag.size() / 4));
  Ends(ibag, igen, imod);
  for (const Sample& s : font.samples) {
    const auto start = static_cast<std::uint32_t>(raw.smpl.size() / 2);
    for (std::int16_t p : s.points) Le16(raw.smpl, static_cast<std::uint16_t>(p));
    raw.smpl.resize(raw.smpl.size() + 2 * 46);
    Name(shdr, s.name);
    Le32(shdr, start);
    Le32(shdr, start + static_cast<std::uint32_t>(s.points.size()));
    Le32(shdr, start + s.loop_start);
    Le32(shdr, start + s.loop_end);
    Le32(shdr, s.rate);
    shdr.push_back(s.pitch);
    shdr.push_back(0);
    Le16(shdr, s.link);
    Le16(shdr, s.type);
  }
  Name(shdr, "EOS");
  shdr.resize(shdr.size() + 26);
  raw.pdta = {{"phdr", phdr}, {"pbag", pbag}, {"pmod", pmod}, {"pgen", pgen}, {"inst", inst},
              {"ibag", ibag}, {"imod", imod}, {"igen", igen}, {"shdr", shdr}};
  return raw;
}

void Chunk(Bytes& out, const std::string& id, const Bytes& body) {
  out.insert(out.end(), id.begin(), id.end());
  Le32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
}
Bytes List(const std::string& type, const Bytes& chunks) {
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), chunks.begin(), chunks.end());
  return body;
}

Bytes Assemble(Raw raw) {
  Bytes info, sdta, pdta;
  Chunk(info, "ifil", raw.ifil);
  Chunk(info, "INAM", Bytes{'t', 'i', 'n', 'y', 0, 0});
  Chunk(sdta, "smpl", raw.smpl);
  for (const auto& [id, table] : raw.pdta) Chunk(pdta, id, table);
  Bytes lists;
  Chunk(lists, "LIST", List("INFO", info));
  Chunk(lists, "LIST", List("sdta", sdta));
  Chunk(lists, "LIST", List("pdta", pdta));
  Bytes file;
  Chunk(file, "RIFF", List("sfbk", lists));
  return file;
}

// The sub-chunks of `body` from `at`, by id (the first of each).
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& body, std::size_t at) {
  std::vector<std::pair<std::string, Bytes>> out;
  while (at + 8 <= body.size()) {
    const std::uint32_t size = Get32(body, at + 4);
    if (size > body.size() - at - 8) {
      ADD_FAILURE() << "chunk past the end at " << at;
      break;
    }
    out.emplace_back(std::string(body.begin() + at, body.begin() + at + 4),
                     Bytes(body.begin() + at + 8, body.begin() + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  return out;
}

// Splits a whole file into its pieces; `info` gets the INFO chunks.
Raw Split(const Bytes& file, std::vector<std::pair<std::string, Bytes>>* info = nullptr) {
  Raw raw;
  for (auto& [id, body] : Chunks(file, 12)) {
    if (id != "LIST" || body.size() < 4) continue;
    const std::string type(body.begin(), body.begin() + 4);
    for (auto& [sub, data] : Chunks(body, 4)) {
      if (type == "INFO" && info != nullptr) info->emplace_back(sub, data);
      if (type == "INFO" && sub == "ifil") raw.ifil = data;
      if (type == "sdta" && sub == "smpl") raw.smpl = data;
      if (type == "pdta") raw[sub] = data;
    }
  }
  return raw;
}

std::vector<Zone> ZonesOf(Raw& raw, const char* bags, const char* gens, const char* mods,
                          std::size_t first, std::size_t end) {
  std::vector<Zone> zones;
  for (std::size_t b = first; b < end; ++b) {
    Zone z;
    for (std::size_t g = Get16(raw[bags], b * 4); g < Get16(raw[bags], b * 4 + 4); ++g) {
      z.gens.emplace_back(Get16(raw[gens], g * 4), Get16(raw[gens], g * 4 + 2));
    }
    for (std::size_t m = Get16(raw[bags], b * 4 + 2); m < Get16(raw[bags], b * 4 + 6); ++m) {
      z.mods.emplace_back(raw[mods].begin() + m * 10, raw[mods].begin() + m * 10 + 10);
    }
    zones.push_back(z);
  }
  return zones;
}

Font Unflatten(Raw raw) {
  Font font;
  for (std::size_t i = 0; i + 1 < raw["phdr"].size() / 38; ++i) {
    const Bytes& phdr = raw["phdr"];
    font.presets.push_back({NameAt(phdr, i * 38), Get16(phdr, i * 38 + 22), Get16(phdr, i * 38 + 20),
                            ZonesOf(raw, "pbag", "pgen", "pmod", Get16(phdr, i * 38 + 24),
                                    Get16(phdr, i * 38 + 62))});
  }
  for (std::size_t i = 0; i + 1 < raw["inst"].size() / 22; ++i) {
    const Bytes& inst = raw["inst"];
    font.instruments.push_back({NameAt(inst, i * 22), ZonesOf(raw, "ibag", "igen", "imod",
                                                              Get16(inst, i * 22 + 20),
                                                              Get16(inst, i * 22 + 42))});
  }
  for (std::size_t i = 0; i + 1 < raw["shdr"].size() / 46; ++i) {
    const Bytes& h = raw["shdr"];
    const std::size_t at = i * 46;
    const std::uint32_t start = Get32(h, at + 20), end = Get32(h, at + 24);
    Sample s{NameAt(h, at), {}, Get16(h, at + 44), Get16(h, at + 42),
             Get32(h, at + 28) - start, Get32(h, at + 32) - start, Get32(h, at + 36), h.at(at + 40)};
    for (std::uint32_t p = start; p < end; ++p) {
      s.points.push_back(static_cast<std::int16_t>(Get16(raw.smpl, 2 * p)));
    }
    font.samples.push_back(s);
  }
  return font;
}

// Everything a preset plays, instruments and samples given by their contents
// rather than their indexes, so that a renumbered copy reads the same.
std::string Describe(const Font& font, const Preset& preset) {
  const auto hex = [](const Bytes& b) {
    std::string out;
    for (std::uint8_t v : b) out += "0123456789abcdef"[v >> 4], out += "0123456789abcdef"[v & 15];
    return out;
  };
  const auto sample = [&](std::size_t i) {
    const Sample& s = font.samples.at(i);
    std::uint64_t hash = 1469598103934665603u;  // FNV-1a over the points
    for (std::int16_t p : s.points) hash = (hash ^ static_cast<std::uint16_t>(p)) * 1099511628211u;
    return s.name + "[" + std::to_string(s.points.size()) + " points #" + std::to_string(hash) +
           " loop " + std::to_string(s.loop_start) + "-" + std::to_string(s.loop_end) + " rate " +
           std::to_string(s.rate) + " key " + std::to_string(s.pitch) + " type " +
           std::to_string(s.type) + "]";
  };
  const auto zones = [&](const std::vector<Zone>& list, auto&& linked, const std::string& indent) {
    std::string out;
    for (const Zone& z : list) {
      out += indent + "zone";
      for (const Bytes& m : z.mods) out += " mod " + hex(m);
      for (auto [oper, amount] : z.gens) {
        out += " " + std::to_string(oper) + "=";
        out += oper == InstrumentGen || oper == SampleGen ? linked(oper, amount)
                                                            : std::to_string(amount);
      }
      out += "\n";
    }
    return out;
  };
  const auto linked = [&](std::uint16_t oper, std::uint16_t amount) -> std::string {
    if (oper == SampleGen) {
      const Sample& s = font.samples.at(amount);
      const bool stereo = s.type == LeftSample || s.type == RightSample;
      return sample(amount) + (stereo ? " with " + sample(s.link) : std::string());
    }
    const Instrument& inst = font.instruments.at(amount);
    return inst.name + "\n" + zones(inst.zones, [&](std::uint16_t o, std::uint16_t a) {
      const Sample& s = font.samples.at(a);
      const bool stereo = s.type == LeftSample || s.type == RightSample;
      return o == SampleGen ? sample(a) + (stereo ? " with " + sample(s.link) : std::string())
                             : std::to_string(a);
    }, "    ");
  };
  return preset.name + " " + std::to_string(preset.bank) + ":" + std::to_string(preset.program) +
         "\n" + zones(preset.zones, linked, "  ");
}

const Preset* Find(const Font& font, PresetId id) {
  for (const Preset& p : font.presets) {
    if (p.bank == id.bank && p.program == id.program) return &p;
  }
  return nullptr;
}

Bytes Mod(std::uint8_t seed) { return Bytes{seed, 1, 2, 3, 4, 5, 6, 7, 8, seed}; }

// Four presets over four instruments and five samples; the first instrument
// and sample are used only by a preset that is never asked for, so every
// kept index moves.
Font Tiny() {
  Font f;
  f.samples = {
      {"dust", {9, 9, 9, 9}},
      {"bell", {100, -200, 300, -400, 500, -600, 700, -800}, MonoSample, 0, 2, 6, 32000, 72},
      {"right", {11, 12, 13, 14, 15}, RightSample, 3, 1, 4},
      {"left", {-11, -12, -13, -14, -15}, LeftSample, 2, 1, 4},
      {"thud", {-5, 5, -5}, MonoSample, 0, 0, 2, 11025, 36},
  };
  f.instruments = {
      {"dusty", {{{{SampleGen, 0}}, {}}}},
      // A global zone (pan, with a modulator), then a key range and the sample.
      {"bells", {{{{17, 200}}, {Mod(1)}}, {{{43, 0x7F00}, {SampleGen, 1}}, {}}}},
      // Names only the left half: the right comes with it.
      {"strings", {{{{SampleGen, 3}}, {Mod(2)}}}},
      {"drum", {{{{SampleGen, 4}}, {}}}},
  };
  f.presets = {
      {"Dust", 0, 9, {{{{InstrumentGen, 0}}, {}}}},
      // A global zone: coarse tune and a modulator, no instrument.
      {"Bells", 0, 5, {{{{51, 2}}, {Mod(3)}}, {{{InstrumentGen, 1}}, {}}}},
      {"Strings", 0, 7, {{{{InstrumentGen, 2}}, {}}}},
      {"Kit", 128, 0, {{{{InstrumentGen, 3}}, {}}, {{{43, 0x2010}, {InstrumentGen, 1}}, {Mod(4)}}}},
  };
  return f;
}

class SoundFontFiles : public testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& path : paths_) fs::remove(path);
  }
  std::string Write(const Bytes& bytes) {
    const std::string path = testing::TempDir() + "pakumo_sound_font_" +
                             std::to_string(::getpid()) + "_" + std::to_string(paths_.size()) +
                             ".sf2";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    paths_.push_back(path);
    return path;
  }
  Bytes ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::vector<std::string> paths_;
};

// ---- the cut of the tiny font ----

struct SubsetCase {
  const char* name;
  std::vector<PresetId> asked;
  std::vector<std::string> presets;  // kept, in the font's order
  std::vector<std::string> instruments;
  std::vector<std::string> samples;
};

TEST_F(SoundFontFiles, SubsetKeepsWhatTheAskedPresetsPlay) {
  const SubsetCase cases[] = {
      {"global zones and a shared instrument", {{128, 0}, {0, 5}, {0, 99}},
       {"Bells", "Kit"}, {"bells", "drum"}, {"bell", "thud"}},
      {"a stereo half brings its partner", {{0, 7}}, {"Strings"}, {"strings"}, {"right", "left"}},
      {"asked twice, kept once", {{0, 7}, {0, 7}, {0, 5}},
       {"Bells", "Strings"}, {"bells", "strings"}, {"bell", "right", "left"}},
      {"everything", {{0, 9}, {0, 5}, {0, 7}, {128, 0}},
       {"Dust", "Bells", "Strings", "Kit"}, {"dusty", "bells", "strings", "drum"},
       {"dust", "bell", "right", "left", "thud"}},
  };
  const Font tiny = Tiny();
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  for (const SubsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes subset = index.Subset(c.asked);
    ASSERT_FALSE(subset.empty());

    const SoundFontIndex again = SoundFontIndex::Read(Write(subset));
    ASSERT_TRUE(again.ok()) << again.error();
    for (const Preset& p : tiny.presets) {
      const bool asked = std::find(c.asked.begin(), c.asked.end(), PresetId{p.bank, p.program}) !=
                         c.asked.end();
      EXPECT_EQ(again.Has({p.bank, p.program}), asked) << p.name;
    }

    std::vector<std::pair<std::string, Bytes>> info;
    Raw raw = Split(subset, &info);
    const Font cut = Unflatten(raw);
    std::vector<std::string> names;
    for (const Preset& p : cut.presets) names.push_back(p.name);
    EXPECT_EQ(names, c.presets);
    names.clear();
    for (const Instrument& i : cut.instruments) names.push_back(i.name);
    EXPECT_EQ(names, c.instruments);
    names.clear();
    for (const Sample& s : cut.samples) names.push_back(s.name);
    EXPECT_EQ(names, c.samples);

    // Zones, generators, modulators, instruments and sample points all as before.
    for (const Preset& p : cut.presets) {
      EXPECT_EQ(Describe(cut, p), Describe(tiny, *Find(tiny, {p.bank, p.program})));
    }
    EXPECT_EQ(raw.ifil, (Bytes{2, 0, 1, 0}));
    EXPECT_EQ(info.at(1), (std::pair<std::string, Bytes>("isng", Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0})));
  }
}

// The terminal records close every table, and every sample is followed by
// 46 zero points before the next one starts.
TEST_F(SoundFontFiles, SubsetTablesEndAsTheFormatAsks) {
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(Tiny()))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 5}, {0, 7}};
  Raw raw = Split(index.Subset(asked));

  const auto count = [&](const char* id, std::size_t size) {
    EXPECT_EQ(raw[id].size() % size, 0u) << id;
    return raw[id].size() / size;
  };
  const std::size_t phdr = count("phdr", 38), pbag = count("pbag", 4), pmod = count("pmod", 10),
                    pgen = count("pgen", 4), inst = count("inst", 22), ibag = count("ibag", 4),
                    imod = count("imod", 10), igen = count("igen", 4), shdr = count("shdr", 46);
  ASSERT_EQ(raw.pdta.size(), 9u);
  EXPECT_EQ(NameAt(raw["phdr"], (phdr - 1) * 38), "EOP");
  EXPECT_EQ(Get16(raw["phdr"], (phdr - 1) * 38 + 24), pbag - 1);
  EXPECT_EQ(Get16(raw["pbag"], (pbag - 1) * 4), pgen - 1);
  EXPECT_EQ(Get16(raw["pbag"], (pbag - 1) * 4 + 2), pmod - 1);
  EXPECT_EQ(NameAt(raw["inst"], (inst - 1) * 22), "EOI");
  EXPECT_EQ(Get16(raw["inst"], (inst - 1) * 22 + 20), ibag - 1);
  EXPECT_EQ(Get16(raw["ibag"], (ibag - 1) * 4), igen - 1);
  EXPECT_EQ(Get16(raw["ibag"], (ibag - 1) * 4 + 2), imod - 1);
  EXPECT_EQ(NameAt(raw["shdr"], (shdr - 1) * 46), "EOS");
  for (const char* id : {"pmod", "pgen", "imod", "igen"}) {
    const Bytes& t = raw[id];
    const std::size_t size = id[1] == 'm' ? 10 : 4;
    EXPECT_TRUE(std::all_of(t.end() - static_cast<std::ptrdiff_t>(size), t.end(),
                            [](std::uint8_t b) { return b == 0; }))
        << id;
  }

  std::uint32_t next = 0;
  for (std::size_t s = 0; s + 1 < shdr; ++s) {
    const std::uint32_t start = Get32(raw["shdr"], s * 46 + 20), end = Get32(raw["shdr"], s * 46 + 24);
    EXPECT_EQ(start, next) << s;
    for (std::uint32_t p = end; p < end + 46; ++p) EXPECT_EQ(Get16(raw.smpl, 2 * p), 0) << s;
    next = end + 46;
  }
  EXPECT_EQ(raw.smpl.size(), 2u * next);
}

TEST_F(SoundFontFiles, HalfWithoutItsPartnerPlaysAlone) {
  Font tiny = Tiny();
  tiny.samples[3].link = 40;  // no such sample
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(tiny))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 7}};
  const Font cut = Unflatten(Split(index.Subset(asked)));
  ASSERT_EQ(cut.samples.size(), 1u);
  EXPECT_EQ(cut.samples[0].name, "left");
  EXPECT_EQ(cut.samples[0].type, MonoSample);
  EXPECT_EQ(cut.samples[0].points, tiny.samples[3].points);
}

TEST_F(SoundFontFiles, NothingToCutGivesNothing) {
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(Tiny()))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> missing{{0, 1}, {1, 5}};
  EXPECT_TRUE(index.Subset(missing).empty());
  EXPECT_TRUE(index.Subset({}).empty());
  EXPECT_FALSE(SoundFontIndex().Has({0, 5}));
  EXPECT_TRUE(SoundFontIndex().Subset(missing).empty());
}

TEST_F(SoundFontFiles, SubsetOfAFileThatWentAwayIsEmpty) {
  const std::string path = Write(Assemble(Flatten(Tiny())));
  const SoundFontIndex index = SoundFontIndex::Read(path);
  ASSERT_TRUE(index.ok()) << index.error();
  fs::resize_file(path, 40);
  const std::vector<PresetId> asked{{0, 5}};
  EXPECT_TRUE(index.Subset(asked).empty());
}

// ---- damaged fonts ----

// Where `id` (a chunk id or LIST type) first lies in the file.
std::size_t At(const Bytes& file, const std::string& id) {
  const auto it = std::search(file.begin(), file.end(), id.begin(), id.end());
  return static_cast<std::size_t>(it - file.begin());
}

struct DamageCase {
  const char* name;
  Bytes (*make)();
  const char* error;
};

TEST_F(SoundFontFiles, DamagedFontsAreRefusedWithAReason) {
  static const auto good = [] { return Assemble(Flatten(Tiny())); };
  const DamageCase cases[] = {
      {"empty file", [] { return Bytes(); }, "not a SoundFont 2 file"},
      {"not RIFF", [] { Bytes b = good(); b[0] = 'X'; return b; }, "not a SoundFont 2 file"},
      {"wrong RIFF form", [] { Bytes b = good(); b[11] = 'x'; return b; }, "not a SoundFont 2 file"},
      {"truncated", [] { Bytes b = good(); b.resize(b.size() / 2); return b; }, "the file is cut short"},
      {"pdta list size past the end",
       [] { Bytes b = good(); Set32(b, At(b, "pdta") - 4, 0x7FFFFFF0); return b; },
       "a chunk runs past the end of the file"},
      {"smpl size past its list",
       [] { Bytes b = good(); Set32(b, At(b, "smpl") + 4, 0x10000); return b; },
       "a chunk runs past the end of the file"},
      {"table size past the preset data",
       [] { Bytes b = good(); Set32(b, At(b, "pgen") + 4, 0x1000); return b; },
       "the preset data is damaged"},
      {"missing pdta", [] { Bytes b = good(); b[At(b, "pdta")] = 'x'; return b; },
       "the file has no preset data"},
      {"missing smpl", [] { Bytes b = good(); b[At(b, "smpl")] = 'x'; return b; },
       "the file has no sample data"},
      {"missing sample table", [] { Bytes b = good(); b[At(b, "shdr")] = 'x'; return b; },
       "the file has no sample table"},
      {"preset table with a broken record",
       [] { Raw r = Flatten(Tiny()); r["phdr"].pop_back(); return Assemble(r); },
       "the preset table is damaged"},
      {"empty instrument table",
       [] { Raw r = Flatten(Tiny()); r["inst"].clear(); return Assemble(r); },
       "the instrument table is damaged"},
      {"bag index past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["phdr"], 4 * 38 + 24, 200); return Assemble(r); },
       "the preset table is damaged"},
      {"bag indexes going back",
       [] { Raw r = Flatten(Tiny()); Set16(r["phdr"], 1 * 38 + 24, 5); return Assemble(r); },
       "the preset table is damaged"},
      {"generator index past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["pbag"], r["pbag"].size() - 4, 90); return Assemble(r); },
       "the preset zones are damaged"},
      {"instrument bag past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["inst"], 4 * 22 + 20, 90); return Assemble(r); },
       "the instrument table is damaged"},
      {"modulator index past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["ibag"], r["ibag"].size() - 2, 9); return Assemble(r); },
       "the instrument zones are damaged"},
      {"instrument index past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["pgen"], 2, 4); return Assemble(r); },
       "a preset names a missing instrument"},
      {"sample index past the table",
       [] { Raw r = Flatten(Tiny()); Set16(r["igen"], 2, 5); return Assemble(r); },
       "an instrument names a missing sample"},
      {"sample range past smpl",
       [] { Raw r = Flatten(Tiny()); Set32(r["shdr"], 4 * 46 + 24, 100000); return Assemble(r); },
       "a sample lies outside the sample data"},
      {"sample ending before it starts",
       [] { Raw r = Flatten(Tiny()); Set32(r["shdr"], 1 * 46 + 20, 60); return Assemble(r); },
       "a sample lies outside the sample data"},
  };
  ASSERT_TRUE(SoundFontIndex::Read(Write(good())).ok());
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundFontIndex index = SoundFontIndex::Read(Write(c.make()));
    EXPECT_FALSE(index.ok());
    EXPECT_EQ(index.error(), c.error);
    EXPECT_FALSE(index.Has({0, 5}));
    const std::vector<PresetId> asked{{0, 5}};
    EXPECT_TRUE(index.Subset(asked).empty());
  }
}

TEST_F(SoundFontFiles, MissingFileSaysWhy) {
  const SoundFontIndex index = SoundFontIndex::Read(testing::TempDir() + "pakumo_no_such_font.sf2");
  EXPECT_FALSE(index.ok());
  EXPECT_EQ(index.error(), "can't read: No such file or directory");
}

// ---- the General MIDI font through FluidSynth ----

const char GeneralMidi[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void Quiet(int, const char*, void*) {}

// The loudest point of a note played for a fifth of a second, or -1 when the
// font or the preset can't be loaded.
int Peak(const std::string& font, PresetId preset, int key) {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    fluid_set_log_function(level, Quiet, nullptr);
  }
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_synth_t* synth = new_fluid_synth(settings);
  int peak = -1;
  const int id = fluid_synth_sfload(synth, font.c_str(), 0);
  if (id != FLUID_FAILED &&
      fluid_sfont_get_preset(fluid_synth_get_sfont_by_id(synth, id), preset.bank, preset.program) &&
      fluid_synth_program_select(synth, 0, id, preset.bank, preset.program) == FLUID_OK &&
      fluid_synth_noteon(synth, 0, key, 110) == FLUID_OK) {
    std::vector<std::int16_t> left(8820), right(8820);
    fluid_synth_write_s16(synth, 8820, left.data(), 0, 1, right.data(), 0, 1);
    peak = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
      peak = std::max({peak, std::abs(int{left[i]}), std::abs(int{right[i]})});
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return peak;
}

TEST_F(SoundFontFiles, GeneralMidiSubsetSoundsLikeTheWholeFont) {
  if (!fs::exists(GeneralMidi)) GTEST_SKIP() << "no " << GeneralMidi;
  const SoundFontIndex index = SoundFontIndex::Read(GeneralMidi);
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 73}, {0, 12}, {0, 33}, {128, 0}};
  const Bytes subset = index.Subset(asked);
  ASSERT_FALSE(subset.empty());
  EXPECT_LT(subset.size(), fs::file_size(GeneralMidi) / 2);
  const std::string path = Write(subset);

  // The same zones and sample points, read back by a parser of our own.
  const Font whole = Unflatten(Split(ReadBack(GeneralMidi)));
  const Font cut = Unflatten(Split(subset));
  ASSERT_EQ(cut.presets.size(), asked.size());
  for (const Preset& p : cut.presets) {
    const Preset* original = Find(whole, {p.bank, p.program});
    ASSERT_NE(original, nullptr) << p.name;
    EXPECT_EQ(Describe(cut, p), Describe(whole, *original));
  }

  struct Note {
    PresetId preset;
    int key;
  };
  const Note notes[] = {{{0, 73}, 72}, {{0, 12}, 67}, {{0, 33}, 40}, {{128, 0}, 38}, {{128, 0}, 42}};
  for (const Note& n : notes) {
    SCOPED_TRACE(std::to_string(n.preset.bank) + ":" + std::to_string(n.preset.program) + " key " +
                 std::to_string(n.key));
    const int full = Peak(GeneralMidi, n.preset, n.key);
    const int small = Peak(path, n.preset, n.key);
    EXPECT_GT(full, 500);
    EXPECT_NEAR(small, full, full * 0.03);
  }
  EXPECT_EQ(Peak(path, {0, 0}, 60), -1);  // the piano was left out
}

}  // namespace
}  // namespace pakumo
