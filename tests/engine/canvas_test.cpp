// The canvas: filled rectangles, the whole-surface fill, flood fills, text,
// and the brush and pen that keep their settings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/call_log.h"
#include "engine/small_font.h"
#include "engine/surface.h"

namespace pakumo {
namespace {

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Grey{128, 128, 128};

using Items = std::vector<std::string>;

// Each test starts on an all-lime surface with an empty log attached. Pixel tests then count what
// is no longer lime, and trace tests compare the whole list of recorded calls.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Surface::Fill is itself a traced call, so the lime fill comes before the log is attached and
    // stays out of every expected list.
    surface->Fill(colours::Lime);
    surface->set_log(&log);
    log.Clear();
  }

  // The drawing calls recorded since SetUp, in the trace's words.
  Items Draws() const { return CallLog::Items(log.draw()); }

  // Compares packed values over the whole surface, so a stray pixel far from the shape under test
  // changes the count too.
  int Count(Rgb colour) const {
    int n = 0;
    for (int i = 0; i < SurfaceWidth * SurfaceHeight; ++i)
      n += surface->pixels()[i] == colour.packed();
    return n;
  }
  // A copy, so later drawing cannot change a picture kept for comparison.
  std::vector<std::uint32_t> Pixels() const {
    return {surface->pixels(), surface->pixels() + SurfaceWidth * SurfaceHeight};
  }

  // Declaration order matters here. The surface holds a pointer to the log, so the log is declared
  // first and destroyed last; the canvas reference is taken from the surface and has to follow it.
  CallLog log;
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Canvas& canvas = surface->canvas();
};

TEST_F(CanvasTest, FillRectIsClippedAndUsesTheBrush) {
  canvas.SetBrush(Red);
  struct Case {
    int left, top, right, bottom, pixels;
  };
  // Right and bottom are exclusive: 10..14 by 20..23 gives 5 * 4 = 20 pixels. Clipping leaves 3 *
  // 2 = 6 at the top-left corner and 2 * 2 = 4 at the bottom-right one. Equal or reversed edges
  // paint nothing. In the last case the width does not fit an int, so clipping has to come before
  // any subtraction.
  for (const Case c : {Case{10, 20, 15, 24, 20}, Case{-5, -5, 3, 2, 6}, Case{398, 438, 500, 500, 4},
                       Case{10, 10, 10, 20, 0}, Case{20, 10, 10, 20, 0}, Case{400, 0, 410, 10, 0},
                       Case{INT_MIN, INT_MIN, INT_MAX, 1, 400}}) {
    surface->Fill(colours::Lime);
    canvas.FillRect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Count(Red), c.pixels) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
  }
  // Still the picture of the last case, whose bottom edge of 1 leaves row 0 as the only painted
  // row.
  EXPECT_EQ(surface->At(0, 0), Red);
  EXPECT_EQ(surface->At(0, 1), colours::Lime);
}

TEST_F(CanvasTest, FillSurfaceUsesTheBrushAndIsRecorded) {
  canvas.SetBrush(colours::Aqua);
  canvas.FillSurface();
  canvas.FillRect(0, 0, 10, 10);  // not a whole-surface fill: not recorded
  // Takes its own colour and leaves the brush alone, which is why the FillSurface below still
  // paints aqua.
  surface->Fill(colours::White);
  EXPECT_EQ(Draws(), (Items{R"(["fill",0,255,255])", R"(["fill",255,255,255])"}));
  canvas.FillSurface();
  EXPECT_EQ(Count(colours::Aqua), SurfaceWidth * SurfaceHeight);
}

TEST_F(CanvasTest, BrushAndPenKeepTheirSettings) {
  canvas.SetBrush(colours::Aqua);
  canvas.SetPen(Red);
  canvas.Ellipse(10, 10, 50, 50);
  // Red is only the border to stop at. The recorded colour is the brush, 0,255,255, and neither
  // brush nor pen takes on the border colour.
  canvas.FloodFill(0, 0, Red);
  canvas.TextOut(0, 100, "FPS:20");
  canvas.FillRect(0, 200, 5, 205);
  EXPECT_EQ(canvas.brush(), colours::Aqua);
  EXPECT_EQ(canvas.pen(), Red);
  canvas.Ellipse(60, 10, 100, 50);
  canvas.FillSurface();
  // Every call carries the setting of its moment; the rectangle is not a
  // trace call.
  EXPECT_EQ(Draws(), (Items{R"(["ellipse",10,10,50,50,255,0,0])", R"(["flood",0,0,0,255,255])",
                            R"(["text",0,100,"FPS:20"])", R"(["ellipse",60,10,100,50,255,0,0])",
                            R"(["fill",0,255,255])"}));
}

// A border ring around (20..29, 20..29) with a mixed inside.
void Ring(Surface& s) {
  // One pass draws all four sides, putting each corner twice. The ring has 4 * 10 - 4 = 36 pixels
  // around an inside of 8 * 8 = 64, the numbers the flood tests rely on.
  for (int i = 20; i < 30; ++i) {
    s.Put(i, 20, Red);
    s.Put(i, 29, Red);
    s.Put(20, i, Red);
    s.Put(29, i, Red);
  }
  // Two inside pixels that are neither lime nor border: a fill that spread only over the colour it
  // started on would leave them standing.
  s.Put(23, 23, Grey);
  s.Put(24, 23, colours::White);
}

TEST_F(CanvasTest, FloodFillStaysInsideItsBorder) {
  for (const Rgb brush :
       {colours::Aqua, Red}) {  // brush apart from the border, and the border itself
    surface->Fill(colours::Lime);
    Ring(*surface);
    canvas.SetBrush(brush);
    canvas.FloodFill(25, 25, Red);
    if (brush == Red) {
      // With brush and border alike, painted pixels look like border, so the 36 of the ring and
      // the 64 inside count together. A fill that mistook its own paint for a wall could stop
      // short of that.
      EXPECT_EQ(Count(Red), 100);
    } else {
      EXPECT_EQ(Count(colours::Aqua), 64);  // every inside pixel, whatever its colour
      EXPECT_EQ(Count(Red), 36);
    }
    EXPECT_EQ(Count(colours::Lime), SurfaceWidth * SurfaceHeight - 100);
  }
}

TEST_F(CanvasTest, FloodFillDoesNotSlipThroughDiagonals) {
  for (int i = 0; i <= 10; ++i) surface->Put(i, 10 - i, Red);  // a diagonal line across the corner
  canvas.SetBrush(colours::Aqua);
  canvas.FloodFill(0, 0, Red);
  EXPECT_EQ(Count(colours::Aqua), 55);  // the triangle above the line, 10 + 9 + ... + 1
  // (10, 1) touches the filled (9, 0) only at a corner, between the red pixels (10, 0) and (9, 1).
  // A fill that also stepped diagonally would come through here.
  EXPECT_EQ(surface->At(10, 1), colours::Lime);
}

TEST_F(CanvasTest, FloodFillFromBorderColourOrOutsidePaintsNothing) {
  Ring(*surface);
  const std::vector<std::uint32_t> before = Pixels();
  canvas.SetBrush(colours::Aqua);
  // The first start lies on the ring's left side, the others off the surface. Valid columns are
  // 0..399 and rows 0..439, so -1, 440 and 400 each miss by one. The last pair would overflow an
  // int index worked out before the range check.
  for (const auto& start : {std::pair{20, 25}, std::pair{-1, 0}, std::pair{0, 440},
                            std::pair{400, 5}, std::pair{INT_MIN, INT_MAX}}) {
    canvas.FloodFill(start.first, start.second, Red);
  }
  // This fill and the lime one below appear in the trace among the floods; the Put calls inside
  // Ring leave no entry.
  surface->Fill(colours::Aqua);
  const std::vector<std::uint32_t> all_aqua = Pixels();
  canvas.FloodFill(5, 5, colours::Aqua);  // a start already in the border colour
  EXPECT_EQ(Pixels(), all_aqua);
  surface->Fill(colours::Lime);
  Ring(*surface);
  EXPECT_EQ(Pixels(), before);
  // Recorded all the same, starts as given.
  EXPECT_EQ(Draws(),
            (Items{R"(["flood",20,25,0,255,255])", R"(["flood",-1,0,0,255,255])",
                   R"(["flood",0,440,0,255,255])", R"(["flood",400,5,0,255,255])",
                   R"(["flood",-2147483648,2147483647,0,255,255])", R"(["fill",0,255,255])",
                   R"(["flood",5,5,0,255,255])", R"(["fill",0,255,0])"}));
}

TEST_F(CanvasTest, FloodFillCoversAComb) {
  // Rows alternate between wholly open and open only at even columns: the fill
  // has to come back for hundreds of one-pixel stretches.
  for (int y = 1; y < SurfaceHeight; y += 2)
    for (int x = 1; x < SurfaceWidth; x += 2) surface->Put(x, y, Red);
  // Counted before any flood: 220 odd rows lose 200 pixels each, leaving 176000 - 44000 = 132000
  // open.
  const int open = Count(colours::Lime);
  // The second round runs on the first one's result. The open pixels are aqua by then, still not
  // border, so the red brush crosses them all and the whole surface ends up red.
  for (const Rgb brush : {colours::Aqua, Red}) {
    canvas.SetBrush(brush);
    // The bottom row, 439, is a comb row, so the start needs an even column: 398 is open, while
    // 399 would be border.
    canvas.FloodFill(SurfaceWidth - 2, SurfaceHeight - 1, Red);
    EXPECT_EQ(Count(brush), brush == Red ? SurfaceWidth * SurfaceHeight : open);
  }
}

TEST_F(CanvasTest, TextSitsOnABoxOfTheBrushColour) {
  canvas.SetBrush(colours::Aqua);
  canvas.TextOut(0, 0, "FPS:20");
  const int width = 6 * FontAdvance;
  int ink = 0;
  for (int y = 0; y < SurfaceHeight; ++y)
    for (int x = 0; x < SurfaceWidth; ++x) {
      const Rgb c = surface->At(x, y);
      if (x < width && y < FontBoxHeight) {
        EXPECT_TRUE(c == colours::Aqua || c == colours::Black) << x << "," << y;
        ink += c == colours::Black;
      } else {
        // ASSERT rather than EXPECT: a wrong box could miss at thousands of pixels, and the first
        // one is enough.
        ASSERT_EQ(c, colours::Lime) << x << "," << y;
      }
    }
  // A loose lower bound of more than four ink pixels per character on average, so the test does
  // not depend on exact glyph shapes.
  EXPECT_GT(ink, 6 * 4);
  EXPECT_EQ(surface->At(0, 0), colours::Aqua);
  EXPECT_EQ(Draws(), Items{R"(["text",0,0,"FPS:20"])"});

  canvas.SetBrush(colours::White);  // the box follows the brush
  canvas.TextOut(0, 0, "FPS:20");
  // The new box has to cover the old one completely, background and ink alike, so redrawn text
  // leaves no trace of what stood there.
  EXPECT_EQ(Count(colours::Aqua), 0);
  EXPECT_EQ(Count(colours::Black), ink);
}

TEST_F(CanvasTest, TextIsClipped) {
  canvas.SetBrush(colours::Aqua);
  canvas.TextOut(-12, -5, "FPS:19");  // loses its first character and a half, and 5 rows
  EXPECT_EQ(Count(colours::Aqua) + Count(colours::Black),
            (6 * FontAdvance - 12) * (FontBoxHeight - 5));
  surface->Fill(colours::Lime);
  // Only 400 - 396 = 4 columns and 440 - 435 = 5 rows of the box are on the surface.
  canvas.TextOut(396, 435, "88");
  EXPECT_EQ(Count(colours::Aqua) + Count(colours::Black), 4 * 5);
  surface->Fill(colours::Lime);
  // Positions at the ends of the int range, where adding the box size or a character's offset
  // could overflow and wrap back onto the surface. An empty string has a box of no width.
  canvas.TextOut(INT_MAX, INT_MIN, "x");
  canvas.TextOut(INT_MIN, 0, std::string(100, 'x'));
  canvas.TextOut(10, 10, "");
  EXPECT_EQ(Count(colours::Lime), SurfaceWidth * SurfaceHeight);
}

TEST(SmallFont, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<std::vector<std::uint8_t>> seen;
  // The space, 32, is blank and checked separately below. The bound stays under 127 because a
  // signed char cannot go past it, and a loop including 127 would not end.
  for (char c = 33; c < 127; ++c) {
    const std::uint8_t* rows = GlyphRows(c);
    std::vector<std::uint8_t> glyph(rows, rows + FontGlyphRows);
    bool any = false;
    for (std::uint8_t r : glyph) {
      // Only the low five bits of a row may be set, so a glyph is at most five pixels wide.
      EXPECT_EQ(r & ~0x1F, 0) << c;
      any = any || r != 0;
    }
    EXPECT_TRUE(any) << "'" << c << "' is blank";
    // The set refuses a duplicate, so the failure names the later of two characters with identical
    // rows.
    EXPECT_TRUE(seen.insert(glyph).second) << "'" << c << "' looks like another character";
  }
  for (int r = 0; r < FontGlyphRows; ++r) EXPECT_EQ(GlyphRows(' ')[r], 0);
  EXPECT_NE(GlyphRows('\x01'), GlyphRows(' '));  // unprintable: a hollow box
}

}  // namespace
}  // namespace pakumo
