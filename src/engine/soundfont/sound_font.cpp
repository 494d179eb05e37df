/*
 * Reads a font's tables once and keeps its path, so that presets can be looked up in memory and a
 * subset cut later from the same file.
 */
#include "engine/soundfont/sound_font.h"

#include "engine/soundfont/font_cut.h"

namespace pakumo {

using soundfont::Field16;
using soundfont::FontTables;
using soundfont::PresetBankAt;
using soundfont::PresetProgramAt;
using soundfont::PresetSize;

SoundFontIndex SoundFontIndex::Read(const std::string& path) {
  SoundFontIndex font;
  font.path_ = path;
  font.error_ = soundfont::ReadFontTables(path, font.tables_);
  if (!font.ok()) font.tables_ = FontTables();  // a damaged font keeps no memory
  return font;
}

bool SoundFontIndex::Has(PresetId preset) const {
  const std::size_t count = tables_.phdr.size() / PresetSize;
  // The last record only ends the table, so it is skipped; i + 1 < count also copes with an empty
  // table, where count - 1 would wrap.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (Field16(tables_.phdr, PresetSize, i, PresetProgramAt) == preset.program &&
        Field16(tables_.phdr, PresetSize, i, PresetBankAt) == preset.bank) {
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> SoundFontIndex::Subset(std::span<const PresetId> presets) const {
  if (!ok()) return {};
  return soundfont::CutFont(tables_, path_, presets);
}

}  // namespace pakumo
