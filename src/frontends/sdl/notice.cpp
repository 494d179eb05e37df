/*
 * Draws a notice's lines of text on a translucent band and lays the result over the picture. Show
 * paints the whole layer in memory, with DrawNoticeText setting the glyphs, then uploads it to a
 * texture made once by the constructor. Render only copies that texture, so a redraw repeats no
 * text drawing.
 */
#include "frontends/sdl/notice.h"

#include <algorithm>

#include "engine/small_font.h"
#include "engine/surface.h"

namespace pakumo {
namespace {

constexpr std::uint32_t Band = 0xC0101828;  // dark blue-grey, three quarters opaque
constexpr std::uint32_t Ink = 0xFFFFFFFF;
constexpr int LineGap = 4;
constexpr int BandPadding = 10;
constexpr int BottomMargin = 24;  // a notice at the foot stands this far above it

}  // namespace

void DrawNoticeText(std::uint32_t* pixels, int width, int height, int x, int y,
                    std::string_view text, int scale, std::uint32_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* rows = GlyphRows(text[i]);
    const int cell_left = x + static_cast<int>(i) * FontAdvance * scale;
    for (int row = 0; row < FontGlyphRows; ++row) {
      for (int column = 0; column < FontGlyphWidth; ++column) {
        // The highest of the FontGlyphWidth bits is the leftmost column, hence the reversed shift.
        if (((rows[row] >> (FontGlyphWidth - 1 - column)) & 1) == 0) continue;
        const int left = cell_left + (FontGlyphLeft + column) * scale;
        const int top = y + (FontGlyphTop + row) * scale;
        // Each glyph dot becomes a scale by scale square. Clamping both ends keeps writes inside
        // the buffer; a square wholly outside gives an empty loop.
        for (int py = std::max(top, 0); py < std::min(top + scale, height); ++py)
          for (int px = std::max(left, 0); px < std::min(left + scale, width); ++px)
            pixels[py * width + px] = colour;
      }
    }
  }
}

NoticeLayer::NoticeLayer(SDL_Renderer* renderer)
    : pixels_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight, 0) {
  // Without a renderer, Show still fills pixels_ and only Render has nothing to do.
  if (renderer == nullptr) return;
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               SurfaceWidth, SurfaceHeight);
  // Blending lets the game's picture show through the cleared pixels, whose alpha is 0, and dimly
  // through the band.
  if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

NoticeLayer::~NoticeLayer() {
  // SDL_DestroyRenderer frees its textures too, so the layer must be destroyed before its
  // renderer.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void NoticeLayer::Show(const Notice& notice) {
  const std::span<const NoticeLine> lines = notice.lines();
  std::fill(pixels_.begin(), pixels_.end(), 0u);
  // Gaps stand only between lines, so one is taken off in advance: two lines give 20 - 4 + 2 * 4 =
  // 24 rows besides their text.
  int height = 2 * BandPadding - LineGap;
  for (const NoticeLine& line : lines) height += FontBoxHeight * line.scale + LineGap;
  const int band_top =
      std::max(0, notice.place() == NoticePlace::Bottom ? SurfaceHeight - BottomMargin - height
                                                        : (SurfaceHeight - height) / 2);
  const int band_bottom = std::min(SurfaceHeight, band_top + height);
  // Both edges were clamped to the surface, so a notice too tall for it can't push the fill past
  // pixels_.
  std::fill(pixels_.begin() + band_top * SurfaceWidth, pixels_.begin() + band_bottom * SurfaceWidth,
            Band);
  int y = band_top + BandPadding;
  for (const NoticeLine& line : lines) {
    const int text_width = static_cast<int>(line.text.size()) * FontAdvance * line.scale;
    DrawNoticeText(pixels_.data(), SurfaceWidth, SurfaceHeight, (SurfaceWidth - text_width) / 2, y,
                   line.text, line.scale, Ink);
    y += FontBoxHeight * line.scale + LineGap;
  }
  if (texture_ != nullptr) {
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(),
                      SurfaceWidth * static_cast<int>(sizeof(std::uint32_t)));
  }
  visible_ = true;
}

void NoticeLayer::Render(SDL_Renderer* renderer) const {
  if (visible_ && texture_ != nullptr) SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
}

}  // namespace pakumo
