// The game's pictures, drawn as pixel art: shapes are filled by rules on the
// pixel centres with a one-pixel dark outline, lettering comes from the font
// in solid colours only, and every "random" detail comes from a seeded Rng.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "game/assets/assets.h"
#include "generators.h"

namespace assetgen {
namespace {

constexpr double Pi = 3.14159265358979323846;

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Lime{0, 255, 0};
constexpr Rgb Sky{191, 255, 255};

struct Palette {
  Rgb base, light, shade, outline, shine;
};

// ---------------------------------------------------------------- shapes ---

// One shape of a sprite. Later shapes lie over earlier ones.
struct Shape {
  // Both functions are called with pixel centres, so pixel (3, 5) asks about (3.5, 5.5), counted
  // from the cell's corner and not the image's.
  std::function<bool(double, double)> inside;  // pixel centre, cell coordinates
  std::function<Rgb(double, double)> colour;   // interior colour
  Rgb outline;
  bool outline_over_lower = false;  // also outline where it lies over a lower shape
};

// Fills the shapes into the w x h cell at (ox, oy). A pixel of a shape that
// touches (4-way) the outside, or a lower shape when asked, gets the outline.
void DrawShapes(Image& img, int ox, int oy, int w, int h, const std::vector<Shape>& shapes) {
  // First pass: each pixel gets the index of the topmost shape that holds it, -1 for none. The
  // scan runs from the last shape down, so the first hit wins. The outlines need this map
  // finished, since they depend on the neighbours.
  std::vector<int> label(static_cast<std::size_t>(w * h), -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int i = static_cast<int>(shapes.size()) - 1; i >= 0; --i)
        if (shapes[static_cast<std::size_t>(i)].inside(x + 0.5, y + 0.5)) {
          label[static_cast<std::size_t>(y * w + x)] = i;
          break;
        }
  // Beyond the cell counts as empty, so a shape cut off by the cell's border is outlined along it.
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= w || y >= h) ? -1 : label[static_cast<std::size_t>(y * w + x)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int l = at(x, y);
      if (l < 0) continue;
      const Shape& p = shapes[static_cast<std::size_t>(l)];
      bool edge = false;
      const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : nb) {
        const int n = at(x + d[0], y + d[1]);
        // Only the upper of two touching shapes can get a line between them, and only when it
        // asks. With body 0 and mouth 1, a mouth pixel beside the body sees 0 < 1 and turns
        // outline; the body pixel sees 1 and keeps its colour.
        if (n < 0 || (p.outline_over_lower && n < l)) edge = true;
      }
      img.Put(ox + x, oy + y, edge ? p.outline : p.colour(x + 0.5, y + 0.5));
    }
}

// A lit ball look for a shape with centre (cx, cy) and radii (rx, ry): light
// from the upper left, a shaded lower right, a small shine spot.
std::function<Rgb(double, double)> BallShade(double cx, double cy, double rx, double ry,
                                             const Palette& pal, bool shine = true) {
  // Captures by value, palette included, so the result may outlive the arguments.
  return [=](double x, double y) {
    // Scaled to the unit circle, so the spots stretch with the radii. The shine spot lies wholly
    // inside the light one and must be tested first.
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    if (shine && std::hypot(nx + 0.42, ny + 0.5) < 0.13) return pal.shine;
    if (std::hypot(nx + 0.35, ny + 0.42) < 0.34) return pal.light;
    if (std::hypot(nx + 0.22, ny + 0.26) > 0.98) return pal.shade;
    return pal.base;
  };
}

std::function<bool(double, double)> InEllipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
}

// Even-odd rule: counts the edges crossed by a ray going right from the point; an odd count is
// inside. `j` trails `i` by one, starting at the last point, which closes the outline. An empty
// list gives false.
bool InPolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    // The first test passes only when the edge's ends lie on different sides of y, so a level edge
    // is skipped and `yj - yi` is never zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::function<bool(double, double)> InPoly(std::vector<std::pair<double, double>> poly) {
  return [poly = std::move(poly)](double x, double y) { return InPolygon(poly, x, y); };
}

std::function<Rgb(double, double)> Solid(Rgb c) {
  return [c](double, double) { return c; };
}

void Disc(Image& img, double cx, double cy, double r, Rgb c) {
  img.Shade(static_cast<int>(cx - r - 1), static_cast<int>(cy - r - 1),
            static_cast<int>(cx + r + 2), static_cast<int>(cy + r + 2), 0, 0,
            [&](double x, double y) -> std::optional<Rgb> {
              if (std::hypot(x - cx, y - cy) <= r) return c;
              return std::nullopt;
            });
}

// ------------------------------------------------------------- creature ---

constexpr Palette YellowBody{
    {255, 212, 0}, {255, 238, 110}, {236, 160, 0}, {104, 56, 0}, {255, 252, 214}};
constexpr Palette MagentaBody{
    {246, 78, 196}, {255, 156, 228}, {196, 30, 150}, {96, 0, 70}, {255, 226, 246}};
constexpr Rgb MouthRed{218, 24, 36};
constexpr Rgb MouthDeep{140, 0, 28};
constexpr Rgb EyeGlint{255, 250, 226};

enum class Mouth { Narrow, Middle, Wide, Up };

// The round creature in a size x size cell at (ox, oy), facing right. All
// measures are given for the 40-pixel sprite and scaled.
void DrawCreature(Image& img, int ox, int oy, int size, const Palette& pal, Mouth mouth) {
  const double k = size / 40.0;
  const double cx = 20 * k, cy = 20 * k, r = 19.7 * k;
  // The mouth is a wedge: its point at (ax, ay), its middle along `dir`, open by `half` degrees to
  // either side. (ex, ey) is the eye's centre. Up moves the point and the eye as well as turning
  // the wedge.
  double ax = 20.5 * k, ay = 21.5 * k, dir = 0, half = 0;
  double ex = 24 * k, ey = 11 * k;
  switch (mouth) {
    case Mouth::Narrow: half = 15; break;
    case Mouth::Middle: half = 29; break;
    case Mouth::Wide: half = 44; break;
    case Mouth::Up:
      half = 40;
      // y grows downward, so -90 degrees points up.
      dir = -90;
      ax = 23 * k;
      ay = 24 * k;
      ex = 11 * k;
      ey = 17 * k;
      break;
  }
  const double dir_rad = dir * Pi / 180, half_rad = half * Pi / 180;
  auto in_disc = [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
  auto in_mouth = [=](double x, double y) {
    // Cut to the disc: the open mouth is painted inside the body and the silhouette stays round.
    if (!in_disc(x, y)) return false;
    const double dx = x - ax, dy = y - ay;
    // The difference can leave -Pi..Pi, so it is brought back before the comparison. For Up, a
    // pixel straight left of the point has 180 - (-90) = 270 degrees, which becomes -90, outside
    // the 40 allowed.
    double a = std::atan2(dy, dx) - dir_rad;
    while (a > Pi) a -= 2 * Pi;
    while (a < -Pi) a += 2 * Pi;
    return std::fabs(a) <= half_rad;
  };
  std::vector<Shape> shapes;
  shapes.push_back({in_disc, BallShade(cx, cy, r, r, pal, size >= 30), pal.outline});
  shapes.push_back({in_mouth,
                    [=](double x, double y) {
                      return std::hypot(x - ax, y - ay) < 0.42 * r ? MouthDeep : MouthRed;
                    },
                    pal.outline, true});
  DrawShapes(img, ox, oy, size, size, shapes);
  // The eye, with a glint on the bigger sprites.
  const double er = std::max(1.2, 2.75 * k);
  // Painted after DrawShapes, which would cover it, and in image coordinates, hence the added ox
  // and oy.
  Disc(img, ox + ex, oy + ey, er, Black);
  if (size >= 30)
    img.Put(ox + static_cast<int>(ex + 0.8), oy + static_cast<int>(ey - 1.2), EyeGlint);
}

// ---------------------------------------------------------------- fruit ---

struct FruitColours {
  Palette body;
  Rgb leaf, leaf_dark;
};
constexpr Rgb Stem{104, 58, 18};
constexpr FruitColours RedApple{
    {{226, 32, 40}, {255, 112, 100}, {164, 10, 30}, {88, 0, 16}, {255, 228, 218}},
    {70, 176, 48},
    {26, 104, 30}};
constexpr FruitColours GreenApple{
    {{70, 190, 50}, {150, 230, 100}, {34, 134, 36}, {8, 68, 20}, {234, 255, 214}},
    {40, 140, 40},
    {10, 80, 20}};
constexpr FruitColours YellowGreenApple{
    {{186, 216, 40}, {226, 246, 122}, {136, 166, 20}, {78, 88, 0}, {250, 255, 220}},
    {70, 176, 48},
    {26, 104, 30}};
constexpr Palette OrangeFruit{
    {255, 150, 20}, {255, 206, 110}, {226, 100, 0}, {140, 58, 0}, {255, 240, 200}};

// Puts fixed pixels laid out for a 15x15 fruit cell; call it after the fruit is drawn, so that
// stem and leaf stay on top.
void Leaf(Image& img, int ox, int oy, const FruitColours& c) {
  img.Put(ox + 7, oy + 1, Stem);
  img.Put(ox + 7, oy + 2, Stem);
  img.Put(ox + 7, oy + 3, Stem);
  const int leaf[][2] = {{8, 2}, {9, 1}, {10, 1}, {11, 1}, {9, 2}, {10, 2}};
  for (const auto& p : leaf) img.Put(ox + p[0], oy + p[1], c.leaf);
  img.Put(ox + 12, oy + 1, c.leaf_dark);
  img.Put(ox + 11, oy + 2, c.leaf_dark);
  img.Put(ox + 10, oy + 0, c.leaf_dark);
  img.Put(ox + 9, oy + 0, c.leaf_dark);
}

void Apple(Image& img, int ox, const FruitColours& c) {
  auto inside = [](double x, double y) {
    if (y < 4.6 && std::fabs(x - 7.5) < 1.6) return false;  // the dimple at the stem
    return std::hypot(x - 5.6, y - 8.9) <= 5.4 || std::hypot(x - 9.4, y - 8.9) <= 5.4;
  };
  DrawShapes(img, ox, 0, 15, 15, {{inside, BallShade(7.5, 8.9, 7.0, 5.8, c.body), c.body.outline}});
  Leaf(img, ox, 0, c);
}

void Orange(Image& img, int ox) {
  DrawShapes(img, ox, 0, 15, 15,
             {{InEllipse(7.5, 8.6, 6.5, 6.2), BallShade(7.5, 8.6, 6.5, 6.2, OrangeFruit),
               OrangeFruit.outline}});
  // Dimples of the peel.
  const int dots[][2] = {{9, 7}, {6, 10}, {10, 11}, {11, 8}, {8, 12}};
  for (const auto& d : dots) img.Put(ox + d[0], ox * 0 + d[1], OrangeFruit.shade);
  // The calyx: a little green star on top.
  const Rgb green{70, 170, 40}, dark{26, 100, 24};
  img.Put(ox + 7, 2, dark);
  img.Put(ox + 6, 2, green);
  img.Put(ox + 8, 2, green);
  img.Put(ox + 7, 1, green);
  img.Put(ox + 7, 3, green);
  img.Put(ox + 5, 3, dark);
  img.Put(ox + 9, 3, dark);
}

void SquashedApple(Image& img, int ox, const FruitColours& c) {
  // Extra depth of the lower edge for each pixel column. Column 0 adds 0 and ends at row 11, whose
  // centre 11.5 is within 12.4; column 3 adds 2 and ends at row 13.
  static constexpr int Ragged[15] = {0, 1, 0, 2, 1, 0, 1, 2, 0, 1, 0, 2, 1, 0, 0};
  auto inside = [](double x, double y) {
    const double dx = (x - 7.5) / 7.2;
    // Must come before the square root, whose argument would be negative out there.
    if (std::fabs(dx) > 1) return false;
    const double top = 10.2 - 3.2 * std::sqrt(1 - dx * dx);
    const double bottom = 12.4 + Ragged[std::clamp(static_cast<int>(x), 0, 14)];
    return y >= top && y <= bottom;
  };
  DrawShapes(img, ox, 0, 15, 15,
             {{inside, BallShade(7.5, 10.5, 7.2, 3.8, c.body), c.body.outline}});
  // The flattened stem and leaf.
  img.Put(ox + 6, 6, Stem);
  img.Put(ox + 5, 6, Stem);
  img.Put(ox + 8, 6, c.leaf);
  img.Put(ox + 9, 6, c.leaf_dark);
}

// ------------------------------------------------------------ lettering ---

constexpr Rgb Blue{24, 72, 255};
constexpr Rgb BlueLight{104, 160, 255};
constexpr Rgb Navy{0, 0, 122};

// How a word is decorated. Without an outline `outline_radius` doesn't count, and without a shadow
// neither do its offsets. Extra and DrawLettering take the offsets as zero or more: the shadow
// falls right and down.
struct Lettering {
  Rgb fill, top_fill;  // rows above `top_share` of the height use top_fill
  double top_share;
  std::optional<Rgb> outline;
  int outline_radius;
  std::optional<Rgb> shadow;
  int shadow_dx, shadow_dy;
};

constexpr Lettering BlueLettering{Blue, BlueLight, 0.38, White, 1, std::nullopt, 0, 0};

// Total extra width and height the decoration adds around the ink.
std::pair<int, int> Extra(const Lettering& l) {
  // For the title, outline 3 and shadow 4 add 2 * 3 + 4 = 10 pixels each way. This must stay in
  // step with DrawLettering, or TextInBox no longer centres the word or keeps it in the box.
  const int o = l.outline ? l.outline_radius : 0;
  return {2 * o + (l.shadow ? l.shadow_dx : 0), 2 * o + (l.shadow ? l.shadow_dy : 0)};
}

// Draws `ink` decorated, the decoration's top-left corner at (x, y).
void DrawLettering(Image& img, const Mask& ink, int x, int y, const Lettering& l) {
  const int o = l.outline ? l.outline_radius : 0;
  const Mask grown = o > 0 ? Grow(ink, o) : ink;
  // Back to front: shadow, outline, ink. The shadow uses the grown mask, so it is as fat as the
  // outlined word. The ink is painted `o` further in than `grown`, which centres it in its
  // outline.
  if (l.shadow) Paint(img, grown, x + l.shadow_dx, y + l.shadow_dy, *l.shadow);
  if (l.outline) Paint(img, grown, x, y, *l.outline);
  // Rounds down: ink 20 rows high with a share of 0.38 gives 7.6, so rows 0 to 6 get `top_fill`. A
  // share of 0 leaves the plain fill.
  const int split = static_cast<int>(ink.height * l.top_share);
  PaintRows(img, ink, x + o, y + o, [&](int row) { return row < split ? l.top_fill : l.fill; });
}

// `text` as large as fits in the box, centred in it.
void TextInBox(Image& img, const Font& font, std::string_view text, int bx, int by, int bw, int bh,
               const Lettering& l, double spacing = 0) {
  const auto [ex, ey] = Extra(l);
  // The decoration's share is taken off the box before fitting and counted again when centring. An
  // odd leftover pixel goes to the right or the bottom.
  const Mask ink = font.Fit(text, bw - ex, bh - ey, spacing);
  DrawLettering(img, ink, bx + (bw - ink.width - ex) / 2, by + (bh - ink.height - ey) / 2, l);
}

// --------------------------------------------------------------- pictures ---

Image Packen() {
  Image img(160, 80, White);
  const Mouth poses[4] = {Mouth::Narrow, Mouth::Middle, Mouth::Wide, Mouth::Up};
  for (int i = 0; i < 4; ++i) {
    // Drawn in a cell of its own so that it can be mirrored: one column per pose, the lower row
    // holding the mirror image of the upper.
    Image cell(40, 40, White);
    DrawCreature(cell, 0, 0, 40, YellowBody, poses[i]);
    img.Blit(cell, 40 * i, 0);
    img.Blit(cell.MirroredX(), 40 * i, 40);
  }
  return img;
}

Image StaminaBar() {
  Image img(3, 40, White);
  const Rgb magenta{255, 0, 255}, green{0, 255, 0}, maroon{128, 0, 0};
  for (int y = 1; y <= 38; ++y) img.Put(0, y, magenta);
  for (int x = 1; x <= 2; ++x) {
    img.Put(x, 0, magenta);
    img.Put(x, 39, magenta);
    for (int y = 1; y <= 38; ++y) img.Put(x, y, x == 1 ? green : maroon);
  }
  return img;
}

Image Fruit() {
  Image img(90, 15, White);
  Apple(img, 0, RedApple);
  Apple(img, 15, GreenApple);
  Apple(img, 30, YellowGreenApple);
  Orange(img, 45);
  SquashedApple(img, 60, RedApple);
  SquashedApple(img, 75, YellowGreenApple);
  return img;
}

Image Get(const Fonts& f) {
  Image img(100, 50, Black);
  const Lettering l{{255, 0, 255}, {255, 136, 255}, 0.4, Rgb{0, 0, 230}, 2, Navy, 2, 2};
  TextInBox(img, f.bold, "!GET!", 2, 3, 96, 44, l);
  return img;
}

void SmallHeart(Image& img, int x, int y, Rgb c) {
  const char* rows[] = {".X.X.", "XXXXX", ".XXX.", "..X.."};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 5; ++col)
      if (rows[r][col] == 'X') img.Put(x + col, y + r, c);
}

Image Lives() {
  Image img(40, 20, White);
  const Rgb heart{236, 0, 196};
  for (int i = 0; i < 2; ++i) {
    DrawCreature(img, 20 * i, 0, 20, YellowBody, Mouth::Middle);
    SmallHeart(img, 20 * i + 3 + i, 9 + i, heart);
  }
  return img;
}

Image ResultHeadings(const Fonts& f) {
  Image img(213, 60, Lime);
  TextInBox(img, f.bold, "StageClear!", 2, 0, 209, 30, BlueLettering);
  TextInBox(img, f.bold, "GameOver...", 2, 30, 209, 30, BlueLettering);
  return img;
}

Image Digits(const Fonts& f) {
  Image img(200, 20, Black);
  // Every digit at the same height, so the numbers line up.
  const auto [ex, ey] = Extra(BlueLettering);
  double size = 40;
  // Steps down from 40 until all ten digits fit, so one size serves them all. 15x17 of ink plus 2
  // pixels of outline makes 17x19, which fits the 20x20 cell. If nothing fits, the size ends at 4.
  for (; size > 4; size -= 0.25) {
    bool fits = true;
    for (char d = '0'; d <= '9' && fits; ++d) {
      const Mask m = f.bold.Render(std::string_view(&d, 1), size);
      fits = m.width <= 15 && m.height <= 17;
    }
    if (fits) break;
  }
  const Mask zero = f.bold.Render("0", size);
  for (int d = 0; d < 10; ++d) {
    const char ch = static_cast<char>('0' + d);
    const Mask m = f.bold.Render(std::string_view(&ch, 1), size);
    // Centres by the zero, then lowers shorter digits so that their feet agree. With a zero 15
    // high, y is (20 - 15 - 2) / 2 = 1; a digit 14 high starts at 2 and both end on the same row.
    const int y = (20 - zero.height - ey) / 2 + (zero.height - m.height);
    DrawLettering(img, m, 20 * d + (20 - m.width - ex) / 2, y, BlueLettering);
  }
  return img;
}

Image ScoreLabels(const Fonts& f) {
  Image img(120, 40, Black);
  // Both labels at one size, on one baseline, left-aligned.
  const auto [ex, ey] = Extra(BlueLettering);
  double size = 30;
  Mask a, b;
  for (; size > 4; size -= 0.25) {
    a = f.bold.RenderLine("yourscore:", size);
    b = f.bold.RenderLine("highscore:", size);
    // Only the height of `a` is tested, and it places both labels below, so RenderLine must give
    // the two lines the same height. When no size fits, the masks of the last try are drawn.
    if (std::max(a.width, b.width) <= 118 - ex && a.height <= 20 - ey) break;
  }
  const int y = (20 - ey - a.height) / 2;
  DrawLettering(img, a, 1, y, BlueLettering);
  DrawLettering(img, b, 1, 20 + y, BlueLettering);
  return img;
}

Image Title(const Fonts& f) {
  Image img(400, 100, Lime);
  const Lettering l{Blue, BlueLight, 0.42, White, 3, Navy, 4, 4};
  TextInBox(img, f.bold, "pakumo!", 4, 2, 392, 96, l, 2);
  return img;
}

Image Prompt(const Fonts& f) {
  Image img(400, 50, Lime);
  const Lettering l{Blue, Blue, 0, White, 1, std::nullopt, 0, 0};
  TextInBox(img, f.bold, "Push the Z key !", 6, 4, 388, 42, l);
  return img;
}

Image Warning(const Fonts& f) {
  Image img(120, 40, White);
  const Lettering l{{226, 16, 16}, {255, 96, 72}, 0.4, Rgb{112, 0, 0}, 1, std::nullopt, 0, 0};
  TextInBox(img, f.bold, "Warning", 2, 2, 116, 36, l);
  return img;
}

Image Shutter(const Fonts& f) {
  const Rgb light{192, 192, 192}, dark{128, 128, 128};
  Image img(400, 440, light);
  // A border 6 pixels wide; centre cross and both diagonals 2 pixels wide.
  img.FillRect(0, 0, 400, 6, dark);
  img.FillRect(0, 434, 400, 440, dark);
  img.FillRect(0, 0, 6, 440, dark);
  img.FillRect(394, 0, 400, 440, dark);
  img.FillRect(199, 0, 201, 440, dark);
  img.FillRect(0, 219, 400, 221, dark);
  img.Shade(0, 0, 400, 440, 0, 0, [&](double x, double y) -> std::optional<Rgb> {
    // Distance to the two diagonals of the 400 x 440 panel.
    const double n = std::hypot(400.0, 440.0);
    // Distance of a point from the line through two corners: the cross product over the diagonal's
    // length, 594.6. (100, 110) gives 0 and is dark; (102, 110) gives 880 / 594.6 = 1.48 and gets
    // no colour.
    const double d1 = std::fabs(440 * x - 400 * y) / n;
    const double d2 = std::fabs(440 * (400 - x) - 400 * y) / n;
    if (d1 < 1.05 || d2 < 1.05) return dark;
    return std::nullopt;
  });
  // The creature in the middle, on a clear round plate.
  Disc(img, 200, 220, 25, dark);
  Disc(img, 200, 220, 23, light);
  Image creature(40, 40, White);
  DrawCreature(creature, 0, 0, 40, YellowBody, Mouth::Narrow);
  // White marks the empty corners of the cell. None of the creature's own colours is pure white,
  // so no pixel of it is mistaken for a corner.
  img.Blit(creature, 180, 200, White);
  // The name, small, in the lower right corner, clear of the diagonal.
  const Mask name = f.bold.Fit("pakumo!", 80, 14);
  Paint(img, name, 358 - name.width, 426 - name.height, Black);
  return img;
}

Image Pikori() {
  Image img(60, 30, White);
  const Palette body{{228, 40, 200}, {255, 130, 236}, {170, 0, 150}, {84, 0, 72}, {255, 220, 250}};
  const Palette head{{226, 30, 30}, {255, 120, 100}, {160, 0, 20}, {96, 0, 8}, {255, 226, 220}};
  const Palette beak{{255, 214, 0}, {255, 240, 130}, {226, 150, 0}, {120, 70, 0}, {255, 250, 220}};
  // The order is the depth: tail, legs and spines go first, so that the body covers the places
  // where they join it.
  std::vector<Shape> shapes;
  // Tail curling up to the right.
  shapes.push_back({InPoly({{44, 13}, {50, 21}, {56, 16}, {59, 6}, {57, 5}, {53, 12}}),
                    Solid(body.base), body.outline});
  // Legs.
  for (int lx : {24, 31, 39, 46})
    shapes.push_back({InPoly({{lx - 2.0, 20}, {lx + 2.0, 20}, {lx + 3.0, 29}, {lx - 2.0, 29}}),
                      Solid(body.shade), body.outline});
  // Spines along the back.
  for (int sx : {26, 32, 38, 44})
    shapes.push_back({InPoly({{sx - 3.0, 12}, {sx + 0.0, 4.5}, {sx + 3.0, 12}}), Solid(body.light),
                      body.outline});
  shapes.push_back(
      {InEllipse(35, 16.5, 15.5, 7.5), BallShade(35, 16.5, 15.5, 7.5, body, false), body.outline});
  // This small ellipse joins head and body. It doesn't ask for an outline over lower shapes, so it
  // runs into the body without a line; head and beak do ask and stand out.
  shapes.push_back({InEllipse(21, 15, 5.5, 4.5), Solid(body.base), body.outline});
  shapes.push_back(
      {InEllipse(13, 12.5, 8, 7.5), BallShade(13, 12.5, 8, 7.5, head), head.outline, true});
  shapes.push_back(
      {InPoly({{7.5, 10}, {7.5, 17.5}, {0, 14}}), Solid(beak.base), beak.outline, true});
  DrawShapes(img, 0, 0, 60, 30, shapes);
  // Blue cross marks on the body.
  const Rgb blue{0, 72, 255};
  for (auto [mx, my] : {std::pair{29, 16}, std::pair{37, 18}, std::pair{45, 15}})
    for (int d = -2; d <= 2; ++d) {
      img.Put(mx + d, my + d, blue);
      img.Put(mx + d, my - d, blue);
    }
  // Eye.
  Disc(img, 12.5, 9.5, 2.3, Rgb{255, 248, 220});
  img.Put(11, 9, Black);
  img.Put(11, 10, Black);
  return img;
}

Image Sachan() {
  Image img(60, 80, Lime);
  const Rgb black = Black;
  const Rgb rim{72, 72, 100};
  const Rgb edge{36, 30, 52};
  auto rounded = [](double x, double y) {
    // Rounded rectangle 8..52 x 8..74 with corners of radius 18.
    const double r = 18;
    // The nearest point of the inner rectangle 26..34 x 26..56; within 18 of it is inside. From
    // (8, 8) that is (26, 26), 25.5 away, so the corner is cut; from (8, 40) it is (26, 40),
    // exactly 18.
    const double qx = std::clamp(x, 8 + r, 52 - r), qy = std::clamp(y, 8 + r, 74 - r);
    return std::hypot(x - qx, y - qy) <= r && x >= 8 && x <= 52 && y >= 8 && y <= 74;
  };
  // Light catches the upper left rim.
  auto body_colour = [=](double x, double y) {
    // A body pixel is rim when the point 1.6 up and 1.6 left of it is off the body. The limits on
    // x and y end the rim on the right and below.
    if (y < 56 && x < 40 && !rounded(x - 1.6, y - 1.6)) return rim;
    return black;
  };
  std::vector<Shape> shapes;
  // The small parts come in pairs mirrored about x = 30. They go under the body, which doesn't ask
  // for an outline against them, so the joins show no line.
  shapes.push_back({InPoly({{11, 20}, {13, 1}, {26, 11}}), Solid(black), edge});
  shapes.push_back({InPoly({{49, 20}, {47, 1}, {34, 11}}), Solid(black), edge});
  shapes.push_back({InEllipse(7, 46, 5, 8), Solid(black), edge});
  shapes.push_back({InEllipse(53, 46, 5, 8), Solid(black), edge});
  shapes.push_back({InEllipse(19, 75, 9, 4.6), Solid(Rgb{50, 44, 70}), edge});
  shapes.push_back({InEllipse(41, 75, 9, 4.6), Solid(Rgb{50, 44, 70}), edge});
  shapes.push_back({rounded, body_colour, edge});
  // The grin: between two arcs, teeth along its top.
  auto grin = [](double x, double y) {
    const double dx = x - 30;
    // Also keeps the argument of the root below positive, as 15 / 15.5 is less than 1.
    if (std::fabs(dx) > 15) return false;
    const double top = 32 + 0.012 * dx * dx;
    const double bottom = 35.5 + 5.5 * std::sqrt(1 - (dx / 15.5) * (dx / 15.5));
    return y >= top && y <= bottom;
  };
  const Rgb red{232, 24, 40};
  shapes.push_back({grin,
                    [=](double x, double y) {
                      // Must be the same arc as `top` in `grin`, or the teeth no longer follow the
                      // lip.
                      const double top = 32 + 0.012 * (x - 30) * (x - 30);
                      return y < top + 2.2 ? White : red;
                    },
                    Rgb{120, 0, 20}, true});
  // The emblem: a gold ring round a red disc.
  const Palette gold{{255, 206, 0}, {255, 238, 120}, {220, 150, 0}, {120, 70, 0}, {255, 250, 220}};
  shapes.push_back(
      {InEllipse(30, 57.5, 10.5, 10.5), BallShade(30, 57.5, 10.5, 10.5, gold), gold.outline, true});
  shapes.push_back({InEllipse(30, 57.5, 6.6, 6.6), Solid(Rgb{220, 30, 36}), Rgb{130, 0, 16}, true});
  DrawShapes(img, 0, 0, 60, 80, shapes);
  // A star in the emblem.
  std::vector<std::pair<double, double>> star;
  // Ten corners 36 degrees apart, tips at 5.0 and notches at 2.1 by turns. The first is the tip
  // pointing up, at (30, 52.8).
  for (int i = 0; i < 10; ++i) {
    const double a = -Pi / 2 + i * Pi / 5, rr = (i % 2 == 0) ? 5.0 : 2.1;
    star.push_back({30 + rr * std::cos(a), 57.8 + rr * std::sin(a)});
  }
  img.Shade(22, 50, 38, 66, 0, 0, [&](double x, double y) -> std::optional<Rgb> {
    if (InPolygon(star, x, y)) return Rgb{255, 236, 96};
    return std::nullopt;
  });
  // Eyes: white with pupils looking down at the field.
  for (double ex : {21.5, 38.5}) {
    img.Shade(0, 0, 60, 80, 0, 0, [&](double x, double y) -> std::optional<Rgb> {
      const double dx = (x - ex) / 5.2, dy = (y - 22.5) / 6.2;
      if (dx * dx + dy * dy > 1) return std::nullopt;
      if (std::hypot(x - ex - 0.5, y - 25) < 2.7) return Black;
      return White;
    });
  }
  return img;
}

Image Explosion() {
  Image img(160, 80, Black);
  // One generator for all eight frames: a draw added, dropped or moved changes the random details
  // of everything after it.
  Rng rng(0x0ba4a7u);
  const Rgb white{255, 255, 255}, pale{255, 244, 150}, yellow{255, 214, 40}, orange{255, 146, 16},
      red{220, 44, 12}, dark_red{138, 26, 8}, smoke{112, 56, 44}, rim{150, 30, 6};
  for (int f = 0; f < 8; ++f) {
    const int ox = 40 * (f % 4), oy = 40 * (f / 4);
    std::vector<Shape> shapes;
    if (f < 4) {
      // A growing fireball with a ragged rim.
      const double r0 = 6.5 + 3.4 * f;
      const double p1 = rng.Range(0, 2 * Pi), p2 = rng.Range(0, 2 * Pi);
      auto radius = [=](double x, double y) {
        const double a = std::atan2(y - 20, x - 20);
        // Whole numbers of waves round the circle, 5 and 9, make the rim close where the angle
        // jumps from Pi to -Pi.
        return r0 * (1 + 0.11 * std::sin(5 * a + p1) + 0.07 * std::sin(9 * a + p2));
      };
      const double core = 0.42 - 0.04 * f;
      shapes.push_back(
          {[=](double x, double y) { return std::hypot(x - 20, y - 20) <= radius(x, y); },
           [=](double x, double y) {
             const double t = std::hypot(x - 20, y - 20) / radius(x, y);
             if (t < core) return white;
             if (t < core + 0.2) return pale;
             if (t < core + 0.36) return yellow;
             if (t < 0.86) return orange;
             return red;
           },
           rim});
    } else {
      // Breaking apart: blobs fly out, shrink and cool; embers scatter.
      const int g = f - 4;
      const int blobs = 7;
      for (int b = 0; b < blobs; ++b) {
        // Each blob's deviation depends on `b` alone, so it can be followed from frame to frame
        // while the ring turns by 0.4 radians and moves out by 3.6 pixels.
        const double a = 2 * Pi * b / blobs + 0.4 * g + 0.3 * std::sin(b * 2.1);
        const double dist = 7 + 3.6 * g + 1.5 * std::sin(b * 1.7);
        // Stays above zero, as the divisions by it need: in the last frame 6.6 - 4.05 - 0.8 leaves
        // at least 1.75.
        const double br = 6.6 - 1.35 * g + 0.8 * std::sin(b * 3.3);
        const double bx = 20 + dist * std::cos(a), by = 20 + dist * std::sin(a);
        const std::array<Rgb, 4> hot = {pale, yellow, orange, red};
        const std::array<Rgb, 4> mid = {orange, orange, red, dark_red};
        const std::array<Rgb, 4> cool = {red, red, dark_red, smoke};
        const auto gi = static_cast<std::size_t>(g);
        shapes.push_back({InEllipse(bx, by, br, br),
                          [=](double x, double y) {
                            const double t = std::hypot(x - bx, y - by) / br;
                            return t < 0.4 ? hot[gi] : (t < 0.75 ? mid[gi] : cool[gi]);
                          },
                          g < 3 ? rim : smoke});
      }
      if (g == 0)  // what is left of the fireball in the middle
        shapes.push_back({InEllipse(20, 20, 6, 6),
                          BallShade(20, 20, 6, 6, Palette{orange, yellow, red, rim, pale}), rim});
    }
    DrawShapes(img, ox, oy, 40, 40, shapes);
    if (f >= 4) {
      // Embers: single hot pixels further out.
      const int embers = 9 + 3 * (f - 4);
      for (int e = 0; e < embers; ++e) {
        const double a = rng.Range(0, 2 * Pi);
        const double d = rng.Range(8, 12 + 2.2 * (f - 3));
        const int x = static_cast<int>(20 + d * std::cos(a)),
                  y = static_cast<int>(20 + d * std::sin(a));
        // Keeps embers, and the second pixel to their right, out of the neighbouring frames. Both
        // random numbers are drawn by now, so skipping an ember doesn't shift the rest.
        if (x < 1 || y < 1 || x > 38 || y > 38) continue;
        const Rgb c = (e % 3 == 0) ? pale : (e % 3 == 1 ? yellow : orange);
        img.Put(ox + x, oy + y, c);
        if (f < 6 && e % 2 == 0) img.Put(ox + x + 1, oy + y, red);
      }
    }
  }
  return img;
}

Image Wiv() {
  Image img(40, 40, White);
  DrawCreature(img, 0, 0, 40, MagentaBody, Mouth::Middle);
  return img;
}

Image Heart() {
  Image img(25, 24, White);
  const Palette red{{232, 22, 52}, {255, 122, 134}, {168, 0, 36}, {94, 0, 20}, {255, 232, 232}};
  auto inside = [](double x, double y) {
    // v points up while y points down. In the middle, where u is 0, the test below holds for v
    // from -1 to 1, which is y from 23.1 up to 2.7.
    const double u = (x - 12.5) / 10.6, v = 1.22 - (y - 0.5) / 10.2;
    const double a = u * u + v * v - 1;
    return a * a * a - u * u * v * v * v <= 0;
  };
  DrawShapes(img, 0, 0, 25, 24,
             {{inside,
               [=](double x, double y) {
                 if (std::hypot(x - 6.5, y - 5.5) < 1.3) return red.shine;
                 if (std::hypot(x - 7, y - 6.5) < 3.0) return red.light;
                 if (x + y > 30) return red.shade;
                 return red.base;
               },
               red.outline}});
  return img;
}

// ------------------------------------------------------------ landscape ---

constexpr Rgb StreakCyan{166, 236, 255};
constexpr Rgb StreakGreen{206, 255, 214};
constexpr Rgb StreakWhite{240, 255, 252};

// The streaked sky of the tall picture's 600 rows (the 400-row backdrop is
// its bottom part): streaks on rows 1..406, none on row 200 so that the
// backdrop's first row is plain sky.
void Streaks(Image& img, int row_offset) {
  // The same seed and the same draws give both backdrops the same streaks; only `row_offset` moves
  // them. Streaks may begin left of the image or end beyond it, and with an offset of 200 many lie
  // above it, so Put has to ignore such pixels.
  Rng rng(0x51c7u);
  const Rgb colours[3] = {StreakCyan, StreakGreen, StreakWhite};
  for (int i = 0; i < 150; ++i) {
    const int y = 1 + rng.Below(404);
    const int thick = 1 + rng.Below(3);
    const int length = 70 + rng.Below(260);
    const int x = -60 + rng.Below(440);
    // All five numbers are drawn before a streak can be dropped, so dropping one leaves the later
    // streaks as they are.
    const Rgb c = colours[rng.Below(3)];
    // Drops a streak that would cover row 200: one at y 199 and 2 thick does, one at y 198 and 2
    // thick ends on row 199 and stays.
    if (y <= 200 && y + thick > 200) continue;
    if (y + thick > 407) continue;
    for (int t = 0; t < thick; ++t) {
      // Thicker streaks taper toward both ends.
      const int inset = std::abs(2 * t - (thick - 1)) * 6;
      // The rows of a streak 3 thick are set in by 12, 0 and 12 pixels at each end, those of one 2
      // thick by 6 each, and a single row not at all.
      for (int xx = x + inset; xx < x + length - inset; ++xx) img.Put(xx, y + t - row_offset, c);
    }
  }
}

struct HillColours {
  Rgb far, far_rim, mid, mid_rim, near, near_rim, tuft;
};

// Rows of round hills on rows 315..399 of the 400-row backdrop (shifted by
// `row_offset`).
void Hills(Image& img, int row_offset, const HillColours& c) {
  struct Hill {
    double cx, top, half;
  };
  const Hill far[] = {
      {-10, 322, 70}, {90, 315, 72}, {190, 324, 66}, {285, 317, 74}, {390, 321, 70}};
  const Hill mid[] = {
      {30, 340, 62}, {140, 336, 66}, {245, 343, 60}, {350, 338, 64}, {440, 342, 60}};
  const Hill near[] = {
      {-30, 362, 66}, {80, 366, 62}, {180, 360, 68}, {290, 365, 62}, {395, 361, 66}};
  auto layer = [&](const Hill* hills, std::size_t n, Rgb base, Rgb rim) {
    for (int x = 0; x < 400; ++x) {
      double top = 1e9;
      for (std::size_t i = 0; i < n; ++i) {
        const double dx = (x + 0.5 - hills[i].cx) / hills[i].half;
        if (std::fabs(dx) >= 1) continue;
        // Hills of a layer merge: in each column the highest one counts. Where there is none,
        // `top` stays at 1e9 and the column is skipped.
        top = std::min(top, 400 - (400 - hills[i].top) * std::sqrt(1 - dx * dx));
      }
      if (top > 399) continue;
      // The first row whose centre is at or below the curve: a top of 321.4 gives ceil(320.9) =
      // 321, with its centre at 321.5. That row and the next are rim.
      const int t = static_cast<int>(std::ceil(top - 0.5));
      for (int y = t; y < 400; ++y) img.Put(x, y + row_offset, y < t + 2 ? rim : base);
    }
  };
  // Far to near: every layer fills down to the last row, so each covers the foot of the one
  // behind.
  layer(far, std::size(far), c.far, c.far_rim);
  layer(mid, std::size(mid), c.mid, c.mid_rim);
  layer(near, std::size(near), c.near, c.near_rim);
  // Tufts of grass on the near hills.
  Rng rng(0x4111u);
  for (int i = 0; i < 160; ++i) {
    const int x = rng.Below(399), y = 372 + rng.Below(27);
    // Looks for the bare colour of the near hills, so a tuft doesn't start on rims, other layers
    // or earlier tufts; `near` must therefore differ from the other colours. x stops at 398, which
    // keeps x + 1 in the image.
    if (img.At(x, y + row_offset) == c.near && img.At(x + 1, y + row_offset) == c.near) {
      img.Put(x, y + row_offset, c.tuft);
      img.Put(x + 1, y - 1 + row_offset, c.tuft);
    }
  }
}

constexpr HillColours DayHills{{150, 176, 204}, {178, 200, 222}, {126, 184, 128}, {160, 208, 150},
                               {96, 158, 104},  {128, 186, 124}, {78, 136, 88}};
constexpr HillColours EveningHills{{156, 174, 204}, {184, 198, 222}, {132, 182, 124},
                                   {166, 206, 146}, {102, 156, 100}, {134, 184, 120},
                                   {84, 134, 84}};

Image Background() {
  Image img(400, 400, Sky);
  // In streaks and hill shapes this picture matches rows 200 to 599 of the tall one: the streaks
  // move up by 200 here, while TallBackground moves the hills down by 200.
  Streaks(img, 200);
  Hills(img, 0, DayHills);
  return img;
}

Image TallBackground() {
  Image img(400, 600, Sky);
  Streaks(img, 0);
  Hills(img, 200, EveningHills);
  return img;
}

}  // namespace

// The order is part of the contract: a picture's place here is the index by which main looks it
// up. Main compares sizes, but that can't tell apart two pictures of equal size, such as Packen
// and Explosion, both 160x80.
std::vector<Image> DrawPictures(const Fonts& fonts) {
  std::vector<Image> p;
  p.push_back(Background());
  p.push_back(Packen());
  p.push_back(StaminaBar());
  p.push_back(Fruit());
  p.push_back(Get(fonts));
  p.push_back(Lives());
  p.push_back(ResultHeadings(fonts));
  p.push_back(Digits(fonts));
  p.push_back(ScoreLabels(fonts));
  p.push_back(Title(fonts));
  p.push_back(Prompt(fonts));
  p.push_back(Warning(fonts));
  p.push_back(Shutter(fonts));
  p.push_back(Pikori());
  p.push_back(Sachan());
  p.push_back(Explosion());
  p.push_back(Wiv());
  p.push_back(Heart());
  p.push_back(TallBackground());
  return p;
}

}  // namespace assetgen
