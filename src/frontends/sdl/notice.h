// A notice the presenter lays over the shown picture: a few lines of text on
// a dark, half-transparent band across the middle (the pause notice, the
// volume level). It is drawn over the game's picture when the window is
// redrawn, never into the game's surface, which carries exactly what the game
// left on it from tick to tick.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/notice.h"

namespace pakumo {

class NoticeLayer {
 public:
  // Makes its texture and pixels up front, so showing a notice never allocates.
  explicit NoticeLayer(SDL_Renderer* renderer);
  ~NoticeLayer();
  NoticeLayer(const NoticeLayer&) = delete;
  NoticeLayer& operator=(const NoticeLayer&) = delete;

  void Show(const Notice& notice);
  void Hide() { visible_ = false; }
  bool visible() const { return visible_; }
  // Copies the notice over what the renderer holds, when one is shown.
  void Render(SDL_Renderer* renderer) const;

  // The notice's pixels (ARGB, the play surface's size), for tests.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  bool visible_ = false;
};

// Draws one line of text in the small font into ARGB pixels `width` wide,
// its box's top-left corner at (x, y), clipped to width x height.
void DrawNoticeText(std::uint32_t* pixels, int width, int height, int x, int y,
                    std::string_view text, int scale, std::uint32_t colour);

}  // namespace pakumo
