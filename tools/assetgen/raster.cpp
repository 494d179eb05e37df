/*
 * Holds the pixel work behind the drawing tools: an RGB canvas, one-bit masks and lettering. Text
 * goes through Font, which draws glyph coverage on a scratch canvas and thresholds it into a Mask.
 * Grow can thicken that mask before Paint or PaintRows stamps it on an Image in solid colours.
 * Because nothing is blended, pictures tend to keep few colours, which lets WritePng store them as
 * palette indices.
 */
#include "raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace assetgen {

// Both sides are widened before multiplying, so the pixel count is not computed in int.
Image::Image(int width, int height, Rgb fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// The box is clipped to the image first because the inner write uses Index without a bounds check.
// An empty or reversed box paints nothing.
void Image::FillRect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) pixels_[Index(x, y)] = c;
}

// Adding 0.5 samples pixel centres: with ox = 3.5, column 3 gives the rule 0 and column 4 gives it
// 1. An empty result leaves the pixel as it was.
void Image::Shade(int x0, int y0, int x1, int y1, double ox, double oy,
                  const std::function<std::optional<Rgb>(double, double)>& rule) {
  for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
      if (auto c = rule(x + 0.5 - ox, y + 0.5 - oy)) pixels_[Index(x, y)] = *c;
}

// Put drops whatever falls outside this image, so x and y may be negative or the source may
// overhang.
void Image::Blit(const Image& src, int x, int y, std::optional<Rgb> key) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) {
      Rgb c = src.At(sx, sy);
      if (key && c == *key) continue;
      Put(x + sx, y + sy, c);
    }
}

// The result is always w x h; parts of the box outside this image keep the default Rgb.
Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h, Rgb{});
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (Inside(x + xx, y + yy)) out.Put(xx, yy, At(x + xx, y + yy));
  return out;
}

Image Image::MirroredX() const {
  Image out(width_, height_, Rgb{});
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.Put(width_ - 1 - x, y, At(x, y));
  return out;
}

void Image::Replace(Rgb from, Rgb to) {
  for (Rgb& p : pixels_)
    if (p == from) p = to;
}

bool Image::Contains(Rgb c) const {
  return std::find(pixels_.begin(), pixels_.end(), c) != pixels_.end();
}

namespace {

// libpng's part, apart from anything with a destructor: its errors jump back
// to the setjmp here.
bool WritePngFile(std::FILE* file, int width, int height, bool indexed,
                  const std::vector<png_color>& colours, png_bytep* rows) {
  // With no handlers given, libpng prints its own message and then jumps, so setjmp must be armed
  // before any call below that can fail.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called and non-zero when a libpng error jumps back, so a failure
  // midway also ends here and frees both structs. The caller still owns the file.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Flat colours compress best unfiltered, at zlib's strongest level.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  // The palette has to be set before png_write_info, which writes it out ahead of the pixel data.
  if (indexed) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool Image::WritePng(const std::string& path) const {
  // The colours in order of first use: a palette when there are few enough.
  std::vector<png_color> palette;
  std::vector<png_byte> rows;
  rows.reserve(pixels_.size());
  for (const Rgb& p : pixels_) {
    auto at = std::find_if(palette.begin(), palette.end(), [&](const png_color& c) {
      return c.red == p.r && c.green == p.g && c.blue == p.b;
    });
    if (at == palette.end()) {
      // A 257th colour cannot be indexed by one byte. Stopping here leaves rows shorter than the
      // pixel list, and that is the signal tested below.
      if (palette.size() == 256) break;
      at = palette.insert(palette.end(), png_color{p.r, p.g, p.b});
    }
    rows.push_back(static_cast<png_byte>(at - palette.begin()));
  }
  // If the 257th colour turns up after 600 of 1000 pixels, rows holds 600 entries, so the indices
  // are thrown away and RGB is written.
  const bool indexed = rows.size() == pixels_.size();
  const int channels = indexed ? 1 : 3;
  if (!indexed) {
    rows.clear();
    for (const Rgb& p : pixels_) rows.insert(rows.end(), {p.r, p.g, p.b});
  }

  // These pointers lead into rows, so they are taken only once it has its final size.
  std::vector<png_bytep> row_starts;
  for (int y = 0; y < height_; ++y)
    row_starts.push_back(rows.data() + static_cast<std::size_t>(y) * width_ * channels);

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = WritePngFile(file, width_, height_, indexed, palette, row_starts.data());
  // fclose comes first so the file is closed even after a failed write, and its result counts
  // because buffered data may only reach the disk here.
  return std::fclose(file) == 0 && ok;
}

Mask Grow(const Mask& m, int radius) {
  Mask out(m.width + 2 * radius, m.height + 2 * radius);
  // The extra half pixel rounds the brush. Radius 1 gives 2.25, so diagonals (1 + 1 = 2) are in;
  // radius 2 gives 6.25, which keeps (2, 1) at 5 but cuts the corner (2, 2) at 8.
  const double r2 = (radius + 0.5) * (radius + 0.5);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= r2) out.Set(x + radius + dx, y + radius + dy);
    }
  return out;
}

void Paint(Image& img, const Mask& m, int x, int y, Rgb c) {
  for (int yy = 0; yy < m.height; ++yy)
    for (int xx = 0; xx < m.width; ++xx)
      if (m.At(xx, yy)) img.Put(x + xx, y + yy, c);
}

void PaintRows(Image& img, const Mask& m, int x, int y, const std::function<Rgb(int row)>& colour) {
  for (int yy = 0; yy < m.height; ++yy) {
    // Called once for each mask row, even one without ink, with row 0 at the top of the mask.
    Rgb c = colour(yy);
    for (int xx = 0; xx < m.width; ++xx)
      if (m.At(xx, yy)) img.Put(x + xx, y + yy, c);
  }
}

// stb_truetype keeps a pointer to the font bytes instead of copying them, so data must stay alive
// and unchanged as long as info is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font::Font(const std::string& path) : impl_(new Impl) {
  std::ifstream in(path, std::ios::binary);
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The empty test comes first because finding the font offset already reads the bytes.
  if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(),
                                             stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
    std::fprintf(stderr, "pakumo_assetgen: cannot read font %s (install fonts-dejavu-core)\n",
                 path.c_str());
    std::exit(1);
  }
}

Font::~Font() { delete impl_; }

Mask Font::Render(std::string_view text, double pixel_height, double letter_spacing) const {
  return RenderImpl(text, pixel_height, letter_spacing, false);
}

Mask Font::RenderLine(std::string_view text, double pixel_height) const {
  return RenderImpl(text, pixel_height, 0, true);
}

// Each byte of the text is taken as one code point. The pen moves in fractions of a pixel and
// coverage stays in grey until the whole text is laid out.
Mask Font::RenderImpl(std::string_view text, double pixel_height, double letter_spacing,
                      bool whole_line) const {
  const stbtt_fontinfo& info = impl_->info;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_height));
  const double dscale = scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const int baseline = static_cast<int>(std::ceil(ascent * dscale));
  // Lay the glyphs out on a generous canvas of coverage values.
  const int canvas_w = static_cast<int>(static_cast<double>(text.size()) * pixel_height * 1.2 + 8);
  const int canvas_h = static_cast<int>(pixel_height * 1.6 + 8);
  std::vector<unsigned char> cover(static_cast<std::size_t>(canvas_w * canvas_h), 0);
  double pen = 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int ch = static_cast<unsigned char>(text[i]);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, ch, &advance, &lsb);
    // The fraction of the pen position goes into the glyph's rasterising and the whole part into
    // ox, so spacing does not round letter by letter.
    const float shift = static_cast<float>(pen - std::floor(pen));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&info, ch, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<std::size_t>(gw * gh));
      stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0,
                                        ch);
      const int ox = static_cast<int>(std::floor(pen)) + x0;
      // The 2 is a top margin, matching the pen's start at 2; the whole-line case below relies on
      // it.
      const int oy = baseline + y0 + 2;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const int cx = ox + x, cy = oy + y;
          if (cx < 0 || cy < 0 || cx >= canvas_w || cy >= canvas_h) continue;
          unsigned char& c = cover[static_cast<std::size_t>(cy * canvas_w + cx)];
          // Taking the maximum keeps a neighbour's ink where glyph boxes overlap.
          c = std::max(c, glyph[static_cast<std::size_t>(y * gw + x)]);
        }
    }
    pen += advance * dscale + letter_spacing;
    // Kerning belongs to a pair of letters, so the last one has none.
    if (i + 1 < text.size())
      pen += stbtt_GetCodepointKernAdvance(&info, ch, static_cast<unsigned char>(text[i + 1])) *
             dscale;
  }
  // Hard threshold, then crop to the ink.
  int minx = canvas_w, miny = canvas_h, maxx = -1, maxy = -1;
  for (int y = 0; y < canvas_h; ++y)
    for (int x = 0; x < canvas_w; ++x)
      if (cover[static_cast<std::size_t>(y * canvas_w + x)] >= 128) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
  // Text without ink gives a 0 x 0 mask, even when the whole line was asked for.
  if (maxx < 0) return Mask(0, 0);
  // Only the rows are fixed; columns stay cropped to the ink. At height 20 this keeps rows 2 to
  // 21.
  if (whole_line) {
    miny = 2;
    maxy = 2 + static_cast<int>(std::lround(pixel_height)) - 1;
  }
  Mask m(maxx - minx + 1, maxy - miny + 1);
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x)
      if (y >= 0 && y < canvas_h && cover[static_cast<std::size_t>(y * canvas_w + x)] >= 128)
        m.Set(x - minx, y - miny);
  return m;
}

Mask Font::Fit(std::string_view text, int max_w, int max_h, double letter_spacing) const {
  // Ink is usually shorter than the line height, so the search starts above max_h: for 10 it tries
  // 16, 15.75 and so on, and the first fit wins.
  for (double h = max_h * 1.6; h > 4; h -= 0.25) {
    Mask m = Render(text, h, letter_spacing);
    if (m.width <= max_w && m.height <= max_h) return m;
  }
  // This last size is returned without checking it against the box.
  return Render(text, 4, letter_spacing);
}

}  // namespace assetgen
