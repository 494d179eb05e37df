// The nine preset-data tables of a SoundFont 2 file as they lie in it, the
// fields of their records, and reading them with every count and index
// checked, so that the cutter can follow them without looking again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pakumo::soundfont {

using Table = std::vector<std::uint8_t>;  // whole records, terminal included

// Record sizes of the nine tables.
constexpr std::size_t PresetSize = 38, BagSize = 4, ModulatorSize = 10, GeneratorSize = 4,
                      InstrumentSize = 22, SampleHeaderSize = 46;
// Where the fields lie in their records. A preset's or instrument's bag
// index starts its zones, which run to the next record's index; so do a
// bag's generator and modulator indexes.
constexpr std::size_t PresetProgramAt = 20, PresetBankAt = 22, PresetBagAt = 24,
                      InstrumentBagAt = 20, BagGeneratorAt = 0, BagModulatorAt = 2,
                      GeneratorAmountAt = 2, SampleStartAt = 20, SampleEndAt = 24,
                      SampleLoopStartAt = 28, SampleLoopEndAt = 32, SampleLinkAt = 42,
                      SampleTypeAt = 44;
// The generators that name another table's record: the last of their zone.
constexpr std::uint16_t InstrumentGenerator = 41, SampleIdGenerator = 53;
// Sample types: the stereo halves name their partner; ROM samples have no
// data in the file.
constexpr std::uint16_t MonoSample = 1, RightSample = 2, LeftSample = 4, LinkedSample = 8,
                        RomSample = 0x8000;

// A field of record `index` of a table.
std::uint16_t Field16(const Table& t, std::size_t size, std::size_t index, std::size_t offset);
std::uint32_t Field32(const Table& t, std::size_t size, std::size_t index, std::size_t offset);

bool IsStereo(std::uint16_t sample_type);

struct FontTables {
  std::uint8_t version[4] = {2, 0, 1, 0};  // ifil: major, minor (u16 each)
  std::uint64_t samples_at = 0;            // file offset of the smpl chunk's data
  std::uint32_t sample_points = 0;         // 16-bit points in smpl
  Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;

  // Records before the terminal; only for tables read whole.
  std::size_t presets() const { return phdr.size() / PresetSize - 1; }
  std::size_t instruments() const { return inst.size() / InstrumentSize - 1; }
  std::size_t samples() const { return shdr.size() / SampleHeaderSize - 1; }
};

// Reads the tables of the font at `path` into `font`: the error in a few
// words, or empty. Never reads past the bytes, never trusts a count or an
// offset; the sample points are left in the file.
std::string ReadFontTables(const std::string& path, FontTables& font);

}  // namespace pakumo::soundfont
