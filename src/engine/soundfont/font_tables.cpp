#include "engine/soundfont/font_tables.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/soundfont/riff.h"

namespace pakumo::soundfont {
namespace {

// What the lists of the RIFF body hold: the INFO and pdta bodies, and where
// the sample points lie.
struct Lists {
  Table info, pdta;
  bool have_info = false, have_pdta = false, have_smpl = false;
  std::uint64_t samples_at = 0;
  std::uint32_t sample_points = 0;
};

// Where the RIFF chunk ends, after checking that the file is a SoundFont.
std::string ReadRiffEnd(FileReader& file, std::uint64_t& riff_end) {
  const std::uint64_t size = file.Size();
  std::uint8_t head[12];
  if (size < 12 || !file.Read(0, head, 12) || !IsTag(head, "RIFF") || !IsTag(head + 8, "sfbk")) {
    return "not a SoundFont 2 file";
  }
  riff_end = 8 + static_cast<std::uint64_t>(Get32(head + 4));
  if (riff_end > size) return "the file is cut short";
  return {};
}

// Finds the first smpl chunk of the sdta list whose body is `body_size`
// bytes from `body`; the points themselves stay in the file.
std::string FindSamplePoints(FileReader& file, std::uint64_t body, std::uint64_t body_size,
                             Lists& lists) {
  for (std::uint64_t at = body; at + 8 <= body + body_size;) {
    std::uint8_t head[8];
    if (!file.Read(at, head, 8)) return "can't read the file";
    const std::uint64_t size = Get32(head + 4);
    if (size > body + body_size - at - 8) return "a chunk runs past the end of the file";
    if (IsTag(head, "smpl") && !lists.have_smpl) {
      lists.have_smpl = true;
      lists.samples_at = at + 8;
      lists.sample_points = static_cast<std::uint32_t>(size / 2);
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// One list of the RIFF body: INFO and pdta are read whole (the last of each
// wins), sdta is only searched for its sample points, others are skipped.
std::string ReadList(FileReader& file, const std::uint8_t* type, std::uint64_t body,
                     std::uint64_t body_size, Lists& lists) {
  if (IsTag(type, "INFO") || IsTag(type, "pdta")) {
    const bool info = IsTag(type, "INFO");
    Table& to = info ? lists.info : lists.pdta;
    (info ? lists.have_info : lists.have_pdta) = true;
    to.resize(static_cast<std::size_t>(body_size));
    if (!file.Read(body, to.data(), to.size())) return "can't read the file";
  } else if (IsTag(type, "sdta")) {
    return FindSamplePoints(file, body, body_size, lists);
  }
  return {};
}

// The chunks of the RIFF body up to `riff_end`; only lists matter.
std::string ReadLists(FileReader& file, std::uint64_t riff_end, Lists& lists) {
  for (std::uint64_t at = 12; at + 8 <= riff_end;) {
    std::uint8_t head[12];
    if (!file.Read(at, head, 12)) return "the file is cut short";
    const std::uint64_t size = Get32(head + 4);
    if (size > riff_end - at - 8) return "a chunk runs past the end of the file";
    if (IsTag(head, "LIST") && size >= 4) {
      const std::string error = ReadList(file, head + 8, at + 12, size - 4, lists);
      if (!error.empty()) return error;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// The version in the INFO list's ifil chunk, when it has one of the right
// size; false when the list is damaged.
bool ReadVersion(const Table& info, std::uint8_t (&version)[4]) {
  return ForEachChunk(info,
                      [&](const std::uint8_t* id, const std::uint8_t* data, std::size_t size) {
                        if (IsTag(id, "ifil") && size == 4) std::memcpy(version, data, 4);
                      });
}

struct TableChunk {
  const char* id;
  Table FontTables::*table;
  std::size_t record;
  const char* name;  // for the error
};
constexpr TableChunk TableChunks[] = {
    {"phdr", &FontTables::phdr, PresetSize, "preset"},
    {"pbag", &FontTables::pbag, BagSize, "preset zone"},
    {"pmod", &FontTables::pmod, ModulatorSize, "preset modulator"},
    {"pgen", &FontTables::pgen, GeneratorSize, "preset generator"},
    {"inst", &FontTables::inst, InstrumentSize, "instrument"},
    {"ibag", &FontTables::ibag, BagSize, "instrument zone"},
    {"imod", &FontTables::imod, ModulatorSize, "instrument modulator"},
    {"igen", &FontTables::igen, GeneratorSize, "instrument generator"},
    {"shdr", &FontTables::shdr, SampleHeaderSize, "sample"}};

// The first of each of the nine tables in the pdta list, each of whole
// records and holding at least its terminal.
std::string TakeTables(const Table& pdta, FontTables& font) {
  std::uint32_t found = 0;
  const bool whole =
      ForEachChunk(pdta, [&](const std::uint8_t* id, const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < std::size(TableChunks); ++i) {
          if (IsTag(id, TableChunks[i].id) && (found & (1u << i)) == 0) {
            found |= 1u << i;
            (font.*TableChunks[i].table).assign(data, data + size);
          }
        }
      });
  if (!whole) return "the preset data is damaged";
  for (std::size_t i = 0; i < std::size(TableChunks); ++i) {
    const TableChunk& c = TableChunks[i];
    if ((found & (1u << i)) == 0) return std::string("the file has no ") + c.name + " table";
    const Table& table = font.*c.table;
    if (table.empty() || table.size() % c.record != 0) {
      return std::string("the ") + c.name + " table is damaged";
    }
  }
  return {};
}

// Each record's index (at `offset`) starts the range of child records that
// runs to the next record's index: the indexes never go back, and the last
// one stays within `limit`.
bool ChainHolds(const Table& t, std::size_t size, std::size_t offset, std::size_t limit) {
  const std::size_t count = t.size() / size;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (Field16(t, size, i, offset) > Field16(t, size, i + 1, offset)) return false;
  }
  return count > 0 && Field16(t, size, count - 1, offset) <= limit;
}

// Presets and instruments own disjoint runs of zones, and zones disjoint
// runs of generators and modulators, all inside their tables.
std::string CheckChains(const FontTables& f) {
  const std::size_t pbags = f.pbag.size() / BagSize, ibags = f.ibag.size() / BagSize;
  if (!ChainHolds(f.phdr, PresetSize, PresetBagAt, pbags - 1)) return "the preset table is damaged";
  if (!ChainHolds(f.pbag, BagSize, BagGeneratorAt, f.pgen.size() / GeneratorSize) ||
      !ChainHolds(f.pbag, BagSize, BagModulatorAt, f.pmod.size() / ModulatorSize)) {
    return "the preset zones are damaged";
  }
  if (!ChainHolds(f.inst, InstrumentSize, InstrumentBagAt, ibags - 1)) {
    return "the instrument table is damaged";
  }
  if (!ChainHolds(f.ibag, BagSize, BagGeneratorAt, f.igen.size() / GeneratorSize) ||
      !ChainHolds(f.ibag, BagSize, BagModulatorAt, f.imod.size() / ModulatorSize)) {
    return "the instrument zones are damaged";
  }
  return {};
}

// Whether every `link` generator inside some zone names a record below
// `count`; the generators after the last zone's are the terminal.
bool LinksHold(const Table& bags, const Table& gens, std::uint16_t link, std::size_t count) {
  const std::size_t zoned = Field16(bags, BagSize, bags.size() / BagSize - 1, BagGeneratorAt);
  for (std::size_t g = 0; g < zoned; ++g) {
    if (Field16(gens, GeneratorSize, g, 0) == link &&
        Field16(gens, GeneratorSize, g, GeneratorAmountAt) >= count) {
      return false;
    }
  }
  return true;
}

// Every sample with data here has its points inside smpl.
bool SamplesHold(const FontTables& f) {
  for (std::size_t s = 0; s < f.samples(); ++s) {
    if ((Field16(f.shdr, SampleHeaderSize, s, SampleTypeAt) & RomSample) != 0) continue;
    const std::uint32_t start = Field32(f.shdr, SampleHeaderSize, s, SampleStartAt);
    const std::uint32_t end = Field32(f.shdr, SampleHeaderSize, s, SampleEndAt);
    if (start > end || end > f.sample_points) return false;
  }
  return true;
}

std::string CheckLinks(const FontTables& f) {
  if (!LinksHold(f.pbag, f.pgen, InstrumentGenerator, f.instruments())) {
    return "a preset names a missing instrument";
  }
  if (!LinksHold(f.ibag, f.igen, SampleIdGenerator, f.samples())) {
    return "an instrument names a missing sample";
  }
  if (!SamplesHold(f)) return "a sample lies outside the sample data";
  return {};
}

// The tables of the lists read, checked.
std::string TakeFontTables(const Lists& lists, FontTables& font) {
  if (!lists.have_pdta) return "the file has no preset data";
  if (!lists.have_smpl) return "the file has no sample data";
  font.samples_at = lists.samples_at;
  font.sample_points = lists.sample_points;
  if (lists.have_info && !ReadVersion(lists.info, font.version)) {
    return "the file's information is damaged";
  }
  if (std::string error = TakeTables(lists.pdta, font); !error.empty()) return error;
  if (std::string error = CheckChains(font); !error.empty()) return error;
  return CheckLinks(font);
}

}  // namespace

std::uint16_t Field16(const Table& t, std::size_t size, std::size_t index, std::size_t offset) {
  return Get16(t.data() + index * size + offset);
}

std::uint32_t Field32(const Table& t, std::size_t size, std::size_t index, std::size_t offset) {
  return Get32(t.data() + index * size + offset);
}

bool IsStereo(std::uint16_t sample_type) {
  const std::uint16_t kind = sample_type & static_cast<std::uint16_t>(~RomSample);
  return kind == RightSample || kind == LeftSample || kind == LinkedSample;
}

std::string ReadFontTables(const std::string& path, FontTables& font) {
  errno = 0;
  FileReader file(path);
  if (!file.open()) return std::string("can't read: ") + std::strerror(errno);
  std::uint64_t riff_end = 0;
  if (std::string error = ReadRiffEnd(file, riff_end); !error.empty()) return error;
  Lists lists;
  if (std::string error = ReadLists(file, riff_end, lists); !error.empty()) return error;
  return TakeFontTables(lists, font);
}

}  // namespace pakumo::soundfont
