/*
 * Packs 0x00RRGGBB pixels into a tight RGB buffer and has stb_image_write, whose implementation is
 * compiled here, encode it to a file. The surface version passes through the general one and
 * shares its checks.
 */
#include "engine/png_file.h"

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

bool WritePixelsPng(const std::uint32_t* pixels, int width, int height, int pitch,
                    const std::string& path) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return false;
  // Widening the first factor keeps the product out of int, which 30000 x 30000 x 3 would
  // overflow.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  std::size_t out = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      // The narrowing casts keep the low byte, so 0x00123456 becomes 12, 34, 56.
      rgb[out++] = static_cast<unsigned char>(row[x] >> 16);
      rgb[out++] = static_cast<unsigned char>(row[x] >> 8);
      rgb[out++] = static_cast<unsigned char>(row[x]);
    }
  }
  // The stride is in bytes, and zero means failure.
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
  return WritePixelsPng(surface.pixels(), SurfaceWidth, SurfaceHeight, SurfaceWidth, path);
}

}  // namespace pakumo
