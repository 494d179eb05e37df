#include "frontends/sdl/sdl_window.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "engine/png_file.h"
#include "engine/stop_signals.h"
#include "engine/text_escape.h"
#include "frontends/sdl/error_box.h"
#include "game/assets/assets.h"

namespace pakumo {

namespace {

// The part of the first display a window may take: without the panels and
// docks, and without a window frame whose size is known (top, left, bottom,
// right; all 0 while the window manager hasn't said).
SDL_Rect UsableArea(int top, int left, int bottom, int right) {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  usable.x += left;
  usable.y += top;
  usable.w -= left + right;
  usable.h -= top + bottom;
  return usable;
}

// A graphics device OpenGL could draw with: a DRM card or render node, or
// NVIDIA's own driver.
bool HasGraphicsDevice() {
  if (access("/dev/nvidiactl", F_OK) == 0) return true;
  DIR* dri = opendir("/dev/dri");
  if (dri == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dri)) {
    const std::string_view name(entry->d_name);
    if (name.starts_with("card") || name.starts_with("renderD")) {
      found = true;
      break;
    }
  }
  closedir(dri);
  return found;
}

// SDL's software renderer where OpenGL could only be drawn by the processor:
// an X display on a machine with no graphics device to draw with, or Mesa
// told to draw in software. It shows the same picture for less than half
// the processor time, and starts without loading a shader compiler. A
// renderer the player names in SDL_RENDER_DRIVER is used as named.
bool DrawsInSoftware() {
  if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    return std::string_view(named) == "software";
  }
  const char* video = SDL_GetCurrentVideoDriver();
  if (video == nullptr || std::string_view(video) != "x11") return false;
  const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced != nullptr && *forced != '\0' && std::string_view(forced) != "0") return true;
  return !HasGraphicsDevice();
}

// Whether to make the window for OpenGL: SDL's first choice of renderer,
// unless the player named another.
bool ForOpenGl() {
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return named == nullptr || std::string_view(named) == "opengl";
}

}  // namespace

void PickVideoDriver() {
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("XDG_RUNTIME_DIR") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  }
}

int FittingScale(int asked, int usable_width, int usable_height) {
  const int fits =
      std::max(1, std::min(usable_width / SurfaceWidth, usable_height / SurfaceHeight));
  return asked <= 0 ? fits : std::min(asked, fits);
}

SdlWindow::SdlWindow(bool fullscreen, int scale, Scaling scaling)
    : fullscreen_(fullscreen),
      asked_scale_(scale),
      scaling_(scaling),
      shown_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight) {
  // The largest whole scale that fits the usable part of the screen, unless
  // a smaller one was asked for; a larger one would put the window's foot
  // and title bar off the screen.
  FitScale(UsableArea(0, 0, 0, 0));
}

void SdlWindow::FitScale(const SDL_Rect& usable) {
  // Never larger than the scale asked for, nor than the one already chosen.
  int limit = asked_scale_;
  if (scale_ > 0 && (limit <= 0 || scale_ < limit)) limit = scale_;
  const int fits = FittingScale(limit, usable.w, usable.h);
  if (asked_scale_ > fits && (scale_ == 0 || fits < scale_)) {
    std::fprintf(stderr,
                 "pakumo: a window at scale %d (%d x %d) is larger than the screen's usable "
                 "%d x %d; using scale %d\n",
                 asked_scale_, SurfaceWidth * asked_scale_, SurfaceHeight * asked_scale_, usable.w,
                 usable.h, fits);
  }
  scale_ = fits;
}

bool SdlWindow::Open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Full-screen stays borderless; the window gets a frame the player can
  // move and resize, and the picture follows its size. It is made where the
  // session placed it, so that it never shows anywhere else first.
  // Made for OpenGL when that draws, which would otherwise make the window a
  // second time (and, full-screen on a bare X server, wait for a window
  // manager twice); drawn in software, on a window surface of X's own
  // rather than one drawn through OpenGL.
  const bool software = DrawsInSoftware();
  if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!software && ForOpenGl()) flags |= SDL_WINDOW_OPENGL;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (placed_ && !fullscreen_) {
    position_ = Position();
    x = position_.x;
    y = position_.y;
  }
  window_ =
      SDL_CreateWindow(title_.c_str(), x, y, SurfaceWidth * scale_, SurfaceHeight * scale_, flags);
  if (window_ == nullptr) return false;
  if (!software)
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               SurfaceWidth, SurfaceHeight);
  if (texture_ == nullptr) return false;
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  ClearTexture();
  Refit();
  // The surface before the first tick is black: shown at once, since a
  // Wayland compositor gives the focus (and so the first tick) only to a
  // window that has drawn.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);

  // The rest can wait for the first frame.
  if (cursor_hidden_) SDL_ShowCursor(SDL_DISABLE);
  SetIcon();
  // Where the window manager has told the frame's size by now, the frame
  // must fit too.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!fullscreen_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
      top + left + bottom + right > 0) {
    const int was = scale_;
    FitScale(UsableArea(top, left, bottom, right));
    if (scale_ < was) {
      SDL_SetWindowSize(window_, SurfaceWidth * scale_, SurfaceHeight * scale_);
      Refit();
    }
  }
  SDL_RaiseWindow(window_);
  // Without a window manager (a bare X server) nobody else hands out the
  // keyboard focus, and the game only runs while it has it.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) SDL_SetWindowInputFocus(window_);
  return true;
}

SdlWindow::~SdlWindow() {
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::ClearTexture() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  std::memset(pixels, 0, static_cast<std::size_t>(pitch) * SurfaceHeight);
  SDL_UnlockTexture(texture_);
}

void SdlWindow::SetIcon() {
  std::optional<Icon> icon = LoadIcon();
  if (!icon) return;  // window managers show their own then
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

ScreenSize SdlWindow::Screen() {
  SDL_DisplayMode mode{};
  const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {640, 480};  // the game's own mode
  return {mode.w, mode.h};
}

void SdlWindow::PlaceWindow(int left, int top) {
  left_ = left;
  top_ = top;
  placed_ = true;
  // Before the window opens, it is made there; full-screen, the picture
  // covers the screen anyway.
  if (fullscreen_ || window_ == nullptr) return;
  const SDL_Point at = Position();
  if (at.x == position_.x && at.y == position_.y) return;  // already there
  position_ = at;
  SDL_SetWindowPosition(window_, at.x, at.y);
}

SDL_Point SdlWindow::Position() const {
  // A larger scale grows the window around the place a 400 x 440 one would take.
  int w = SurfaceWidth * scale_, h = SurfaceHeight * scale_;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  int x = left_ - (w - SurfaceWidth) / 2, y = top_ - (h - SurfaceHeight) / 2;
  // ... but never past the usable area's edges, frame included when known.
  int b_top = 0, b_left = 0, b_bottom = 0, b_right = 0;
  if (window_ == nullptr ||
      SDL_GetWindowBordersSize(window_, &b_top, &b_left, &b_bottom, &b_right) != 0)
    b_top = b_left = b_bottom = b_right = 0;
  const SDL_Rect usable = UsableArea(b_top, b_left, b_bottom, b_right);
  x = std::max(usable.x, std::min(x, usable.x + usable.w - w));
  y = std::max(usable.y, std::min(y, usable.y + usable.h - h));
  return {x, y};
}

void SdlWindow::SetTitle(std::string_view title) {
  title_.assign(title);
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlWindow::HideCursor() {
  cursor_hidden_ = true;
  // Before the window opens, it is hidden once the first frame shows.
  if (window_ != nullptr) SDL_ShowCursor(SDL_DISABLE);
}

void SdlWindow::HideWindow() {
  if (window_ != nullptr) SDL_HideWindow(window_);
}

void SdlWindow::ShowError(std::string_view message) {
  // Every box has the game's caption, whether start-up got to set it on the
  // window or stopped before. A game asked to end by a signal shows no more
  // boxes: nobody may be there to close them.
  if (StopSignal() == 0 && ShowErrorBox(message)) return;
  std::fprintf(stderr, "pakumo: %s\n", std::string(message).c_str());
}

void SdlWindow::Present(const Surface& surface, const NoticePicture& notice) {
  if (texture_ == nullptr) return;
  // Kept whole, notice and all: drawn in software, the picture is scaled
  // from here, again at each redraw.
  if (!notice.empty()) {
    notice.Over(surface, shown_.data());
  } else {
    std::memcpy(shown_.data(), surface.pixels(), shown_.size() * sizeof(std::uint32_t));
  }
  SDL_UpdateTexture(texture_, nullptr, shown_.data(),
                    SurfaceWidth * static_cast<int>(sizeof(std::uint32_t)));
  Redraw();
}

void SdlWindow::Redraw() {
  if (texture_ == nullptr) return;
  // Fitted again whatever the events said: a size change may not have
  // been told yet.
  Refit();
  DrawPicture();
  if (!capture_path_.empty()) {
    // Read back before presenting: afterwards the back buffer is undefined.
    const int w = output_.x, h = output_.y;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(w, 1)) * std::max(h, 1));
    capture_ok_ = w > 0 && h > 0 &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                       w * static_cast<int>(sizeof(std::uint32_t))) == 0 &&
                  WritePixelsPng(pixels.data(), w, h, w, capture_path_);
    if (!capture_ok_) {
      std::fprintf(stderr, "pakumo: can't capture the window into %s (%s)\n",
                   PrintablePath(capture_path_).c_str(), SDL_GetError());
    }
    capture_path_.clear();
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "pakumo: can't switch full-screen (%s)\n", SDL_GetError());
    return;
  }
  fullscreen_ = want;
  if (!fullscreen_) {
    SDL_SetWindowSize(window_, SurfaceWidth * scale_, SurfaceHeight * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  Refit();
  Redraw();
}

int SdlWindow::ScaleOfItsSize() const {
  if (window_ == nullptr || fullscreen_ ||
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0)
    return 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(1, std::min(w / SurfaceWidth, h / SurfaceHeight));
}

void SdlWindow::Refit() {
  if (renderer_ == nullptr) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  output_ = {w, h};
  area_ = FitPicture(scaling_, w, h);
  // The area is in the output's pixels as measured just now; SDL's viewport
  // is made the same whole output, rather than the size SDL last heard of.
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlWindow::DrawPicture() {
  // Sharp and smooth: the picture made a whole number of times larger with
  // nearest pixels, then brought to the area's size smoothly; by the
  // graphics card in two passes, or by the processor in one where it draws
  // everything anyway (in under a third of the time SDL's software renderer
  // takes for the two passes: bench/scaling_bench.cpp).
  SDL_Texture* shown = texture_;
  if (area_.smooth) shown = software_ ? Scaled() : Enlarged(area_.enlarge);
  if (shown == nullptr) shown = texture_;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect area{area_.x, area_.y, area_.width, area_.height};
  SDL_RenderCopy(renderer_, shown, nullptr, &area);
}

SDL_Texture* SdlWindow::Scaled() {
  if (scaler_.to_width() != area_.width || scaler_.to_height() != area_.height ||
      scaled_enlarge_ != area_.enlarge) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                area_.width, area_.height);
    scaler_.Prepare(SurfaceWidth, SurfaceHeight, area_.width, area_.height, area_.enlarge);
    scaled_enlarge_ = area_.enlarge;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (scaled_ != nullptr && SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) == 0) {
    scaler_.Scale(shown_.data(), static_cast<std::uint32_t*>(pixels),
                  pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(scaled_);
    return scaled_;
  }
  TellNotSmooth();
  return nullptr;
}

void SdlWindow::TellNotSmooth() {
  if (smoothing_failed_) return;
  smoothing_failed_ = true;
  std::fprintf(stderr,
               "pakumo: can't scale the picture smoothly (%s); it is shown with nearest pixels\n",
               SDL_GetError());
}

SDL_Texture* SdlWindow::Enlarged(int enlarge) {
  if (enlarge != enlarged_times_) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_times_ = enlarge;
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  SurfaceWidth * enlarge, SurfaceHeight * enlarge);
    // The game's picture is always read with nearest pixels; this one,
    // always smoothly.
    if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  if (enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return enlarged_;
  }
  TellNotSmooth();
  return nullptr;
}

}  // namespace pakumo
