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

#include "engine/soundfont/font_tables.h"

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
  std::string path_;
  std::string error_ = "no font read";
  soundfont::FontTables tables_;
};

}  // namespace pakumo
