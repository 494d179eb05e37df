// Stand-ins for the game's pictures with the catalogue's sizes, cutting and
// key colours, each pattern one solid colour of its own that is never a key
// colour, so that a pixel tells which pattern of which picture lies on top.
// The tall background keeps its sky as key colour above its bottom 85 rows
// (its hills), as the real picture does.
#pragma once

#include <cstdint>

#include "engine/colour.h"
#include "engine/image_list.h"
#include "game/assets/assets.h"
#include "game/core/catalogue.h"

namespace pakumo::testing {

constexpr int TallBackgroundHillRows = 85;

// The colour of one pattern of one placeholder: none is lime, white, aqua,
// black or the sky.
constexpr Rgb PatternColour(int picture, int pattern) {
  return Rgb{static_cast<std::uint8_t>(20 + 10 * picture),
             static_cast<std::uint8_t>(40 + 20 * pattern), 100};
}

inline Picture Placeholder(int picture) {
  const PictureEntry& entry = PictureCatalogue[static_cast<std::size_t>(picture)];
  Picture p;
  p.width = entry.width;
  p.height = entry.height;
  p.pattern_width = entry.pattern_width;
  p.pattern_height = entry.pattern_height;
  p.key = entry.key;
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int pattern = (y / p.PatternHeight()) * p.Columns() + x / p.PatternWidth();
      const bool sky = picture == PicTallBackground && y < p.height - TallBackgroundHillRows;
      const Rgb c = sky ? colours::Sky : PatternColour(picture, pattern);
      p.pixels[static_cast<std::size_t>(y * p.width + x)] = c.packed();
    }
  }
  return p;
}

// Made once per test program; each game gets its own copy.
inline ImageList PlaceholderPictures() {
  static const ImageList made = [] {
    ImageList list;
    for (int i = 0; i < PictureCount; ++i) list.Add(Placeholder(i));
    return list;
  }();
  return made;
}

}  // namespace pakumo::testing
