// What the tune player needs to know of a Standard MIDI File before playing
// it: whether it is whole, how long it plays and which instruments it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/soundfont/sound_font.h"

namespace pakumo {

struct MidiFileInfo {
  std::string error;              // empty when the file is whole
  std::uint32_t length_ms = 0;    // from the start to the last track's end
  std::vector<PresetId> presets;  // sorted, each once
  bool ok() const { return error.empty(); }
};

// The largest tune file read: a few minutes of music take some kilobytes.
inline constexpr std::size_t MaxTuneBytes = 4u << 20;

// Walks every track, following tempo changes; never reads past the bytes. A
// tune of more than 10,000 events is refused ("more than 10000 events").
MidiFileInfo ReadMidiFileInfo(std::span<const std::uint8_t> bytes);

}  // namespace pakumo
