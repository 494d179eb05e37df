// The ellipse outline: where it lies, and that no 4-way fill ever gets
// through it, for every box the iris draws and for odd small ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/call_log.h"
#include "engine/surface.h"

namespace pakumo {
namespace {

struct Box {
  int x1, y1, x2, y2;
  int left() const { return std::min(x1, x2); }
  int right() const { return std::max(x1, x2); }
  int top() const { return std::min(y1, y2); }
  int bottom() const { return std::max(y1, y2); }
};

// The iris box at step t (t != 70): closing on the title up to 69, opening on
// the play field from 71.
Box IrisBox(int t) {
  const int k = t - 20;
  const int m = t - 70;
  if (t < 70) return {6 * k - 110, 46 * k / 5 - 100, 510 - 6 * k, 520 - 12 * k / 5};
  return {6 * k - 110, 380 + 12 * m / 5, 510 - 6 * k, 380 - 46 * m / 5};
}

std::vector<int> IrisSteps() {
  std::vector<int> steps;
  for (int t = 21; t <= 121; ++t)
    if (t != 70) steps.push_back(t);
  return steps;
}

// Strictly inside the ideal ellipse through the pixel centres of the box.
bool StrictlyInside(const Box& b, int x, int y) {
  const std::int64_t a = b.right() - b.left() - 1, c = b.bottom() - b.top() - 1;
  const std::int64_t u = 2 * std::int64_t{x} - (b.left() + b.right() - 1);
  const std::int64_t v = 2 * std::int64_t{y} - (b.top() + b.bottom() - 1);
  return u * u * c * c + v * v * a * a < a * a * c * c;
}

class EllipseTest : public ::testing::Test {
 protected:
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Canvas& canvas = surface->canvas();

  // The outline alone, drawn in aqua on lime.
  std::vector<bool> Outline(const Box& b) {
    surface->Fill(colours::Lime);
    canvas.SetPen(colours::Aqua);
    canvas.Ellipse(b.x1, b.y1, b.x2, b.y2);
    std::vector<bool> on(SurfaceWidth * SurfaceHeight);
    for (int y = 0; y < SurfaceHeight; ++y)
      for (int x = 0; x < SurfaceWidth; ++x)
        on[y * SurfaceWidth + x] = surface->At(x, y) == colours::Aqua;
    return on;
  }

  // What the iris does: outline, then aqua fills from the four corners.
  void IrisFrame(const Box& b) {
    surface->Fill(colours::Lime);
    canvas.SetPen(colours::Aqua);
    canvas.Ellipse(b.x1, b.y1, b.x2, b.y2);
    canvas.SetBrush(colours::Aqua);
    canvas.FloodFill(0, 0, colours::Aqua);
    canvas.FloodFill(SurfaceWidth - 1, 0, colours::Aqua);
    canvas.FloodFill(0, SurfaceHeight - 1, colours::Aqua);
    canvas.FloodFill(SurfaceWidth - 1, SurfaceHeight - 1, colours::Aqua);
  }

  // Fills reach only pixels outside the ellipse (or on its outline), and the
  // centre of a box with an inside stays untouched. Only the part of the box
  // on the surface can hold a leak.
  void ExpectNoLeak(const Box& b, const std::string& what) {
    const int x0 = std::max(b.left(), 0), x1 = std::min(b.right(), SurfaceWidth);
    const int y0 = std::max(b.top(), 0), y1 = std::min(b.bottom(), SurfaceHeight);
    surface->Fill(colours::Lime);
    canvas.SetPen(colours::Aqua);
    canvas.Ellipse(b.x1, b.y1, b.x2, b.y2);
    std::vector<std::uint32_t> outline;
    for (int y = y0; y < y1; ++y)
      outline.insert(outline.end(), surface->pixels() + y * SurfaceWidth + x0,
                     surface->pixels() + y * SurfaceWidth + x1);
    IrisFrame(b);
    int leaks = 0;
    const std::uint32_t aqua = colours::Aqua.packed();
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (surface->pixels()[y * SurfaceWidth + x] != aqua) continue;
        if (outline[(y - y0) * (x1 - x0) + (x - x0)] == aqua) continue;
        if (StrictlyInside(b, x, y) && ++leaks <= 3)
          ADD_FAILURE() << what << ": fill reached (" << x << ", " << y << ") inside the ellipse";
      }
    }
    const int cx = (b.left() + b.right() - 1) / 2, cy = (b.top() + b.bottom() - 1) / 2;
    if (b.right() - b.left() >= 3 && b.bottom() - b.top() >= 3 && Surface::Inside(cx, cy)) {
      EXPECT_EQ(surface->At(cx, cy), colours::Lime)
          << what << ": centre (" << cx << ", " << cy << ")";
    }
  }

  // Reached from the box centre without crossing the outline.
  bool ConnectedToCentre(const Box& b, int x, int y) {
    Outline(b);
    canvas.SetBrush(colours::Aqua);
    canvas.FloodFill((b.left() + b.right() - 1) / 2, (b.top() + b.bottom() - 1) / 2, colours::Aqua);
    return surface->At(x, y) == colours::Aqua;
  }
};

TEST_F(EllipseTest, IrisBoxesMatchTheSampleBoxes) {
  struct Sample {
    int t, left, top, right, bottom;
  };
  const Sample samples[] = {
      {21, -104, -91, 504, 518}, {23, -92, -73, 492, 513},  {45, 40, 130, 360, 460},
      {69, 184, 350, 216, 403},  {71, 196, 371, 204, 382},  {72, 198, 362, 202, 384},
      {80, 150, 288, 250, 404},  {119, -84, -70, 484, 497}, {121, -96, -89, 496, 502},
  };
  for (const Sample& s : samples) {
    const Box b = IrisBox(s.t);
    EXPECT_EQ((std::vector<int>{b.left(), b.top(), b.right(), b.bottom()}),
              (std::vector<int>{s.left, s.top, s.right, s.bottom}))
        << "t = " << s.t;
  }
}

TEST_F(EllipseTest, NoIrisFillLeaksIntoTheEllipse) {
  // Every step that flood-fills (23 to 119, 70 drawing no ellipse).
  for (int t : IrisSteps()) {
    if (t > 22 && t < 120) ExpectNoLeak(IrisBox(t), "t = " + std::to_string(t));
  }
}

TEST_F(EllipseTest, NoFillLeaksIntoSmallBoxes) {
  for (int w = 0; w <= 20; ++w)
    for (int h = 0; h <= 20; ++h)
      ExpectNoLeak({37, 51, 37 + w, 51 + h}, std::to_string(w) + " x " + std::to_string(h));
  for (const Box& b : {Box{100, 100, 380, 108}, Box{100, 100, 103, 420}, Box{-50, 200, 450, 205},
                       Box{20, 30, 372, 431}, Box{0, 0, 400, 440}})
    ExpectNoLeak(b, "box " + std::to_string(b.x1) + "," + std::to_string(b.y1));
}

TEST_F(EllipseTest, CornersAtTheStartAndEndOfTheIris) {
  struct Corner {
    int t, x, y;
  };
  // Inside the ellipse on the steps that draw arcs only: all four corners at
  // step 21, the top ones at 22 and 121.
  const Corner inside[] = {{21, 0, 0}, {21, 399, 0}, {21, 0, 439}, {21, 399, 439},
                           {22, 0, 0}, {22, 399, 0}, {121, 0, 0},  {121, 399, 0}};
  for (const Corner& c : inside) {
    const std::vector<bool> on = Outline(IrisBox(c.t));
    EXPECT_FALSE(on[c.y * SurfaceWidth + c.x]) << "t = " << c.t << " corner " << c.x << "," << c.y;
    EXPECT_TRUE(ConnectedToCentre(IrisBox(c.t), c.x, c.y))
        << "t = " << c.t << " corner " << c.x << "," << c.y;
  }
  // At step 120 the top-left corner lies on the outline itself, so the first
  // fill of that step would paint nothing.
  EXPECT_TRUE(Outline(IrisBox(120))[0]);
  // From step 23 to 119 every corner is outside, where the fills start.
  for (int t : IrisSteps()) {
    if (t < 23 || t > 119) continue;
    surface->Fill(colours::Lime);
    IrisFrame(IrisBox(t));
    EXPECT_EQ(surface->At(0, 0), colours::Aqua) << t;
    EXPECT_EQ(surface->At(399, 439), colours::Aqua) << t;
  }
}

TEST_F(EllipseTest, OutlineStaysInItsBoxAndIsSymmetric) {
  for (const Box& b : {Box{10, 20, 61, 45}, Box{10, 20, 60, 46}, Box{300, 5, 390, 6 + 73},
                       Box{150, 150, 153, 300}, Box{5, 5, 395, 435}}) {
    const std::vector<bool> on = Outline(b);
    int count = 0;
    for (int y = 0; y < SurfaceHeight; ++y) {
      for (int x = 0; x < SurfaceWidth; ++x) {
        if (!on[y * SurfaceWidth + x]) continue;
        ++count;
        EXPECT_TRUE(x >= b.left() && x < b.right() && y >= b.top() && y < b.bottom())
            << x << "," << y;
        const int mx = b.left() + b.right() - 1 - x, my = b.top() + b.bottom() - 1 - y;
        EXPECT_TRUE(on[y * SurfaceWidth + mx] && on[my * SurfaceWidth + x]) << x << "," << y;
      }
    }
    EXPECT_GT(count, 0);
    // The widest row and the tallest column reach the box's edges.
    const int mid_y = (b.top() + b.bottom() - 1) / 2, mid_x = (b.left() + b.right() - 1) / 2;
    EXPECT_TRUE(on[mid_y * SurfaceWidth + b.left()] && on[mid_y * SurfaceWidth + b.right() - 1]);
    EXPECT_TRUE(on[b.top() * SurfaceWidth + mid_x] && on[(b.bottom() - 1) * SurfaceWidth + mid_x]);
  }
}

TEST_F(EllipseTest, CornerOrderDoesNotMatter) {
  const std::vector<bool> sorted = Outline({30, 40, 130, 97});
  for (const Box& b : {Box{130, 97, 30, 40}, Box{130, 40, 30, 97}, Box{30, 97, 130, 40}})
    EXPECT_EQ(Outline(b), sorted);
}

TEST_F(EllipseTest, ThinAndEmptyBoxes) {
  struct Case {
    Box box;
    int pixels;
  };
  const Case cases[] = {
      {{10, 10, 10, 50}, 0},      // no columns
      {{10, 10, 50, 10}, 0},      // no rows
      {{10, 10, 11, 11}, 1},      // a single pixel
      {{10, 10, 11, 50}, 40},     // one column
      {{10, 10, 50, 11}, 40},     // one row
      {{10, 10, 12, 12}, 4},      // 2 x 2
      {{12, 50, 10, 10}, 80},     // two columns, corners swapped
      {{-5, 10, 3, 12}, 6},       // two rows, partly off the left edge
      {{-20, -20, -10, -10}, 0},  // wholly off the surface
      {{400, 440, 410, 450}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<bool> on = Outline(c.box);
    EXPECT_EQ(std::count(on.begin(), on.end(), true), c.pixels)
        << c.box.x1 << "," << c.box.y1 << "," << c.box.x2 << "," << c.box.y2;
  }
}

TEST_F(EllipseTest, HugeBoxesAreClippedNotWalked) {
  // The surface lies wholly inside: nothing to draw.
  std::vector<bool> on = Outline({-1000000000, -1000000000, 1000000000, 1000000000});
  EXPECT_EQ(std::count(on.begin(), on.end(), true), 0);
  on = Outline({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  EXPECT_EQ(std::count(on.begin(), on.end(), true), 0);
  // A huge ellipse whose flat top runs along row 0.
  on = Outline({-1000000000, 0, 1000000000, 2000000000});
  EXPECT_EQ(std::count(on.begin(), on.begin() + SurfaceWidth, true), SurfaceWidth);
  EXPECT_EQ(std::count(on.begin() + SurfaceWidth, on.end(), true), 0);
  // A huge ellipse whose side runs down column 399.
  on = Outline({399 - 2000000000, -1000000000, 400, 1000000000});
  for (int y = 0; y < SurfaceHeight; ++y) EXPECT_TRUE(on[y * SurfaceWidth + 399]) << y;
  EXPECT_EQ(std::count(on.begin(), on.end(), true), SurfaceHeight);
  ExpectNoLeak({-300000, 100, 300000, 300}, "wide");
  ExpectNoLeak({150, -400000, 250, 400000}, "tall");
}

TEST_F(EllipseTest, RecordsTheCornersAsGivenAndThePen) {
  CallLog log;
  surface->set_log(&log);
  canvas.SetPen(colours::Aqua);
  canvas.Ellipse(490, 500, -90, -80);
  canvas.Ellipse(5, 5, 5, 9);  // empty, still recorded
  surface->set_log(nullptr);
  EXPECT_EQ(CallLog::Items(log.draw()),
            (std::vector<std::string>{R"(["ellipse",490,500,-90,-80,0,255,255])",
                                      R"(["ellipse",5,5,5,9,0,255,255])"}));
}

}  // namespace
}  // namespace pakumo
