// Pictures written as RGB PNG files: the play surface, or any block of pixels
// (a window's contents read back from the screen).
#pragma once

#include <cstdint>
#include <string>

#include "engine/surface.h"

namespace pakumo {

bool WriteSurfacePng(const Surface& surface, const std::string& path);

// `pixels` holds width x height pixels as 0x00RRGGBB, rows `pitch` pixels apart.
bool WritePixelsPng(const std::uint32_t* pixels, int width, int height, int pitch,
                    const std::string& path);

}  // namespace pakumo
