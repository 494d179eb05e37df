// Cuts the creature (pattern 0 of the packen picture, 40 x 40, white as the
// key) out of assets/pictures/01_packen.png and writes the icons
// assets/icons/pakumo-N.png (the desktop's, and the web page's 192 and 512):
// the creature scaled up by a whole factor with every pixel kept square and
// sharp, centred on a transparent square; and pakumo-maskable-512.png, the
// creature well inside the middle circle a phone may cut the icon to, on
// the page's own dark ground.
//
// Build and run from the repository root:
//   g++ -std=c++20 -O2 -I/usr/include/stb tools/icons/make_icons.cpp -o /tmp/make_icons
//   /tmp/make_icons .
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : ".";
  int w = 0, h = 0, n = 0;
  unsigned char* sheet =
      stbi_load((root + "/assets/pictures/01_packen.png").c_str(), &w, &h, &n, 4);
  if (sheet == nullptr || w < 40 || h < 40) {
    std::fprintf(stderr, "make_icons: can't read assets/pictures/01_packen.png\n");
    return 1;
  }
  constexpr int Cell = 40;
  // Icon size and the whole scale of the 40-pixel creature inside it.
  const struct {
    int size, scale;
    bool maskable;
  } icons[] = {{16, 0, false},  {32, 0, false},  {48, 1, false},  {64, 1, false},   {96, 2, false},
               {128, 3, false}, {192, 4, false}, {256, 6, false}, {512, 12, false}, {512, 8, true}};
  for (const auto& icon : icons) {
    std::vector<unsigned char> out(static_cast<std::size_t>(icon.size) * icon.size * 4, 0);
    if (icon.maskable) {
      // The page's ground, #202020, to every edge: a maskable icon is opaque.
      for (std::size_t i = 0; i < out.size(); i += 4) {
        out[i] = out[i + 1] = out[i + 2] = 0x20;
        out[i + 3] = 255;
      }
    }
    // Below 40 pixels the creature is sampled down by nearest neighbour.
    const int drawn = icon.scale > 0 ? Cell * icon.scale : icon.size;
    const int offset = (icon.size - drawn) / 2;
    for (int y = 0; y < drawn; ++y) {
      for (int x = 0; x < drawn; ++x) {
        const int sx = x * Cell / drawn;
        const int sy = y * Cell / drawn;
        const unsigned char* p = sheet + (static_cast<std::size_t>(sy) * w + sx) * 4;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;  // the key colour
        unsigned char* q =
            out.data() + (static_cast<std::size_t>(y + offset) * icon.size + x + offset) * 4;
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
        q[3] = 255;
      }
    }
    const std::string path = root + "/assets/icons/pakumo-" + (icon.maskable ? "maskable-" : "") +
                             std::to_string(icon.size) + ".png";
    if (stbi_write_png(path.c_str(), icon.size, icon.size, 4, out.data(), icon.size * 4) == 0) {
      std::fprintf(stderr, "make_icons: can't write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  stbi_image_free(sheet);
  return 0;
}
