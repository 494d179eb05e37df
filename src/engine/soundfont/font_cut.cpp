#include "engine/soundfont/font_cut.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/soundfont/riff.h"

namespace pakumo::soundfont {
namespace {

// Zero points after every sample, for the synthesiser's interpolation.
constexpr std::uint32_t SampleGap = 46;

// Old index -> new index, or -1 when left out.
using IndexMap = std::vector<std::int32_t>;

// The zones of one preset or instrument: bags [first, end) of its bag table.
struct BagRange {
  std::size_t first, end;
};

BagRange Bags(const Table& t, std::size_t size, std::size_t bag_at, std::size_t index) {
  return {Field16(t, size, index, bag_at), Field16(t, size, index + 1, bag_at)};
}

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

// A terminal record: its name, zeros, and an index at `offset`.
void Terminal(Table& t, std::size_t size, const char* name, std::size_t offset,
              std::uint32_t index) {
  std::uint8_t* record = AppendZeros(t, size);
  std::memcpy(record, name, std::strlen(name));
  Put16(record + offset, index);
}

// The zones of presets or of instruments, with their generators and
// modulators; the generator `link` names a record of the next table down.
struct Zones {
  const Table& bags;
  const Table& gens;
  const Table& mods;
  std::uint16_t link;

  // Marks in `used` every record the zones' `link` generators name.
  void Mark(BagRange zones, IndexMap& used) const {
    for (std::size_t b = zones.first; b < zones.end; ++b) {
      for (std::size_t g = Field16(bags, BagSize, b, BagGeneratorAt);
           g < Field16(bags, BagSize, b + 1, BagGeneratorAt); ++g) {
        if (Field16(gens, GeneratorSize, g, 0) == link) {
          used[Field16(gens, GeneratorSize, g, GeneratorAmountAt)] = 0;
        }
      }
    }
  }

  // Appends the zones to the new tables, `link` generators renumbered by `map`.
  void Copy(BagRange zones, const IndexMap& map, Table& new_bags, Table& new_gens,
            Table& new_mods) const {
    for (std::size_t b = zones.first; b < zones.end; ++b) {
      std::uint8_t* bag = AppendZeros(new_bags, BagSize);
      Put16(bag + BagGeneratorAt, static_cast<std::uint32_t>(new_gens.size() / GeneratorSize));
      Put16(bag + BagModulatorAt, static_cast<std::uint32_t>(new_mods.size() / ModulatorSize));
      for (std::size_t g = Field16(bags, BagSize, b, BagGeneratorAt);
           g < Field16(bags, BagSize, b + 1, BagGeneratorAt); ++g) {
        std::uint8_t* gen = Append(new_gens, gens, GeneratorSize, g);
        if (Get16(gen) == link) {
          Put16(gen + GeneratorAmountAt,
                static_cast<std::uint32_t>(map[Get16(gen + GeneratorAmountAt)]));
        }
      }
      for (std::size_t m = Field16(bags, BagSize, b, BagModulatorAt);
           m < Field16(bags, BagSize, b + 1, BagModulatorAt); ++m) {
        Append(new_mods, mods, ModulatorSize, m);
      }
    }
  }
};

Zones PresetZones(const FontTables& f) { return {f.pbag, f.pgen, f.pmod, InstrumentGenerator}; }
Zones InstrumentZones(const FontTables& f) { return {f.ibag, f.igen, f.imod, SampleIdGenerator}; }

// Numbers the marked records in their old order.
void Number(IndexMap& map) {
  std::int32_t next = 0;
  for (std::int32_t& m : map) {
    if (m >= 0) m = next++;
  }
}

// The asked presets the font has, each once, in the font's order.
std::vector<std::size_t> KeptPresets(const FontTables& f, std::span<const PresetId> presets) {
  std::vector<std::size_t> kept;
  std::vector<PresetId> seen;
  for (std::size_t i = 0; i < f.presets(); ++i) {
    const PresetId id{Field16(f.phdr, PresetSize, i, PresetBankAt),
                      Field16(f.phdr, PresetSize, i, PresetProgramAt)};
    if (std::find(presets.begin(), presets.end(), id) == presets.end() ||
        std::find(seen.begin(), seen.end(), id) != seen.end()) {
      continue;
    }
    seen.push_back(id);
    kept.push_back(i);
  }
  return kept;
}

// The instruments the kept presets play.
IndexMap UsedInstruments(const FontTables& f, const std::vector<std::size_t>& kept) {
  IndexMap used(f.instruments(), -1);
  const Zones zones = PresetZones(f);
  for (std::size_t i : kept) zones.Mark(Bags(f.phdr, PresetSize, PresetBagAt, i), used);
  Number(used);
  return used;
}

// A stereo half keeps its partner, and the partner its own.
void AddStereoPartners(const FontTables& f, IndexMap& used) {
  std::vector<std::size_t> todo;
  for (std::size_t s = 0; s < used.size(); ++s) {
    if (used[s] >= 0) todo.push_back(s);
  }
  while (!todo.empty()) {
    const std::size_t s = todo.back();
    todo.pop_back();
    const std::uint16_t link = Field16(f.shdr, SampleHeaderSize, s, SampleLinkAt);
    if (IsStereo(Field16(f.shdr, SampleHeaderSize, s, SampleTypeAt)) && link < used.size() &&
        used[link] < 0) {
      used[link] = 0;
      todo.push_back(link);
    }
  }
}

// The samples the used instruments play, with their stereo partners.
IndexMap UsedSamples(const FontTables& f, const IndexMap& instruments) {
  IndexMap used(f.samples(), -1);
  const Zones zones = InstrumentZones(f);
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i] >= 0) zones.Mark(Bags(f.inst, InstrumentSize, InstrumentBagAt, i), used);
  }
  AddStereoPartners(f, used);
  Number(used);
  return used;
}

// The bytes of the cut's smpl chunk: every kept sample's points and its gap.
std::uint64_t SampleDataBytes(const FontTables& f, const IndexMap& samples) {
  std::uint64_t bytes = 0;
  for (std::size_t s = 0; s < samples.size(); ++s) {
    if (samples[s] < 0 || (Field16(f.shdr, SampleHeaderSize, s, SampleTypeAt) & RomSample) != 0) {
      continue;
    }
    const std::uint32_t points = Field32(f.shdr, SampleHeaderSize, s, SampleEndAt) -
                                 Field32(f.shdr, SampleHeaderSize, s, SampleStartAt);
    bytes += 2 * (static_cast<std::uint64_t>(points) + SampleGap);
  }
  return bytes;
}

void WriteInfo(ChunkWriter& w, const FontTables& f) {
  const std::size_t info = w.Open("LIST", "INFO");
  w.Chunk("ifil", f.version, 4);
  w.Chunk("isng", "EMU8000", 8);
  w.Chunk("INAM", "pakumo subset", 14);
  w.Close(info);
}

// Renumbers the partner of a kept stereo half; a half whose partner the font
// doesn't have plays alone. Returns the sample's type.
std::uint16_t RelinkPartner(std::uint8_t* header, const IndexMap& samples) {
  const std::uint16_t type = Get16(header + SampleTypeAt);
  const std::uint16_t link = Get16(header + SampleLinkAt);
  if (!IsStereo(type)) return type;
  if (link < samples.size()) {
    Put16(header + SampleLinkAt, static_cast<std::uint32_t>(samples[link]));
    return type;
  }
  const auto mono = static_cast<std::uint16_t>((type & RomSample) | MonoSample);
  Put16(header + SampleTypeAt, mono);
  Put16(header + SampleLinkAt, 0);
  return mono;
}

// Moves a sample's points to start at `new_start`; its loop moves with them
// and stays within the sample.
void MoveSample(std::uint8_t* header, std::uint32_t new_start) {
  const std::uint32_t start = Get32(header + SampleStartAt);
  const std::uint32_t new_end = new_start + (Get32(header + SampleEndAt) - start);
  Put32(header + SampleStartAt, new_start);
  Put32(header + SampleEndAt, new_end);
  for (std::size_t loop : {SampleLoopStartAt, SampleLoopEndAt}) {
    const std::int64_t moved = static_cast<std::int64_t>(new_start) + Get32(header + loop) -
                               static_cast<std::int64_t>(start);
    Put32(header + loop,
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, new_start, new_end)));
  }
}

// Appends the points of the sample `header` describes, and its gap of
// silence, to the smpl chunk whose body starts at `smpl`; the header follows
// them. False when the file can't be read.
bool CopyPoints(FileReader& file, std::uint64_t samples_at, std::uint8_t* header, ChunkWriter& w,
                std::size_t smpl) {
  const std::uint32_t start = Get32(header + SampleStartAt);
  const std::uint32_t points = Get32(header + SampleEndAt) - start;
  const std::size_t points_at = w.out.size() - smpl;
  w.out.resize(w.out.size() + 2 * static_cast<std::size_t>(points + SampleGap));
  if (!file.Read(samples_at + 2 * static_cast<std::uint64_t>(start),
                 w.out.data() + smpl + points_at, 2 * static_cast<std::size_t>(points))) {
    return false;
  }
  MoveSample(header, static_cast<std::uint32_t>(points_at / 2));
  return true;
}

// The sdta list of the cut; the kept samples' headers, renumbered, go to
// `shdr` with its terminal. False when the font's file can't be read.
bool WriteSamples(ChunkWriter& w, const FontTables& f, const std::string& path,
                  const IndexMap& samples, Table& shdr) {
  const std::size_t sdta = w.Open("LIST", "sdta");
  const std::size_t smpl = w.Open("smpl");
  FileReader file(path);
  if (!file.open()) return false;
  for (std::size_t s = 0; s < samples.size(); ++s) {
    if (samples[s] < 0) continue;
    std::uint8_t* header = Append(shdr, f.shdr, SampleHeaderSize, s);
    if ((RelinkPartner(header, samples) & RomSample) != 0) continue;
    if (!CopyPoints(file, f.samples_at, header, w, smpl)) return false;
  }
  w.Close(smpl);
  w.Close(sdta);
  Terminal(shdr, SampleHeaderSize, "EOS", SampleLinkAt, 0);
  return true;
}

// The nine tables of the cut.
struct CutTables {
  Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

// The terminal zone after the last one, with the terminal generator and
// modulator it points at.
void CloseZones(Table& bags, Table& gens, Table& mods) {
  std::uint8_t* record = AppendZeros(bags, BagSize);
  Put16(record + BagGeneratorAt, static_cast<std::uint32_t>(gens.size() / GeneratorSize));
  Put16(record + BagModulatorAt, static_cast<std::uint32_t>(mods.size() / ModulatorSize));
  AppendZeros(gens, GeneratorSize);
  AppendZeros(mods, ModulatorSize);
}

void CopyPresets(const FontTables& f, const std::vector<std::size_t>& kept,
                 const IndexMap& instruments, CutTables& cut) {
  const Zones zones = PresetZones(f);
  for (std::size_t i : kept) {
    std::uint8_t* preset = Append(cut.phdr, f.phdr, PresetSize, i);
    Put16(preset + PresetBagAt, static_cast<std::uint32_t>(cut.pbag.size() / BagSize));
    zones.Copy(Bags(f.phdr, PresetSize, PresetBagAt, i), instruments, cut.pbag, cut.pgen, cut.pmod);
  }
  Terminal(cut.phdr, PresetSize, "EOP", PresetBagAt,
           static_cast<std::uint32_t>(cut.pbag.size() / BagSize));
  CloseZones(cut.pbag, cut.pgen, cut.pmod);
}

void CopyInstruments(const FontTables& f, const IndexMap& instruments, const IndexMap& samples,
                     CutTables& cut) {
  const Zones zones = InstrumentZones(f);
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i] < 0) continue;
    std::uint8_t* instrument = Append(cut.inst, f.inst, InstrumentSize, i);
    Put16(instrument + InstrumentBagAt, static_cast<std::uint32_t>(cut.ibag.size() / BagSize));
    zones.Copy(Bags(f.inst, InstrumentSize, InstrumentBagAt, i), samples, cut.ibag, cut.igen,
               cut.imod);
  }
  Terminal(cut.inst, InstrumentSize, "EOI", InstrumentBagAt,
           static_cast<std::uint32_t>(cut.ibag.size() / BagSize));
  CloseZones(cut.ibag, cut.igen, cut.imod);
}

void WritePresetData(ChunkWriter& w, const CutTables& cut) {
  const std::pair<const char*, const Table*> chunks[] = {
      {"phdr", &cut.phdr}, {"pbag", &cut.pbag}, {"pmod", &cut.pmod},
      {"pgen", &cut.pgen}, {"inst", &cut.inst}, {"ibag", &cut.ibag},
      {"imod", &cut.imod}, {"igen", &cut.igen}, {"shdr", &cut.shdr}};
  const std::size_t pdta = w.Open("LIST", "pdta");
  for (const auto& [id, table] : chunks) w.Chunk(id, table->data(), table->size());
  w.Close(pdta);
}

}  // namespace

std::vector<std::uint8_t> CutFont(const FontTables& font, const std::string& path,
                                  std::span<const PresetId> presets) {
  const std::vector<std::size_t> kept = KeptPresets(font, presets);
  if (kept.empty()) return {};
  const IndexMap instruments = UsedInstruments(font, kept);
  const IndexMap samples = UsedSamples(font, instruments);
  const std::uint64_t data_bytes = SampleDataBytes(font, samples);
  if (data_bytes > std::numeric_limits<std::uint32_t>::max() - 4096) return {};

  ChunkWriter w;
  w.out.reserve(static_cast<std::size_t>(data_bytes) + 4096);
  const std::size_t riff = w.Open("RIFF", "sfbk");
  WriteInfo(w, font);
  CutTables cut;
  if (!WriteSamples(w, font, path, samples, cut.shdr)) return {};
  CopyPresets(font, kept, instruments, cut);
  CopyInstruments(font, instruments, samples, cut);
  WritePresetData(w, cut);
  w.Close(riff);
  // Every chunk size is written in 32 bits; a bigger cut would lie about them.
  if (w.out.size() > std::numeric_limits<std::uint32_t>::max()) return {};
  return std::move(w.out);
}

}  // namespace pakumo::soundfont
