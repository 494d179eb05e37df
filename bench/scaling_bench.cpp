// What filling the screen costs where the processor draws (SDL's software
// renderer): a frame of the game's 400 x 440 picture shown full-screen on a
// 1024 x 768 screen, as the window shows it.
//
//   whole multiples: the texture copied once at 1x (the floor);
//   fill, one pass:  the picture scaled sharp by engine/sharp_scaler.h into
//                    a texture of the screen's height, copied once;
//   fill, two passes: what SDL's renderer would do alone: the picture drawn
//                    twice as large with nearest pixels onto a target
//                    texture, that drawn smoothly to the screen's height.
//
// Each is a whole frame: the upload of the picture, the drawing into the
// window's surface (a surface in memory here, so no display is needed) and
// the clearing of the bars. Read the fill rows as multiples of the floor's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/sharp_scaler.h"

namespace {

constexpr int PictureWidth = 400, PictureHeight = 440;
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
constexpr int FillWidth = PictureWidth * ScreenHeight / PictureHeight;  // 698

// A picture like the game's: flat runs of colour with edges between them.
std::vector<std::uint32_t> Picture() {
  std::vector<std::uint32_t> pixels(PictureWidth * PictureHeight);
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x)
      pixels[static_cast<std::size_t>(y * PictureWidth + x)] =
          ((x / 7 + y / 11) % 5 == 0) ? 0xFFD800u : 0x1020A0u + static_cast<std::uint32_t>(y / 40);
  return pixels;
}

struct Screen {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;

  Screen() {
    surface =
        SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
      std::fprintf(stderr, "scaling_bench: no software renderer (%s)\n", SDL_GetError());
      std::exit(1);
    }
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                PictureWidth, PictureHeight);
  }
  ~Screen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Upload(const std::vector<std::uint32_t>& pixels) const {
    SDL_UpdateTexture(picture, nullptr, pixels.data(), PictureWidth * 4);
  }
  void Clear() const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
};

void WholeMultiples(benchmark::State& state) {
  const std::vector<std::uint32_t> pixels = Picture();
  Screen screen;
  const SDL_Rect area{(ScreenWidth - PictureWidth) / 2, (ScreenHeight - PictureHeight) / 2,
                      PictureWidth, PictureHeight};
  for (auto _ : state) {
    screen.Upload(pixels);
    screen.Clear();
    SDL_RenderCopy(screen.renderer, screen.picture, nullptr, &area);
    SDL_RenderPresent(screen.renderer);
  }
}
BENCHMARK(WholeMultiples)->Unit(benchmark::kMicrosecond);

void FillOnePass(benchmark::State& state) {
  const std::vector<std::uint32_t> pixels = Picture();
  Screen screen;
  SDL_Texture* scaled = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, FillWidth, ScreenHeight);
  pakumo::SharpScaler scaler;
  scaler.Prepare(PictureWidth, PictureHeight, FillWidth, ScreenHeight, 2);
  const SDL_Rect area{(ScreenWidth - FillWidth) / 2, 0, FillWidth, ScreenHeight};
  for (auto _ : state) {
    screen.Upload(pixels);  // the window keeps its texture up to date either way
    void* to = nullptr;
    int pitch = 0;
    SDL_LockTexture(scaled, nullptr, &to, &pitch);
    scaler.Scale(pixels.data(), static_cast<std::uint32_t*>(to), pitch / 4);
    SDL_UnlockTexture(scaled);
    screen.Clear();
    SDL_RenderCopy(screen.renderer, scaled, nullptr, &area);
    SDL_RenderPresent(screen.renderer);
  }
  SDL_DestroyTexture(scaled);
}
BENCHMARK(FillOnePass)->Unit(benchmark::kMicrosecond);

void FillTwoPasses(benchmark::State& state) {
  const std::vector<std::uint32_t> pixels = Picture();
  Screen screen;
  SDL_Texture* enlarged =
      SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                        2 * PictureWidth, 2 * PictureHeight);
  SDL_SetTextureScaleMode(screen.picture, SDL_ScaleModeNearest);
  SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
  const SDL_Rect area{(ScreenWidth - FillWidth) / 2, 0, FillWidth, ScreenHeight};
  for (auto _ : state) {
    screen.Upload(pixels);
    SDL_SetRenderTarget(screen.renderer, enlarged);
    SDL_RenderCopy(screen.renderer, screen.picture, nullptr, nullptr);
    SDL_SetRenderTarget(screen.renderer, nullptr);
    screen.Clear();
    SDL_RenderCopy(screen.renderer, enlarged, nullptr, &area);
    SDL_RenderPresent(screen.renderer);
  }
  SDL_DestroyTexture(enlarged);
}
BENCHMARK(FillTwoPasses)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(0) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
