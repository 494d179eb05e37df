// The two tunes built into the core when it was built: each MIDI file as the
// game ships it (its length decides when a play ends) and the same tune
// rendered by the window's synthesiser at its settings and encoded as Ogg
// Vorbis (cmake/LibretroCore.cmake), so a player needs no sound font.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pakumo {

struct BuiltInTuneFiles {
  std::string_view name;  // the file name the game opens: "pakumo_title.mid"
  std::span<const std::uint8_t> midi;
  std::span<const std::uint8_t> ogg;
};

std::span<const BuiltInTuneFiles> BuiltInTunes();

}  // namespace pakumo
