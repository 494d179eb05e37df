// The flood fill against the plainest fill there is (one pixel at a time,
// from a queue) on shapes that make a scanline fill come back for what it
// passed: holes and islands, shapes touching the surface's edges, spirals,
// combs, checkerboards and noise; from corners, edges and the middle, with
// the brush in the border colour and apart from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/surface.h"

namespace pakumo {
namespace {

// Only Border stops a fill. Open, Other and even Brush pixels already in a picture are ground to
// be filled.
constexpr std::uint32_t Border = 0xFF0000;
constexpr std::uint32_t Open = 0x00FF00;
constexpr std::uint32_t Other = 0x808080;  // open too, but not the ground colour
constexpr std::uint32_t Brush = 0x0000FF;

using Pixels = std::vector<std::uint32_t>;

// Dropping pixels off the surface lets shapes overrun it: the diagonal stairs below ask for x from
// -439 to 870.
void Set(Pixels& p, int x, int y, std::uint32_t c) {
  if (Surface::Inside(x, y)) p[static_cast<std::size_t>(y * SurfaceWidth + x)] = c;
}
void Rect(Pixels& p, int x0, int y0, int x1, int y1, std::uint32_t c) {  // [x0, x1) x [y0, y1)
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(p, x, y, c);
}
void Frame(Pixels& p, int x0, int y0, int x1, int y1) {  // one pixel wide, inclusive
  for (int x = x0; x <= x1; ++x) Set(p, x, y0, Border), Set(p, x, y1, Border);
  for (int y = y0; y <= y1; ++y) Set(p, x0, y, Border), Set(p, x1, y, Border);
}

// Every pixel 4-way reachable from the start through pixels that are not
// the border colour, one at a time.
Pixels Expected(const Pixels& before, int x, int y, std::uint32_t border, std::uint32_t brush) {
  Pixels after = before;
  if (!Surface::Inside(x, y)) return after;
  std::vector<bool> reached(before.size());
  std::vector<int> queue{y * SurfaceWidth + x};
  // Pixels are taken from the back, depth first. The order cannot change the result, which is just
  // the set of pixels reached.
  while (!queue.empty()) {
    const int i = queue.back();
    queue.pop_back();
    // Several neighbours can queue the same pixel, so repeats are dropped here, and marking each
    // pixel once is what ends the loop. Colours are read from before, not after, so a brush in the
    // border colour does not wall off the fill as it goes. A start on the border is dropped here
    // too, leaving the copy unchanged.
    if (reached[static_cast<std::size_t>(i)] || before[static_cast<std::size_t>(i)] == border)
      continue;
    reached[static_cast<std::size_t>(i)] = true;
    after[static_cast<std::size_t>(i)] = brush;
    const int px = i % SurfaceWidth, py = i / SurfaceWidth;
    // Without the column tests a step sideways would wrap to another row: i = 400 is (0, 1), and i
    // - 1 = 399 is (399, 0).
    if (px > 0) queue.push_back(i - 1);
    if (px < SurfaceWidth - 1) queue.push_back(i + 1);
    if (py > 0) queue.push_back(i - SurfaceWidth);
    if (py < SurfaceHeight - 1) queue.push_back(i + SurfaceWidth);
  }
  return after;
}

struct Shape {
  std::string name;
  std::function<void(Pixels&)> draw;  // onto a surface of Open
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"empty", [](Pixels&) {}},
      {"ring with an island in its hole",
       [](Pixels& p) {
         Frame(p, 100, 100, 300, 300);
         Frame(p, 150, 150, 250, 250);
         Rect(p, 190, 190, 210, 210, Other);
       }},
      {"box open at one pixel",
       [](Pixels& p) {
         Frame(p, 10, 10, 390, 430);
         // The one gap, in the bottom wall, so a fill from outside has to go round below the box
         // and come back up into it.
         Set(p, 200, 430, Open);
       }},
      {"cross touching every edge",
       [](Pixels& p) {
         // The arms cover rows 219 and 220 and columns 199 and 200, cutting the surface into four.
         // Starts (200, 220) and (200, 200) land on the border, and (399, 218) lies just above an
         // arm.
         Rect(p, 0, 219, SurfaceWidth, 221, Border);
         Rect(p, 199, 0, 201, SurfaceHeight, Border);
       }},
      {"edges walled but the corners",
       [](Pixels& p) {
         // Each corner pixel is open but has border on both its sides, so a fill from it paints
         // that pixel alone.
         Rect(p, 1, 0, SurfaceWidth - 1, 1, Border);
         Rect(p, 1, SurfaceHeight - 1, SurfaceWidth - 1, SurfaceHeight, Border);
         Rect(p, 0, 1, 1, SurfaceHeight - 1, Border);
         Rect(p, SurfaceWidth - 1, 1, SurfaceWidth, SurfaceHeight - 1, Border);
       }},
      {"serpentine, openings left and right",
       [](Pixels& p) {
         // Walls at y = 4, 12, ... leave the last three columns open, those at y = 8, 16, ... the
         // first three, so the path turns back at every wall.
         for (int y = 4; y < SurfaceHeight; y += 4) {
           const bool open_left = (y / 4) % 2 == 0;
           Rect(p, open_left ? 3 : 0, y, open_left ? SurfaceWidth : SurfaceWidth - 3, y + 1,
                Border);
         }
       }},
      {"spiral",
       [](Pixels& p) {
         // Each turn's left wall ends where the next turn's top wall begins, making one unbroken
         // wall: for k = 0 it is column 4 up to row 6, and for k = 1 the top is row 6 from x = 4.
         for (int k = 0; k < 50; ++k) {
           const int a = 4 * k;
           Rect(p, a, a + 2, SurfaceWidth - a - 2, a + 3, Border);  // top
           Rect(p, SurfaceWidth - a - 3, a + 2, SurfaceWidth - a - 2, SurfaceHeight - a - 2,
                Border);  // right
           Rect(p, a + 4, SurfaceHeight - a - 3, SurfaceWidth - a - 2, SurfaceHeight - a - 2,
                Border);                                                 // bottom
           Rect(p, a + 4, a + 6, a + 5, SurfaceHeight - a - 2, Border);  // left
         }
       }},
      {"comb of one-pixel teeth",
       [](Pixels& p) {
         // Teeth at x = 1, 5, ... leave row 0 open and those at x = 3, 7, ... the last row, so the
         // even columns join into one path, one pixel wide, going up and down.
         for (int x = 1; x < SurfaceWidth; x += 2)
           Rect(p, x, x % 4 == 1 ? 1 : 0, x + 1, SurfaceHeight - (x % 4 == 1 ? 0 : 1), Border);
       }},
      {"checkerboard",
       [](Pixels& p) {
         // Border lies where x + y is even, so open pixels touch only at their corners and a 4-way
         // fill paints one at most.
         for (int y = 0; y < SurfaceHeight; ++y)
           for (int x = (y & 1); x < SurfaceWidth; x += 2) Set(p, x, y, Border);
       }},
      {"diagonal stairs",
       [](Pixels& p) {
         for (int k = 0; k < 900; k += 30)
           for (int i = 0; i < SurfaceHeight; ++i) Set(p, k - i, i, Border);
       }},
      {"noise, a third border",
       [](Pixels& p) {
         // A fixed seed and wrapping unsigned arithmetic give the same noise on every run.
         std::uint32_t r = 12345;
         for (std::uint32_t& c : p) {
           r = r * 1103515245u + 12345u;
           const std::uint32_t v = (r >> 16) % 3;
           c = v == 0 ? Border : (v == 1 ? Open : Other);
         }
       }},
      {"noise, near the point of breaking up",
       [](Pixels& p) {
         std::uint32_t r = 777;
         for (std::uint32_t& c : p) {
           r = r * 1103515245u + 12345u;
           // About 59 in 100 pixels stay open, close to the share at which 4-way connected ground
           // on a square grid stops reaching across it.
           if ((r >> 16) % 100 < 41) c = Border;
         }
       }},
      {"brush colour inside",
       [](Pixels& p) {
         // Of the starts, only (55, 55) is inside this frame.
         Frame(p, 50, 50, 150, 150);
         Rect(p, 60, 60, 140, 100, Brush);  // to be crossed, not taken for painted
       }},
  };
  return shapes;
}

struct Start {
  int x, y;
};
constexpr Start Starts[] = {{0, 0},     {399, 0}, {0, 439},   {399, 439}, {200, 220},
                            {200, 200}, {55, 55}, {399, 218}, {123, 4},   {-1, 0}};

TEST(FloodFill, MatchesAPixelAtATimeFill) {
  auto surface = std::make_unique<Surface>();
  Canvas& canvas = surface->canvas();
  for (const Shape& shape : Shapes()) {
    Pixels before(SurfaceWidth * SurfaceHeight, Open);
    shape.draw(before);
    for (const Start start : Starts) {
      for (const std::uint32_t brush : {Brush, Border, Other}) {
        // All cases share one surface, so the picture is put back before each fill.
        std::copy(before.begin(), before.end(), surface->pixels());
        canvas.SetBrush(Rgb::FromPacked(brush));
        canvas.FloodFill(start.x, start.y, Rgb::FromPacked(Border));
        const Pixels after(surface->pixels(), surface->pixels() + SurfaceWidth * SurfaceHeight);
        EXPECT_TRUE(after == Expected(before, start.x, start.y, Border, brush))
            << shape.name << ", from (" << start.x << ", " << start.y << "), brush " << std::hex
            << brush;
      }
    }
  }
}

// A start on the border colour paints nothing, even where an open pixel
// touches it.
TEST(FloodFill, StartOnTheBorderPaintsNothingAround) {
  auto surface = std::make_unique<Surface>();
  surface->Fill(Rgb::FromPacked(Open));
  // A border pixel with four open neighbours; the one at (0, 0) has two.
  surface->Put(10, 10, Rgb::FromPacked(Border));
  surface->Put(0, 0, Rgb::FromPacked(Border));
  const Pixels before(surface->pixels(), surface->pixels() + SurfaceWidth * SurfaceHeight);
  for (const std::uint32_t brush : {Brush, Border}) {
    surface->canvas().SetBrush(Rgb::FromPacked(brush));
    surface->canvas().FloodFill(10, 10, Rgb::FromPacked(Border));
    surface->canvas().FloodFill(0, 0, Rgb::FromPacked(Border));
    EXPECT_TRUE(Pixels(surface->pixels(), surface->pixels() + SurfaceWidth * SurfaceHeight) ==
                before)
        << std::hex << brush;
  }
}

}  // namespace
}  // namespace pakumo
