// The surface written as an RGB PNG file.
#pragma once

#include <string>

#include "platform/surface.h"

namespace pakumo {

bool WriteSurfacePng(const Surface& surface, const std::string& path);

}  // namespace pakumo
