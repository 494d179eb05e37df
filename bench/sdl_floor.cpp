// The floor for showing the game: a bare SDL program that writes a 400 x 440
// frame, uploads it to a streaming texture and presents it every 50 ms, with
// the game's window, renderer and scaling, sleeping in between. Nothing else.
//
//   pakumo_sdl_floor [--window [--scale N]] [--software]
//
// Full-screen by default, as the game. SDL's first choice of renderer
// (OpenGL) by default, as any SDL program gets it; with --software SDL's
// software renderer on a window surface of X's own, as the game draws where
// there is no graphics device.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int Width = 400;
constexpr int Height = 440;
constexpr Uint32 Interval = 50;

}  // namespace

int main(int argc, char** argv) {
  bool fullscreen = true;
  int scale = 0;
  bool software = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) fullscreen = false;
    if (std::strcmp(argv[i], "--software") == 0) software = true;
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) scale = std::atoi(argv[++i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  if (scale <= 0) {
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = std::max(1, std::min(usable.w / Width, usable.h / Height));
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The game's window: resizable with a frame, or full-screen; made for
  // OpenGL so that SDL's OpenGL renderer doesn't make it a second time.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    flags |= SDL_WINDOW_OPENGL;
  }
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        Width * scale, Height * scale, flags);
  if (window == nullptr) {
    std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer =
      software
          ? nullptr
          : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = renderer == nullptr
                             ? nullptr
                             : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, Width, Height);
  if (texture == nullptr) {
    std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::fprintf(stderr, "sdl_floor: renderer %s, scale %d, %s\n", info.name, scale,
               fullscreen ? "full-screen" : "window");
  SDL_RenderSetLogicalSize(renderer, Width, Height);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  SDL_RenderSetIntegerScale(renderer, out_w >= Width && out_h >= Height ? SDL_TRUE : SDL_FALSE);

  std::vector<std::uint32_t> frame(static_cast<std::size_t>(Width) * Height);
  // The first frame at once, as soon as SDL can show one.
  Uint32 last = SDL_GetTicks() - Interval;
  std::uint32_t shade = 0;
  bool running = true;
  while (running) {
    const Uint32 now = SDL_GetTicks();
    const Uint32 due = now - last >= Interval ? 0 : Interval - (now - last);
    SDL_Event event;
    if (due > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(due)) != 0 &&
        event.type == SDL_QUIT) {
      running = false;
    }
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) running = false;
    }
    if (!running || SDL_GetTicks() - last < Interval) continue;
    last = SDL_GetTicks();
    // Write every pixel, as a tick that fills the surface does.
    shade = (shade + 1) & 0xFF;
    std::fill(frame.begin(), frame.end(), 0x00FF00u | shade);
    SDL_UpdateTexture(texture, nullptr, frame.data(), Width * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
