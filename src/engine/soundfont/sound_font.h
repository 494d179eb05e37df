// Cutting a small SoundFont 2 file out of a big General MIDI font: just the
// presets a tune plays, with the instruments and samples they use. The
// synthesiser keeps large tables for every preset of a font it loads, so a
// font holding four presets instead of two hundred saves megabytes.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pakumo {

// A preset of a General MIDI font: bank 128 holds the drum kits.
struct PresetId {
  std::uint16_t bank = 0;
  std::uint16_t program = 0;
  auto operator<=>(const PresetId&) const = default;
};

// The tables of a SoundFont 2 file: presets, instruments, sample headers,
// and where the sample data lies in the file. The sample data itself is left
// in the file and read only for a subset.
class SoundFontIndex {
 public:
  // Reads the file's tables; never reads past the bytes, never trusts a count
  // or offset. On failure ok() is false and error() says why in a few words.
  static SoundFontIndex Read(const std::string& path);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool Has(PresetId preset) const;
  // A whole, valid SoundFont 2 file holding just the given presets that the
  // font has (others are skipped), with the instruments and samples they
  // use, sample data read from the file. Empty when none of them is in the
  // font or the file can no longer be read.
  std::vector<std::uint8_t> Subset(std::span<const PresetId> presets) const;

 private:
  using Table = std::vector<std::uint8_t>;  // whole records, terminal included

  std::string Load();  // fills the tables from path_; the error, or empty

  std::string path_;
  std::string error_ = "no font read";
  std::uint8_t version_[4] = {2, 0, 1, 0};  // ifil: major, minor (u16 each)
  std::uint64_t samples_at_ = 0;       // file offset of the smpl chunk's data
  std::uint32_t sample_points_ = 0;    // 16-bit points in smpl
  Table phdr_, pbag_, pmod_, pgen_, inst_, ibag_, imod_, igen_, shdr_;
};

}  // namespace pakumo
