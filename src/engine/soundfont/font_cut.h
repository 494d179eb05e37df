// Cutting a whole, valid SoundFont 2 file out of a font whose tables have
// been read: the asked presets, the instruments they play and the samples
// those play, all renumbered, with the sample points read from the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/soundfont/font_tables.h"
#include "engine/soundfont/sound_font.h"

namespace pakumo::soundfont {

// The cut file; empty when the font has none of `presets`, the cut would be
// too big for a RIFF file, or `path` can no longer be read.
std::vector<std::uint8_t> CutFont(const FontTables& font, const std::string& path,
                                  std::span<const PresetId> presets);

}  // namespace pakumo::soundfont
