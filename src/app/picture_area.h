// Where the game's 400 x 440 picture goes on a screen or in a window of a
// given size, in that output's own pixels: centred, with black bars around
// it, as large as the player's choice of scaling allows.
//
// Whole multiples keep every game pixel a square of the same number of
// screen pixels, exactly, and may leave much of a screen unused (a 1280 x
// 800 screen shows the picture once, 400 x 440). Filling takes the whole
// height or width (1.82 times on that screen) and stays sharp: the picture
// is first made a whole number of times larger with nearest pixels, then
// brought down to the size that fills smoothly, so each game pixel stays
// one evenly sized square whose edges are at most one screen pixel soft,
// instead of the uneven columns and rows nearest pixels alone would give.
#pragma once

#include <cstdint>

namespace pakumo {

enum class Scaling : std::uint8_t {
  Fill,   // as large as fits, sharp (the default)
  Whole,  // whole multiples only
};

struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Shown with nearest pixels when false: a whole multiple, or the player
  // asked for those. When true, first made `enlarge` times larger with
  // nearest pixels (1: not at all), then smoothly to width x height.
  bool smooth = false;
  int enlarge = 1;
  bool operator==(const PictureArea&) const = default;
};

// The picture's place in an output of `width` x `height` pixels. An output
// too small for the picture once gets it shrunk to fit, either way: with
// nearest pixels for whole multiples, smoothly when filling.
PictureArea FitPicture(Scaling scaling, int width, int height);

}  // namespace pakumo
