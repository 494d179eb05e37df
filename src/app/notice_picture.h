// A notice laid out in pixels: a dark, three-quarter-opaque band across the
// middle of the picture or along its foot, each line centred in white, in
// the small font; over the title's prompt, the band is opaque and covers the
// prompt's rows whole, so the two never read at once. Every frontend shows these very pixels over
// the game's picture (the window uploads them, the page draws them), so a notice looks the same
// wherever it shows; the game's surface itself is never touched.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/notice.h"
#include "engine/surface.h"

namespace pakumo {

class NoticePicture {
 public:
  static constexpr std::uint32_t Band = 0xC0101828;  // dark blue-grey, three quarters opaque
  static constexpr std::uint32_t CoveringBand = 0xFF101828;
  static constexpr std::uint32_t Ink = 0xFFFFFFFF;

  // The picture's pixels are made here, so laying a notice out or showing
  // one never allocates.
  NoticePicture();

  // Lays `notice` out over a clear picture; an empty notice leaves it clear.
  void Lay(const Notice& notice);
  bool empty() const { return band_top_ == band_bottom_; }

  // ARGB (0xAARRGGBB), the surface's size; clear (0) outside the band.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // The rows the band covers: [band_top, band_bottom).
  int band_top() const { return band_top_; }
  int band_bottom() const { return band_bottom_; }

  // What the player sees: the surface's pixels (0x00RRGGBB) with the notice
  // over them, into `out` (the surface's size, 0x00RRGGBB).
  void Over(const Surface& surface, std::uint32_t* out) const;
  // The pixels the player sees: the surface's own when there is no notice,
  // else the surface with the notice over it, written into `out`.
  const std::uint32_t* Shown(const Surface& surface, std::uint32_t* out) const {
    if (empty()) return surface.pixels();
    Over(surface, out);
    return out;
  }

 private:
  std::vector<std::uint32_t> pixels_;
  int band_top_ = 0;
  int band_bottom_ = 0;
};

// One colour (ARGB) over another (0x00RRGGBB) by the first one's alpha,
// rounded to the nearest value: 0x00RRGGBB.
constexpr std::uint32_t Blend(std::uint32_t over, std::uint32_t under) {
  const std::uint32_t alpha = over >> 24;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t top = over >> shift & 0xFF;
    const std::uint32_t bottom = under >> shift & 0xFF;
    out |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

// Draws one line of text in the small font into ARGB pixels `width` wide,
// its box's top-left corner at (x, y), clipped to width x height.
void DrawNoticeText(std::uint32_t* pixels, int width, int height, int x, int y,
                    std::string_view text, int scale, std::uint32_t colour);

}  // namespace pakumo
