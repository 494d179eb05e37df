/*
 * Builds small SoundFont files out of a described Font and reads such files back into one, so that
 * two fonts can be compared. Going out, Flatten turns names, zones and points into tables, with
 * Zones and Ends writing the zone records, and Assemble nests those tables in chunks. Coming back,
 * Split takes the chunks apart and Unflatten follows the table indexes to rebuild the Font. An
 * index is taken from how much a table holds at that moment, so the order of the appends is what
 * makes the numbers right. Describe then turns a preset into text that no longer depends on those
 * indexes.
 */
#include "font_builder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pakumo::testing {
namespace {

namespace fs = std::filesystem;

// Only the low 16 bits are written and higher ones are dropped: 0x7F00 becomes the bytes 00 7F.
void Le16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(Bytes& out, std::uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}
// At most 19 characters are copied into the zeroed field, so a longer name is cut and the last
// byte stays zero.
void Name(Bytes& out, const std::string& name) {
  Bytes field(20, 0);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 19), field.begin());
  out.insert(out.end(), field.begin(), field.end());
}

// A bag stores just where its zone begins, so both indexes are taken before the zone's own records
// are appended; the zone ends where the next bag begins. In Tiny, Dust's one generator comes
// first, so the two zones of Bells get the bags (1, 0) and (2, 1).
void Zones(const std::vector<Zone>& zones, Bytes& bags, Bytes& gens, Bytes& mods) {
  for (const Zone& z : zones) {
    Le16(bags, static_cast<std::uint32_t>(gens.size() / 4));
    Le16(bags, static_cast<std::uint32_t>(mods.size() / 10));
    for (auto [oper, amount] : z.gens) {
      Le16(gens, oper);
      Le16(gens, amount);
    }
    // Each modulator must be exactly 10 bytes, since the indexes are found by dividing the table's
    // size by 10.
    for (const Bytes& m : z.mods) mods.insert(mods.end(), m.begin(), m.end());
  }
}
// Call this once, after the last Zones call on the same tables. The closing bag must point at the
// zeroed terminal records, so it is written before the two tables grow; for Tiny's presets it is
// (7, 2). Without it the last zone would have no end.
void Ends(Bytes& bags, Bytes& gens, Bytes& mods) {
  Le16(bags, static_cast<std::uint32_t>(gens.size() / 4));
  Le16(bags, static_cast<std::uint32_t>(mods.size() / 10));
  gens.resize(gens.size() + 4);
  mods.resize(mods.size() + 10);
}

// The size field counts the body without the pad byte: a body of 189 bytes is stored as size 189
// but takes 190 bytes in the file.
void Chunk(Bytes& out, const std::string& id, const Bytes& body) {
  out.insert(out.end(), id.begin(), id.end());
  Le32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
}
// The four-letter type becomes the start of the body, so the size that Chunk writes around it
// counts those 4 bytes too.
Bytes List(const std::string& type, const Bytes& chunks) {
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), chunks.begin(), chunks.end());
  return body;
}

// The sub-chunks of `body` from `at`, in order.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& body, std::size_t at) {
  std::vector<std::pair<std::string, Bytes>> out;
  // A chunk header takes 8 bytes; fewer bytes than that at the end are ignored.
  while (at + 8 <= body.size()) {
    const std::uint32_t size = Get32(body, at + 4);
    // The loop condition has made sure that 8 bytes follow `at`, so this subtraction can't wrap
    // below zero.
    if (size > body.size() - at - 8) {
      // The test is marked as failed but goes on, with the chunks found before the bad one.
      ADD_FAILURE() << "chunk past the end at " << at;
      break;
    }
    out.emplace_back(std::string(body.begin() + at, body.begin() + at + 4),
                     Bytes(body.begin() + at + 8, body.begin() + at + 8 + size));
    // An odd size is followed by one pad byte, which the size itself doesn't count.
    at += 8 + size + (size & 1);
  }
  return out;
}

// Reads the bags from `first` up to but not including `end`. The offsets b * 4 + 4 and b * 4 + 6
// belong to the next bag, whose start is this zone's end, so a terminal bag must follow the last
// zone.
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

std::string Hex(const Bytes& b) {
  std::string out;
  for (std::uint8_t v : b) {
    out += "0123456789abcdef"[v >> 4];
    out += "0123456789abcdef"[v & 15];
  }
  return out;
}

// The link is left out of the text because it is an index, which a cut may renumber.
std::string DescribeOneSample(const Sample& s) {
  std::uint64_t hash = 1469598103934665603u;  // FNV-1a over the points
  // The cast keeps a negative point to its 16 bits, so -1 is mixed in as 0xFFFF instead of being
  // widened with ones. The product wraps at 64 bits, as unsigned numbers do.
  for (std::int16_t p : s.points) hash = (hash ^ static_cast<std::uint16_t>(p)) * 1099511628211u;
  // Appended piece by piece: GCC 12 warns (-Wrestrict) of "text" + std::string.
  std::string out = s.name;
  for (const std::string& piece :
       {std::string("["), std::to_string(s.points.size()), std::string(" points #"),
        std::to_string(hash), std::string(" loop "), std::to_string(s.loop_start), std::string("-"),
        std::to_string(s.loop_end), std::string(" rate "), std::to_string(s.rate),
        std::string(" key "), std::to_string(s.pitch), std::string(" type "),
        std::to_string(s.type), std::string("]")}) {
    out += piece;
  }
  return out;
}

// A sample, and its partner when it is a stereo half.
std::string DescribeSample(const Font& font, std::size_t index) {
  const Sample& s = font.samples.at(index);
  std::string out = DescribeOneSample(s);
  if (s.type == LeftSample || s.type == RightSample) {
    out += " with ";
    // The partner is described by DescribeOneSample and not by this function, since two halves
    // that name each other would recurse without end.
    out += DescribeOneSample(font.samples.at(s.link));
  }
  return out;
}

// Zones of a preset (whose instrument generators are followed into the
// instrument) or of an instrument (whose sample generators name a sample).
std::string DescribeZones(const Font& font, const std::vector<Zone>& zones, bool of_preset) {
  const std::string indent = of_preset ? "  " : "    ";
  std::string out;
  for (const Zone& z : zones) {
    out += indent;
    out += "zone";
    for (const Bytes& m : z.mods) {
      out += " mod ";
      out += Hex(m);
    }
    for (auto [oper, amount] : z.gens) {
      out += ' ';
      out += std::to_string(oper);
      out += '=';
      if (oper == SampleGen) {
        // Sample and instrument amounts are indexes, so the thing they name is written out in
        // their place; other amounts are written as numbers.
        out += DescribeSample(font, amount);
      } else if (oper == InstrumentGen && of_preset) {
        const Instrument& inst = font.instruments.at(amount);
        out += inst.name;
        out += '\n';
        // Passing false stops the descent at one level: inside an instrument, an operator 41 would
        // be written as a plain number.
        out += DescribeZones(font, inst.zones, false);
      } else {
        out += std::to_string(amount);
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace

// New tables go to the end because Assemble writes them in this order. Adding one may move the
// others, so a reference got earlier holds only as long as no table is added.
Bytes& Raw::operator[](const std::string& id) {
  for (auto& [name, table] : pdta) {
    if (name == id) return table;
  }
  pdta.emplace_back(id, Bytes());
  return pdta.back().second;
}

// Overwrites bytes that are already there and throws when `at` lies past the end, whereas Le16
// appends.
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
// Stops at the first zero or after 20 bytes, so a field with no zero in it is still read.
std::string NameAt(const Bytes& b, std::size_t at) {
  std::string name;
  for (std::size_t i = at; i < at + 20 && b.at(i) != 0; ++i) name += static_cast<char>(b[i]);
  return name;
}
// The search covers the whole file, data included, and gives the file's size when nothing matches.
// A chunk's size lies 4 bytes after its id, and a list's size 4 bytes before its type.
std::size_t At(const Bytes& file, const std::string& id) {
  const auto it = std::search(file.begin(), file.end(), id.begin(), id.end());
  return static_cast<std::size_t>(it - file.begin());
}

Raw Flatten(const Font& font) {
  Raw raw;
  Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  for (const Preset& p : font.presets) {
    Name(phdr, p.name);
    Le16(phdr, p.program);
    Le16(phdr, p.bank);
    // Taken before Zones adds this preset's bags, so it names the first of them.
    Le16(phdr, static_cast<std::uint32_t>(pbag.size() / 4));
    // The name, three 16-bit fields and these 12 zero bytes make up the record of 38.
    phdr.resize(phdr.size() + 12);
    Zones(p.zones, pbag, pgen, pmod);
  }
  Name(phdr, "EOP");
  Le16(phdr, 0);
  Le16(phdr, 0);
  // The terminal record's bag index is the count of zones, 6 for Tiny, and this is what closes the
  // last preset's range.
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
    // Positions count points of two bytes, not bytes. In Tiny, dust lies at 0-4 and 46 zero points
    // follow, so bell starts at 50.
    const auto start = static_cast<std::uint32_t>(raw.smpl.size() / 2);
    for (std::int16_t p : s.points) Le16(raw.smpl, static_cast<std::uint16_t>(p));
    raw.smpl.resize(raw.smpl.size() + 2 * 46);
    Name(shdr, s.name);
    Le32(shdr, start);
    Le32(shdr, start + static_cast<std::uint32_t>(s.points.size()));
    // Loops are kept relative to the sample in a Font but to the whole of smpl in the file: bell's
    // 2-6 becomes 52-56.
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

// Works from the inside out, because Chunk needs the finished body to know its size.
Bytes Assemble(const Raw& raw) {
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

// Starts at 12, past the RIFF id, its size and the form type, none of which is checked here.
Raw Split(const Bytes& file, std::vector<std::pair<std::string, Bytes>>* info) {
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

// Takes its own copy because looking up a table may add one. Each loop stops one record early to
// leave out the terminal record, and writing i + 1 on the left keeps an empty table from wrapping
// below zero.
Font Unflatten(Raw raw) {
  Font font;
  for (std::size_t i = 0; i + 1 < raw["phdr"].size() / 38; ++i) {
    const Bytes& phdr = raw["phdr"];
    // Offset i * 38 + 62 is the bag index of the next record (38 + 24), where this preset's zones
    // end.
    font.presets.push_back(
        {NameAt(phdr, i * 38), Get16(phdr, i * 38 + 22), Get16(phdr, i * 38 + 20),
         ZonesOf(raw, "pbag", "pgen", "pmod", Get16(phdr, i * 38 + 24), Get16(phdr, i * 38 + 62))});
  }
  for (std::size_t i = 0; i + 1 < raw["inst"].size() / 22; ++i) {
    const Bytes& inst = raw["inst"];
    font.instruments.push_back(
        {NameAt(inst, i * 22),
         ZonesOf(raw, "ibag", "igen", "imod", Get16(inst, i * 22 + 20), Get16(inst, i * 22 + 42))});
  }
  for (std::size_t i = 0; i + 1 < raw["shdr"].size() / 46; ++i) {
    const Bytes& h = raw["shdr"];
    const std::size_t at = i * 46;
    const std::uint32_t start = Get32(h, at + 20), end = Get32(h, at + 24);
    Sample s{NameAt(h, at),
             {},
             Get16(h, at + 44),
             Get16(h, at + 42),
             Get32(h, at + 28) - start,
             Get32(h, at + 32) - start,
             Get32(h, at + 36),
             h.at(at + 40)};
    for (std::uint32_t p = start; p < end; ++p) {
      s.points.push_back(static_cast<std::int16_t>(Get16(raw.smpl, 2 * p)));
    }
    font.samples.push_back(s);
  }
  return font;
}

std::string Describe(const Font& font, const Preset& preset) {
  std::string out = preset.name;
  out += ' ';
  out += std::to_string(preset.bank);
  out += ':';
  out += std::to_string(preset.program);
  out += '\n';
  out += DescribeZones(font, preset.zones, true);
  return out;
}

// The pointer leads into `font` and is good only while that font lives unchanged; null means there
// is no such preset.
const Preset* Find(const Font& font, PresetId id) {
  for (const Preset& p : font.presets) {
    if (p.bank == id.bank && p.program == id.program) return &p;
  }
  return nullptr;
}

// The seed stands at both ends, so a record read from a shifted position shows in the comparison.
Bytes Mod(std::uint8_t seed) { return Bytes{seed, 1, 2, 3, 4, 5, 6, 7, 8, seed}; }

// Generator amounts and links are positions in these lists, and tests also reach samples by
// number, such as samples[3] for left, so moving an entry changes what they mean.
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

// Letters after the first of a word keep their case, so "not RIFF" gives "NotRIFF". Two texts that
// differ only in punctuation would give the same name, which GoogleTest refuses within one suite.
std::string CaseName(const std::string& words) {
  std::string name;
  bool word_start = true;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return name;
}

void FontFiles::TearDown() {
  for (const std::string& path : paths_) fs::remove(path);
}

// The process id keeps test programs running side by side apart, and the count of paths keeps the
// files of one test apart.
std::string FontFiles::Write(const Bytes& bytes) {
  const std::string path = ::testing::TempDir() + "pakumo_sound_font_" +
                           std::to_string(::getpid()) + "_" + std::to_string(paths_.size()) +
                           ".sf2";
  // The stream is a temporary, so it is closed and its bytes are written out by the end of this
  // statement, before the caller opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  paths_.push_back(path);
  return path;
}

Bytes FontFiles::ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pakumo::testing
