/*
 * Turns a notice into ARGB pixels and mixes them over the game's picture. Lay paints a full-width
 * band and its text into a buffer the object keeps, and records which rows the band covers; Over
 * blends just those rows and copies the rest of the surface as it is. Both depend on that row
 * range, so Lay must run again whenever the notice changes.
 */
#include "app/notice_picture.h"

#include <algorithm>
#include <cstring>

#include "engine/small_font.h"
#include "game/screens/title.h"

namespace pakumo {
namespace {

constexpr int LineGap = 4;
constexpr int BandPadding = 10;
constexpr int BottomMargin = 24;  // a notice at the foot stands this far above it

}  // namespace

void DrawNoticeText(std::uint32_t* pixels, int width, int height, int x, int y,
                    std::string_view text, int scale, std::uint32_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* rows = GlyphRows(text[i]);
    // Characters advance by the same FontAdvance * scale that Lay measures a line with; if the two
    // differed, centred text would drift sideways.
    const int cell_left = x + static_cast<int>(i) * FontAdvance * scale;
    for (int row = 0; row < FontGlyphRows; ++row) {
      for (int column = 0; column < FontGlyphWidth; ++column) {
        // A glyph row keeps its leftmost pixel in the highest of its FontGlyphWidth bits, so
        // column 0 tests bit FontGlyphWidth - 1.
        if (((rows[row] >> (FontGlyphWidth - 1 - column)) & 1) == 0) continue;
        const int left = cell_left + (FontGlyphLeft + column) * scale;
        const int top = y + (FontGlyphTop + row) * scale;
        for (int py = std::max(top, 0); py < std::min(top + scale, height); ++py)
          for (int px = std::max(left, 0); px < std::min(left + scale, width); ++px)
            pixels[py * width + px] = colour;
      }
    }
  }
}

NoticePicture::NoticePicture()
    : pixels_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight, 0) {}

void NoticePicture::Lay(const Notice& notice) {
  // Rows outside the old band are already 0, so clearing its rows empties the picture. This comes
  // before the bounds are reset, which would lose the range.
  std::fill(pixels_.begin() + band_top_ * SurfaceWidth,
            pixels_.begin() + band_bottom_ * SurfaceWidth, 0u);
  band_top_ = band_bottom_ = 0;
  if (notice.empty()) return;
  const std::span<const NoticeLine> lines = notice.lines();
  // Starts one gap short because the loop adds a gap per line: two lines get a single gap of 4
  // between them.
  int text_height = -LineGap;
  for (const NoticeLine& line : lines) text_height += FontBoxHeight * line.scale + LineGap;
  int band_height = text_height + 2 * BandPadding;
  std::uint32_t band = Band;
  switch (notice.place()) {
    case NoticePlace::Middle: band_top_ = (SurfaceHeight - band_height) / 2; break;
    case NoticePlace::Bottom: band_top_ = SurfaceHeight - BottomMargin - band_height; break;
    case NoticePlace::TitlePrompt:
      band = CoveringBand;
      band_height = std::max(band_height, TitlePromptHeight);
      // Height beyond the prompt's is split above and below: 10 extra rows start the band 5 rows
      // higher.
      band_top_ = TitlePromptTop - (band_height - TitlePromptHeight) / 2;
      break;
  }
  const int text_top = (band_height - text_height) / 2;
  band_top_ = std::max(0, band_top_);
  band_bottom_ = std::min(SurfaceHeight, band_top_ + band_height);
  std::fill(pixels_.begin() + band_top_ * SurfaceWidth,
            pixels_.begin() + band_bottom_ * SurfaceWidth, band);
  int y = band_top_ + text_top;
  for (const NoticeLine& line : lines) {
    const int text_width = static_cast<int>(line.text.size()) * FontAdvance * line.scale;
    DrawNoticeText(pixels_.data(), SurfaceWidth, SurfaceHeight, (SurfaceWidth - text_width) / 2, y,
                   line.text, line.scale, Ink);
    y += FontBoxHeight * line.scale + LineGap;
  }
}

void NoticePicture::Over(const Surface& surface, std::uint32_t* out) const {
  const std::uint32_t* under = surface.pixels();
  const std::size_t top = static_cast<std::size_t>(band_top_) * SurfaceWidth;
  const std::size_t bottom = static_cast<std::size_t>(band_bottom_) * SurfaceWidth;
  const std::size_t all = static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight;
  std::memcpy(out, under, top * sizeof *out);
  // Only two colours make the band: each is worked out once per run of it.
  std::uint32_t last_under = under[top] + 1, last_over = 0, blended = 0;
  for (std::size_t i = top; i < bottom; ++i) {
    const std::uint32_t over = pixels_[i];
    // last_under began one off the first pixel's value, so the first pass always blends and
    // `blended` is never used unset.
    if (over != last_over || under[i] != last_under) {
      last_over = over;
      last_under = under[i];
      blended = Blend(over, last_under);
    }
    out[i] = blended;
  }
  std::memcpy(out + bottom, under + bottom, (all - bottom) * sizeof *out);
}

}  // namespace pakumo
