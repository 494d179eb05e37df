// The generators of the game's assets, one per kind.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace assetgen {

struct Fonts {
  const Font& bold;     // lettering
  const Font& regular;  // small print
};

// The 19 pictures in list order.
std::vector<Image> DrawPictures(const Fonts& fonts);

// The 7 sounds in list order, each a complete RIFF WAVE file.
std::vector<std::vector<std::uint8_t>> MakeSounds();

// Standard MIDI files of the two tunes.
std::vector<std::uint8_t> TitleTune();
std::vector<std::uint8_t> GameTune();

}  // namespace assetgen
