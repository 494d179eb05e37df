/*
 * Packs the surface's 32-bit pixels into RGB bytes and has stb_image_write save them as a PNG. The
 * library's function bodies are compiled here too, so a second source file defining its
 * implementation macro would clash at link time.
 */
#include "platform/headless/png_frames.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_UNUSED
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pakumo {

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight * 3);
  const std::uint32_t* px = surface.pixels();
  for (std::size_t i = 0; i < static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight; ++i) {
    // A pixel of 0x00123456 gives 0x12, 0x34, 0x56: each cast keeps the low eight bits, and bits
    // 24 to 31 are dropped.
    rgb[i * 3 + 0] = static_cast<unsigned char>(px[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(px[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(px[i]);
  }
  return stbi_write_png(path.c_str(), SurfaceWidth, SurfaceHeight, 3, rgb.data(), SurfaceWidth * 3) != 0;
}

}  // namespace pakumo
