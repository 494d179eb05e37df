// Small raster toolkit for drawing the game's pictures: an RGB image, shape
// filling by a per-pixel rule, one-bit masks and lettering from a TrueType
// font (rendered, then hard-thresholded so no blended colours appear).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour.h"

namespace assetgen {

using pakumo::Rgb;

// Deterministic generator for every random-looking detail (xorshift32).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 8) / 16777216.0; }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Integer in [0, n).
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Put(int x, int y, Rgb c) {
    if (Inside(x, y)) pixels_[Index(x, y)] = c;
  }
  void FillRect(int x0, int y0, int x1, int y1, Rgb c);  // [x0, x1) x [y0, y1)

  // For every pixel of the box [x0, x1) x [y0, y1), `rule` gets the pixel's
  // centre relative to (ox, oy) and may return a colour to put there.
  void Shade(int x0, int y0, int x1, int y1, double ox, double oy,
             const std::function<std::optional<Rgb>(double, double)>& rule);

  // Copies `src` with its top-left corner at (x, y), skipping `key` pixels.
  void Blit(const Image& src, int x, int y, std::optional<Rgb> key = std::nullopt);
  Image Crop(int x, int y, int w, int h) const;
  Image MirroredX() const;
  // Every pixel of colour `from` becomes `to`.
  void Replace(Rgb from, Rgb to);
  bool Contains(Rgb c) const;

  // A PNG of 8-bit palette indices when the picture has at most 256 colours
  // (the game's do: they are a third of the size of RGB), else 24-bit RGB;
  // false on a write error.
  bool WritePng(const std::string& path) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

// A one-bit picture, e.g. the ink of a line of lettering.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w * h), 0) {}
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           bits[static_cast<std::size_t>(y * width + x)] != 0;
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      bits[static_cast<std::size_t>(y * width + x)] = 1;
  }
};

// `m` grown by `radius` pixels on every side (round brush); the result is
// larger by 2 * radius in each direction, the original at (radius, radius).
Mask Grow(const Mask& m, int radius);
// Paints the mask's set pixels in one colour, its top-left corner at (x, y).
void Paint(Image& img, const Mask& m, int x, int y, Rgb c);
// Paints the mask rows with a colour chosen by the row's position inside it.
void PaintRows(Image& img, const Mask& m, int x, int y, const std::function<Rgb(int row)>& colour);

class Font {
 public:
  // Aborts the program when the font file cannot be read.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The ink of `text` at the given pixel height, cropped to its bounding box.
  Mask Render(std::string_view text, double pixel_height, double letter_spacing = 0) const;
  // The same, but keeping the whole height of the line (ascent to descent,
  // `pixel_height` rows), so lines of one size share their baseline.
  Mask RenderLine(std::string_view text, double pixel_height) const;
  // The largest rendering whose ink fits max_w x max_h.
  Mask Fit(std::string_view text, int max_w, int max_h, double letter_spacing = 0) const;

 private:
  Mask RenderImpl(std::string_view text, double pixel_height, double letter_spacing,
                  bool whole_line) const;
  struct Impl;
  Impl* impl_;
};

}  // namespace assetgen
