#include "app/picture_area.h"

#include <algorithm>
#include <cstdint>

#include "engine/surface.h"

namespace pakumo {

PictureArea FitPicture(Scaling scaling, int width, int height) {
  PictureArea area;
  if (width <= 0 || height <= 0) return area;  // nowhere to show it yet
  const int whole = std::min(width / SurfaceWidth, height / SurfaceHeight);
  if (scaling == Scaling::Whole && whole >= 1) {
    area.width = SurfaceWidth * whole;
    area.height = SurfaceHeight * whole;
  } else {
    // The picture's shape, as large as fits: the whole height, unless the
    // output is narrower than that shape, then the whole width; the other
    // side to the nearest pixel.
    const std::int64_t w = width, h = height;
    int enlarge = 0;
    if (w * SurfaceHeight >= h * SurfaceWidth) {
      area.height = height;
      area.width = static_cast<int>((2 * h * SurfaceWidth + SurfaceHeight) / (2 * SurfaceHeight));
      enlarge = (height + SurfaceHeight - 1) / SurfaceHeight;
    } else {
      area.width = width;
      area.height = static_cast<int>((2 * w * SurfaceHeight + SurfaceWidth) / (2 * SurfaceWidth));
      enlarge = (width + SurfaceWidth - 1) / SurfaceWidth;
    }
    // A whole multiple that fills is shown exactly, with nearest pixels.
    const bool exact =
        area.width == SurfaceWidth * enlarge && area.height == SurfaceHeight * enlarge;
    if (scaling == Scaling::Fill && !exact) {
      area.smooth = true;
      area.enlarge = enlarge;
    }
  }
  area.x = (width - area.width) / 2;
  area.y = (height - area.height) / 2;
  return area;
}

}  // namespace pakumo
