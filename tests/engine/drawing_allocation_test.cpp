// Drawing runs inside the game tick, where nothing may allocate: count every
// allocation the program makes and check the drawing calls make none, whether
// or not a call log writes them down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/call_log.h"
#include "engine/image_list.h"
#include "engine/surface.h"
#include "support/counting_allocator.h"

namespace pakumo {
namespace {

// One tick's worth of every drawing call, as the iris steps draw them.
void DrawTick(Surface& surface, const ImageList& list, int t) {
  Canvas& canvas = surface.canvas();
  surface.Fill(t < 70 ? colours::Lime : colours::White);
  list.Draw(surface, 0, 0, 170, 360);
  list.DrawWave(surface, 0, 0, 180, 20, 60, 30, 2 * (t - 20), 20, t - 20);
  canvas.SetPen(colours::Aqua);
  canvas.Ellipse(6 * t - 230, t - 100, 630 - 6 * t, 540 - t);
  canvas.SetBrush(colours::Aqua);
  canvas.FloodFill(0, 0, colours::Aqua);
  canvas.FloodFill(SurfaceWidth - 1, SurfaceHeight - 1, colours::Aqua);
  canvas.SetBrush(colours::White);  // brush apart from the border
  canvas.FloodFill(200, 380, colours::Aqua);
  // Worst case for the fill's seed stack: every other pixel of every other row.
  for (int y = 1; y < SurfaceHeight; y += 2)
    for (int x = 1; x < SurfaceWidth; x += 2) surface.Put(x, y, colours::Black);
  canvas.FloodFill(0, 0, colours::Black);
  canvas.TextOut(0, 0, "FPS:20");
}

TEST(NoAllocation, DrawingCallsAllocateNothing) {
  auto surface = std::make_unique<Surface>();
  ImageList list;
  Picture picture;
  picture.width = 60;
  picture.height = 30;
  picture.key = colours::White;
  picture.pixels.assign(60 * 30, 0x808080u);
  list.Add(picture);
  CallLog log;  // a traced run writes every call down, and still may not allocate

  for (CallLog* attached : {static_cast<CallLog*>(nullptr), &log}) {
    surface->set_log(attached);
    testing::allocations.Start();
    for (int t = 21; t <= 121; ++t) {
      log.Clear();  // the trace empties the log once a tick
      DrawTick(*surface, list, t);
    }
    testing::allocations.Stop();
    EXPECT_EQ(testing::allocations.count, 0) << (attached ? "with a log" : "without a log");
  }
  surface->set_log(nullptr);
  EXPECT_EQ(CallLog::Items(log.draw()).size(), 9u);  // the last tick's nine calls were written down
}

}  // namespace
}  // namespace pakumo
