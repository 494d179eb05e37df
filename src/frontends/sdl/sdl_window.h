// The main window on an SDL desktop: the 400 x 440 play surface shown
// full-screen or in a resizable window, letterboxed, filling the screen or
// the window while kept sharp, or at whole multiples with nearest pixels
// (app/picture_area.h), and at the display's own pixel size on high-DPI
// screens.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/notice_picture.h"
#include "app/picture_area.h"
#include "app/port.h"
#include "engine/sharp_scaler.h"
#include "engine/surface.h"

namespace pakumo {

// Picks SDL's video driver before SDL starts: X11 (or KMS) when nothing
// says Wayland, as Wayland needs XDG_RUNTIME_DIR, and without it the
// Wayland library would only add a line of its own to our message.
void PickVideoDriver();

// The window's whole scale: the one asked for (0: the largest) when the
// usable screen area holds it, else the largest it holds, at least 1.
int FittingScale(int asked, int usable_width, int usable_height);

class SdlWindow : public Window {
 public:
  // SDL video must be up. scale 0 picks the largest whole scale that fits
  // the screen (used only in a window); a larger one than fits gives the
  // largest that does, with one line on standard error. `scaling` says how
  // the picture fills the window or the screen. Nothing shows until Open:
  // the session's start-up places the window and names it first.
  SdlWindow(bool fullscreen, int scale, Scaling scaling);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Puts the window on the screen where it was placed, with its title, and
  // shows a first (black) frame at once, as soon as SDL can show one; then
  // takes the focus if it can. False, with SDL_GetError() telling why, when
  // the window or its renderer can't be made.
  bool Open();
  SDL_Window* window() const { return window_; }

  // What the game asks of its window.
  ScreenSize Screen() override;
  void PlaceWindow(int left, int top) override;
  void SetTitle(std::string_view title) override;
  std::string_view title() const { return title_; }
  void HideCursor() override;
  void HideWindow() override;
  void ShowError(std::string_view message) override;

  // Shows the surface as it stands now, with the notice over it.
  void Present(const Surface& surface, const NoticePicture& notice);

  // The window changed size: the picture is fitted again.
  void Refit();
  // Shows the last presented frame again (after an expose).
  void Redraw();
  // F11 or Alt+Enter: between full-screen and the window.
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // The whole-number scale the window opened with (or was given back on
  // leaving full-screen).
  int scale() const { return scale_; }
  // The largest whole scale the window's size holds now (at least 1), as the
  // player may have resized it; 0 while full-screen.
  int ScaleOfItsSize() const;
  // The next Present also reads back what reached the window (the whole
  // window, the bars around the picture too, in its own pixels) into a PNG
  // file.
  void CaptureNextPresent(std::string path) { capture_path_ = std::move(path); }
  // False when the last capture could not be read back or written.
  bool capture_ok() const { return capture_ok_; }

  int left() const { return left_; }
  int top() const { return top_; }

 private:
  void SetIcon();
  // Black, as the surface is before the first tick, for a redraw before it.
  void ClearTexture();
  // Draws the picture into its area of the window, as the scaling has it.
  void DrawPicture();
  // The picture made `enlarge` times larger with nearest pixels, on a
  // texture of that size kept from frame to frame, for the graphics card
  // to draw smoothly at the area's size; null when the renderer can't make
  // one.
  SDL_Texture* Enlarged(int enlarge);
  // The picture scaled sharp and smooth by the processor, on a texture of
  // the area's size; null when it can't be made.
  SDL_Texture* Scaled();
  // One line, the first time the picture can't be scaled smoothly.
  void TellNotSmooth();
  // The largest whole scale that `usable` holds, up to the one asked for
  // and the one chosen so far; one line on standard error when that is
  // less than the player asked for.
  void FitScale(const SDL_Rect& usable);
  // Where a window of the current size goes for the place asked for: never
  // past the usable area's edges, frame included when known.
  SDL_Point Position() const;
  bool fullscreen_;
  int asked_scale_;  // 0: the largest that fits
  int scale_ = 0;
  Scaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the picture as the game drew it
  bool software_ = false;           // SDL's software renderer: the processor draws
  SDL_Texture* enlarged_ = nullptr;
  int enlarged_times_ = 0;
  SDL_Texture* scaled_ = nullptr;
  SharpScaler scaler_;
  int scaled_enlarge_ = 0;
  bool smoothing_failed_ = false;  // told once
  SDL_Point output_{0, 0};         // the window's size in its own pixels, as last fitted
  PictureArea area_;
  std::vector<std::uint32_t> shown_;  // the surface as last presented, with the notice over it
  std::string title_ = "pakumo";
  int left_ = 0;
  int top_ = 0;
  bool placed_ = false;
  SDL_Point position_{0, 0};  // where the window was last put, once placed
  bool cursor_hidden_ = false;
  std::string capture_path_;
  bool capture_ok_ = true;
};

}  // namespace pakumo
