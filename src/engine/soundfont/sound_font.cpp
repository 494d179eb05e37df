#include "engine/soundfont/sound_font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

namespace pakumo {
namespace {

// Record sizes of the nine preset-data tables.
constexpr std::size_t PresetSize = 38, BagSize = 4, ModulatorSize = 10, GeneratorSize = 4, InstrumentSize = 22, SampleHeaderSize = 46;
// The generators that name another table's record: the last of their zone.
constexpr std::uint16_t InstrumentGenerator = 41, SampleIdGenerator = 53;
// Sample types: the stereo halves name their partner; ROM samples have no data here.
constexpr std::uint16_t MonoSample = 1, RightSample = 2, LeftSample = 4, LinkedSample = 8, RomSample = 0x8000;
// Zero points after every sample, for the synthesiser's interpolation.
constexpr std::uint32_t SampleGap = 46;

using Table = std::vector<std::uint8_t>;

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// A field of record `index` of a table.
std::uint16_t Field16(const Table& t, std::size_t size, std::size_t index, std::size_t offset) {
  return Get16(t.data() + index * size + offset);
}
std::uint32_t Field32(const Table& t, std::size_t size, std::size_t index, std::size_t offset) {
  return Get32(t.data() + index * size + offset);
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

bool Is(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

class File {
 public:
  explicit File(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (f_ != nullptr) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool open() const { return f_ != nullptr; }
  std::uint64_t Size() {
    if (std::fseek(f_, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(f_);
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
  }
  bool Read(std::uint64_t at, void* out, std::size_t count) {
    if (at > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
    return std::fseek(f_, static_cast<long>(at), SEEK_SET) == 0 &&
           std::fread(out, 1, count, f_) == count;
  }

 private:
  std::FILE* f_;
};

// Appends RIFF chunks; sizes are filled in when a chunk is closed.
struct Writer {
  std::vector<std::uint8_t> out;

  void Tag(const char* tag) { out.insert(out.end(), tag, tag + 4); }
  void Bytes(const void* data, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + count);
  }
  // Returns where the chunk's body starts, for Close.
  std::size_t Open(const char* id, const char* list_type = nullptr) {
    Tag(id);
    out.resize(out.size() + 4);
    const std::size_t body = out.size();
    if (list_type != nullptr) Tag(list_type);
    return body;
  }
  void Close(std::size_t body) {
    Put32(out.data() + body - 4, static_cast<std::uint32_t>(out.size() - body));
    if ((out.size() - body) % 2 != 0) out.push_back(0);
  }
  void Chunk(const char* id, const void* data, std::size_t count) {
    const std::size_t body = Open(id);
    Bytes(data, count);
    Close(body);
  }
};

// Copies one record of `from` to the end of `to`; returns the copy.
std::uint8_t* Append(Table& to, const Table& from, std::size_t size, std::size_t index) {
  to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(index * size),
            from.begin() + static_cast<std::ptrdiff_t>((index + 1) * size));
  return to.data() + to.size() - size;
}

std::uint8_t* AppendZeros(Table& to, std::size_t size) {
  to.resize(to.size() + size);
  return to.data() + to.size() - size;
}

// The zones of one preset or instrument, copied with their generators and
// modulators; the generator `link` gets its index through `map`.
struct Zones {
  const Table& bags;
  const Table& gens;
  const Table& mods;
  std::uint16_t link;

  void Copy(std::size_t first_bag, std::size_t end_bag, const std::vector<std::int32_t>& map,
            Table& new_bags, Table& new_gens, Table& new_mods) const {
    for (std::size_t b = first_bag; b < end_bag; ++b) {
      std::uint8_t* bag = AppendZeros(new_bags, BagSize);
      Put16(bag, static_cast<std::uint32_t>(new_gens.size() / GeneratorSize));
      Put16(bag + 2, static_cast<std::uint32_t>(new_mods.size() / ModulatorSize));
      for (std::size_t g = Field16(bags, BagSize, b, 0); g < Field16(bags, BagSize, b + 1, 0); ++g) {
        std::uint8_t* gen = Append(new_gens, gens, GeneratorSize, g);
        if (Get16(gen) == link) Put16(gen + 2, static_cast<std::uint32_t>(map[Get16(gen + 2)]));
      }
      for (std::size_t m = Field16(bags, BagSize, b, 2); m < Field16(bags, BagSize, b + 1, 2); ++m) {
        Append(new_mods, mods, ModulatorSize, m);
      }
    }
  }

  // Marks in `used` every record the zones' `link` generators name.
  void Mark(std::size_t first_bag, std::size_t end_bag, std::vector<std::int32_t>& used) const {
    for (std::size_t b = first_bag; b < end_bag; ++b) {
      for (std::size_t g = Field16(bags, BagSize, b, 0); g < Field16(bags, BagSize, b + 1, 0); ++g) {
        if (Field16(gens, GeneratorSize, g, 0) == link) used[Field16(gens, GeneratorSize, g, 2)] = 0;
      }
    }
  }
};

// Numbers the marked records in their old order; returns how many there are.
std::int32_t Number(std::vector<std::int32_t>& map) {
  std::int32_t next = 0;
  for (std::int32_t& m : map) {
    if (m >= 0) m = next++;
  }
  return next;
}

bool IsStereo(std::uint16_t type) {
  const std::uint16_t kind = type & static_cast<std::uint16_t>(~RomSample);
  return kind == RightSample || kind == LeftSample || kind == LinkedSample;
}

// A terminal record: its name, zeros, and an index at `offset`.
void Terminal(Table& t, std::size_t size, const char* name, std::size_t offset,
              std::uint32_t index) {
  std::uint8_t* record = AppendZeros(t, size);
  std::memcpy(record, name, std::strlen(name));
  Put16(record + offset, index);
}

}  // namespace

SoundFontIndex SoundFontIndex::Read(const std::string& path) {
  SoundFontIndex font;
  font.path_ = path;
  font.error_ = font.Load();
  if (!font.ok()) {
    for (Table* t : {&font.phdr_, &font.pbag_, &font.pmod_, &font.pgen_, &font.inst_,
                     &font.ibag_, &font.imod_, &font.igen_, &font.shdr_}) {
      Table().swap(*t);
    }
  }
  return font;
}

std::string SoundFontIndex::Load() {
  errno = 0;
  File file(path_);
  if (!file.open()) return std::string("can't read: ") + std::strerror(errno);
  const std::uint64_t size = file.Size();
  std::uint8_t head[12];
  if (size < 12 || !file.Read(0, head, 12) || !Is(head, "RIFF") || !Is(head + 8, "sfbk")) {
    return "not a SoundFont 2 file";
  }
  const std::uint64_t riff_end = 8 + static_cast<std::uint64_t>(Get32(head + 4));
  if (riff_end > size) return "the file is cut short";

  Table info, pdta;
  bool have_info = false, have_pdta = false, have_smpl = false;
  for (std::uint64_t at = 12; at + 8 <= riff_end;) {
    if (!file.Read(at, head, 12)) return "the file is cut short";
    const std::uint64_t chunk_size = Get32(head + 4);
    if (chunk_size > riff_end - at - 8) return "a chunk runs past the end of the file";
    if (Is(head, "LIST") && chunk_size >= 4) {
      const std::uint64_t body = at + 12, body_size = chunk_size - 4;
      if (Is(head + 8, "INFO") || Is(head + 8, "pdta")) {
        Table& to = Is(head + 8, "INFO") ? info : pdta;
        (Is(head + 8, "INFO") ? have_info : have_pdta) = true;
        to.resize(static_cast<std::size_t>(body_size));
        if (!file.Read(body, to.data(), to.size())) return "can't read the file";
      } else if (Is(head + 8, "sdta")) {
        for (std::uint64_t sub = body; sub + 8 <= body + body_size;) {
          std::uint8_t sub_head[8];
          if (!file.Read(sub, sub_head, 8)) return "can't read the file";
          const std::uint64_t sub_size = Get32(sub_head + 4);
          if (sub_size > body + body_size - sub - 8) return "a chunk runs past the end of the file";
          if (Is(sub_head, "smpl") && !have_smpl) {
            have_smpl = true;
            samples_at_ = sub + 8;
            sample_points_ = static_cast<std::uint32_t>(sub_size / 2);
          }
          sub += 8 + sub_size + (sub_size & 1);
        }
      }
    }
    at += 8 + chunk_size + (chunk_size & 1);
  }
  if (!have_pdta) return "the file has no preset data";
  if (!have_smpl) return "the file has no sample data";

  // The sub-chunks of a LIST body, each handed to `take`; false when one runs past the end.
  const auto walk = [](const Table& list, auto take) {
    for (std::size_t at = 0; at + 8 <= list.size();) {
      const std::size_t chunk_size = Get32(list.data() + at + 4);
      if (chunk_size > list.size() - at - 8) return false;
      take(list.data() + at, list.data() + at + 8, chunk_size);
      at += 8 + chunk_size + (chunk_size & 1);
    }
    return true;
  };
  if (have_info) {
    const bool whole = walk(info, [&](const std::uint8_t* id, const std::uint8_t* data,
                                      std::size_t length) {
      if (Is(id, "ifil") && length == 4) std::memcpy(version_, data, 4);
    });
    if (!whole) return "the file's information is damaged";
  }

  struct Wanted {
    const char* id;
    Table* table;
    std::size_t record;
    const char* name;
  };
  const Wanted tables[] = {
      {"phdr", &phdr_, PresetSize, "preset"},         {"pbag", &pbag_, BagSize, "preset zone"},
      {"pmod", &pmod_, ModulatorSize, "preset modulator"}, {"pgen", &pgen_, GeneratorSize, "preset generator"},
      {"inst", &inst_, InstrumentSize, "instrument"},     {"ibag", &ibag_, BagSize, "instrument zone"},
      {"imod", &imod_, ModulatorSize, "instrument modulator"},
      {"igen", &igen_, GeneratorSize, "instrument generator"}, {"shdr", &shdr_, SampleHeaderSize, "sample"}};
  std::uint32_t found = 0;
  const bool whole = walk(pdta, [&](const std::uint8_t* id, const std::uint8_t* data,
                                    std::size_t length) {
    for (std::size_t i = 0; i < std::size(tables); ++i) {
      if (Is(id, tables[i].id) && (found & (1u << i)) == 0) {
        found |= 1u << i;
        tables[i].table->assign(data, data + length);
      }
    }
  });
  if (!whole) return "the preset data is damaged";
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    const Wanted& w = tables[i];
    if ((found & (1u << i)) == 0) return std::string("the file has no ") + w.name + " table";
    if (w.table->empty() || w.table->size() % w.record != 0) {
      return std::string("the ") + w.name + " table is damaged";
    }
  }

  const std::size_t instruments = inst_.size() / InstrumentSize - 1, samples = shdr_.size() / SampleHeaderSize - 1;
  if (!ChainHolds(phdr_, PresetSize, 24, pbag_.size() / BagSize - 1)) return "the preset table is damaged";
  if (!ChainHolds(pbag_, BagSize, 0, pgen_.size() / GeneratorSize) ||
      !ChainHolds(pbag_, BagSize, 2, pmod_.size() / ModulatorSize)) {
    return "the preset zones are damaged";
  }
  if (!ChainHolds(inst_, InstrumentSize, 20, ibag_.size() / BagSize - 1)) {
    return "the instrument table is damaged";
  }
  if (!ChainHolds(ibag_, BagSize, 0, igen_.size() / GeneratorSize) ||
      !ChainHolds(ibag_, BagSize, 2, imod_.size() / ModulatorSize)) {
    return "the instrument zones are damaged";
  }
  // Only the generators inside some zone count; the rest is the terminal.
  const std::size_t preset_gens = Field16(pbag_, BagSize, pbag_.size() / BagSize - 1, 0);
  for (std::size_t g = 0; g < preset_gens; ++g) {
    if (Field16(pgen_, GeneratorSize, g, 0) == InstrumentGenerator && Field16(pgen_, GeneratorSize, g, 2) >= instruments) {
      return "a preset names a missing instrument";
    }
  }
  const std::size_t instrument_gens = Field16(ibag_, BagSize, ibag_.size() / BagSize - 1, 0);
  for (std::size_t g = 0; g < instrument_gens; ++g) {
    if (Field16(igen_, GeneratorSize, g, 0) == SampleIdGenerator && Field16(igen_, GeneratorSize, g, 2) >= samples) {
      return "an instrument names a missing sample";
    }
  }
  for (std::size_t s = 0; s < samples; ++s) {
    if ((Field16(shdr_, SampleHeaderSize, s, 44) & RomSample) != 0) continue;
    const std::uint32_t start = Field32(shdr_, SampleHeaderSize, s, 20), end = Field32(shdr_, SampleHeaderSize, s, 24);
    if (start > end || end > sample_points_) return "a sample lies outside the sample data";
  }
  return {};
}

bool SoundFontIndex::Has(PresetId preset) const {
  const std::size_t count = phdr_.size() / PresetSize;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (Field16(phdr_, PresetSize, i, 20) == preset.program &&
        Field16(phdr_, PresetSize, i, 22) == preset.bank) {
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> SoundFontIndex::Subset(std::span<const PresetId> presets) const {
  if (!ok()) return {};
  const std::size_t preset_count = phdr_.size() / PresetSize - 1;
  const std::size_t instrument_count = inst_.size() / InstrumentSize - 1;
  const std::size_t sample_count = shdr_.size() / SampleHeaderSize - 1;

  // The asked presets the font has, each once, in the font's order.
  std::vector<std::size_t> kept;
  std::vector<PresetId> seen;
  for (std::size_t i = 0; i < preset_count; ++i) {
    const PresetId id{Field16(phdr_, PresetSize, i, 22), Field16(phdr_, PresetSize, i, 20)};
    if (std::find(presets.begin(), presets.end(), id) == presets.end() ||
        std::find(seen.begin(), seen.end(), id) != seen.end()) {
      continue;
    }
    seen.push_back(id);
    kept.push_back(i);
  }
  if (kept.empty()) return {};

  const Zones preset_zones{pbag_, pgen_, pmod_, InstrumentGenerator};
  const Zones instrument_zones{ibag_, igen_, imod_, SampleIdGenerator};
  const auto bags = [](const Table& t, std::size_t size, std::size_t offset, std::size_t i) {
    return std::pair<std::size_t, std::size_t>(Field16(t, size, i, offset),
                                               Field16(t, size, i + 1, offset));
  };

  // Old index -> new index, or -1 when left out.
  std::vector<std::int32_t> instrument_map(instrument_count, -1), sample_map(sample_count, -1);
  for (std::size_t i : kept) {
    const auto [first, end] = bags(phdr_, PresetSize, 24, i);
    preset_zones.Mark(first, end, instrument_map);
  }
  Number(instrument_map);
  for (std::size_t i = 0; i < instrument_count; ++i) {
    if (instrument_map[i] < 0) continue;
    const auto [first, end] = bags(inst_, InstrumentSize, 20, i);
    instrument_zones.Mark(first, end, sample_map);
  }
  // A stereo half keeps its partner, and the partner its own.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t s = 0; s < sample_count; ++s) {
      const std::uint16_t link = Field16(shdr_, SampleHeaderSize, s, 42);
      if (sample_map[s] >= 0 && IsStereo(Field16(shdr_, SampleHeaderSize, s, 44)) && link < sample_count &&
          sample_map[link] < 0) {
        sample_map[link] = 0;
        grew = true;
      }
    }
  }
  Number(sample_map);

  std::uint64_t data_bytes = 0;
  for (std::size_t s = 0; s < sample_count; ++s) {
    if (sample_map[s] >= 0 && (Field16(shdr_, SampleHeaderSize, s, 44) & RomSample) == 0) {
      data_bytes += 2 * (Field32(shdr_, SampleHeaderSize, s, 24) - Field32(shdr_, SampleHeaderSize, s, 20) + SampleGap);
    }
  }
  if (data_bytes > std::numeric_limits<std::uint32_t>::max() - 4096) return {};

  Writer w;
  w.out.reserve(static_cast<std::size_t>(data_bytes) + 4096);
  const std::size_t riff = w.Open("RIFF", "sfbk");

  const std::size_t info = w.Open("LIST", "INFO");
  w.Chunk("ifil", version_, 4);
  w.Chunk("isng", "EMU8000", 8);
  w.Chunk("INAM", "pakumo subset", 14);
  w.Close(info);

  // The kept samples' points, each followed by its gap of silence.
  Table shdr;
  const std::size_t sdta = w.Open("LIST", "sdta");
  const std::size_t smpl = w.Open("smpl");
  File file(path_);
  if (!file.open()) return {};
  for (std::size_t s = 0; s < sample_count; ++s) {
    if (sample_map[s] < 0) continue;
    std::uint8_t* header = Append(shdr, shdr_, SampleHeaderSize, s);
    std::uint16_t type = Get16(header + 44);
    const std::uint16_t link = Get16(header + 42);
    if (IsStereo(type)) {
      if (link < sample_count) {
        Put16(header + 42, static_cast<std::uint32_t>(sample_map[link]));
      } else {  // a partner the font doesn't have: play it alone
        type = static_cast<std::uint16_t>((type & RomSample) | MonoSample);
        Put16(header + 44, type);
        Put16(header + 42, 0);
      }
    }
    if ((type & RomSample) != 0) continue;
    const std::uint32_t start = Get32(header + 20), end = Get32(header + 24);
    const std::size_t points_at = w.out.size() - smpl;
    const auto new_start = static_cast<std::uint32_t>(points_at / 2);
    const std::uint32_t new_end = new_start + (end - start);
    w.out.resize(w.out.size() + 2 * static_cast<std::size_t>(end - start + SampleGap));
    if (!file.Read(samples_at_ + 2 * static_cast<std::uint64_t>(start), w.out.data() + smpl + points_at,
                   2 * static_cast<std::size_t>(end - start))) {
      return {};
    }
    Put32(header + 20, new_start);
    Put32(header + 24, new_end);
    for (std::size_t loop : {28u, 32u}) {
      const std::int64_t moved = static_cast<std::int64_t>(new_start) + Get32(header + loop) -
                                 static_cast<std::int64_t>(start);
      Put32(header + loop, static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, new_start, new_end)));
    }
  }
  w.Close(smpl);
  w.Close(sdta);
  Terminal(shdr, SampleHeaderSize, "EOS", 42, 0);

  // Presets and instruments with their zones, indexes renumbered.
  Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
  for (std::size_t i : kept) {
    Put16(Append(phdr, phdr_, PresetSize, i) + 24, static_cast<std::uint32_t>(pbag.size() / BagSize));
    const auto [first, end] = bags(phdr_, PresetSize, 24, i);
    preset_zones.Copy(first, end, instrument_map, pbag, pgen, pmod);
  }
  for (std::size_t i = 0; i < instrument_count; ++i) {
    if (instrument_map[i] < 0) continue;
    Put16(Append(inst, inst_, InstrumentSize, i) + 20, static_cast<std::uint32_t>(ibag.size() / BagSize));
    const auto [first, end] = bags(inst_, InstrumentSize, 20, i);
    instrument_zones.Copy(first, end, sample_map, ibag, igen, imod);
  }
  Terminal(phdr, PresetSize, "EOP", 24, static_cast<std::uint32_t>(pbag.size() / BagSize));
  Terminal(inst, InstrumentSize, "EOI", 20, static_cast<std::uint32_t>(ibag.size() / BagSize));
  for (auto [bag, gens, mods] : {std::tuple{&pbag, &pgen, &pmod}, std::tuple{&ibag, &igen, &imod}}) {
    std::uint8_t* record = AppendZeros(*bag, BagSize);
    Put16(record, static_cast<std::uint32_t>(gens->size() / GeneratorSize));
    Put16(record + 2, static_cast<std::uint32_t>(mods->size() / ModulatorSize));
    AppendZeros(*gens, GeneratorSize);
    AppendZeros(*mods, ModulatorSize);
  }

  const std::size_t pdta = w.Open("LIST", "pdta");
  const std::pair<const char*, const Table*> chunks[] = {
      {"phdr", &phdr}, {"pbag", &pbag}, {"pmod", &pmod}, {"pgen", &pgen}, {"inst", &inst},
      {"ibag", &ibag}, {"imod", &imod}, {"igen", &igen}, {"shdr", &shdr}};
  for (const auto& [id, table] : chunks) w.Chunk(id, table->data(), table->size());
  w.Close(pdta);
  w.Close(riff);
  return std::move(w.out);
}

}  // namespace pakumo
