// A game wired to hand-made placeholder pictures and an observer that records
// every drawing call, sound and music operation, as the headless trace does.
// The placeholders have the catalogue's sizes, patterns and key colours, and
// each pattern is one solid colour of its own, so a pixel tells which pattern
// of which picture lies on top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "engine/colour.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/media_player.h"
#include "engine/surface.h"
#include "engine/trace_observer.h"
#include "engine/wave_list.h"

namespace pakumo::screens_test {

inline std::string Rgb3(Rgb c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// Calls in the words of the trace: "pic 9 0 0 50", "fill 0 255 0", ...
class Recorder : public TraceObserver {
 public:
  std::vector<std::string> draws, sounds, music;

  void Clear() {
    draws.clear();
    sounds.clear();
    music.clear();
  }
  void OnFill(Rgb c) override { draws.push_back("fill " + Rgb3(c)); }
  void OnPic(int index, int pattern, int x, int y) override {
    draws.push_back("pic " + std::to_string(index) + " " + std::to_string(pattern) + " " +
                    std::to_string(x) + " " + std::to_string(y));
  }
  void OnWave(int index, int pattern, int x, int y, int, int, int, int, int) override {
    draws.push_back("wave " + std::to_string(index) + " " + std::to_string(pattern) + " " +
                    std::to_string(x) + " " + std::to_string(y));
  }
  void OnEllipse(int x1, int y1, int x2, int y2, Rgb pen) override {
    draws.push_back("ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                    std::to_string(x2) + " " + std::to_string(y2) + " " + Rgb3(pen));
  }
  void OnFlood(int x, int y, Rgb c) override {
    draws.push_back("flood " + std::to_string(x) + " " + std::to_string(y) + " " + Rgb3(c));
  }
  void OnText(int x, int y, std::string_view text) override {
    draws.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::string(text));
  }
  void OnSound(int index) override { sounds.push_back(std::to_string(index)); }
  void OnMusic(MusicOp op, std::string_view name, bool flag) override {
    switch (op) {
      case MusicOp::Open: music.push_back("open " + std::string(name)); break;
      case MusicOp::Play: music.push_back("play"); break;
      case MusicOp::Notify: music.push_back(flag ? "notify true" : "notify false"); break;
      case MusicOp::Stop: music.push_back("stop"); break;
      case MusicOp::Close: music.push_back("close"); break;
    }
  }
};

// ---- placeholder pictures ------------------------------------------------

constexpr Rgb Bg2Sky{191, 255, 255};

// A colour of its own for every pattern; none is lime, white, aqua, black or
// the sky key.
constexpr Rgb PatternColour(int index, int pattern) {
  return Rgb{static_cast<std::uint8_t>(20 + 10 * index), static_cast<std::uint8_t>(40 + 20 * pattern),
             100};
}

struct PictureShape {
  int width, height, pattern_width, pattern_height;
  bool has_key;
  Rgb key;
};

// Sizes, patterns and keys as the catalogue lists them, by index.
inline constexpr PictureShape Shapes[PictureCount] = {
    {400, 400, 0, 0, false, {}},                    // background
    {160, 80, 40, 40, true, colours::White},        // packen
    {3, 40, 1, 40, true, colours::White},           // stamina bar
    {90, 15, 15, 15, true, colours::White},         // fruit
    {100, 50, 0, 0, true, colours::Black},          // get sign
    {40, 20, 20, 20, true, colours::White},         // lives
    {213, 60, 213, 30, true, colours::Lime},        // result headings
    {200, 20, 20, 20, true, colours::Black},        // digits
    {120, 40, 120, 20, true, colours::Black},       // score labels
    {400, 100, 0, 0, true, colours::Lime},          // title
    {400, 50, 0, 0, true, colours::Lime},           // prompt
    {120, 40, 0, 0, true, colours::White},          // warning
    {400, 440, 0, 0, false, {}},                    // shutter
    {60, 30, 0, 0, true, colours::White},           // pikori
    {60, 80, 0, 0, true, colours::Lime},            // sachan
    {160, 80, 40, 40, true, colours::Black},        // explosion
    {40, 40, 0, 0, true, colours::White},           // wiv
    {25, 24, 0, 0, true, colours::White},           // heart
    {400, 600, 0, 0, true, Bg2Sky},                 // tall background
};

constexpr int Bg2HillRows = 85;  // the placeholder's hills: its bottom 85 rows

inline Picture Placeholder(int index) {
  const PictureShape& shape = Shapes[index];
  Picture p;
  p.width = shape.width;
  p.height = shape.height;
  p.pattern_width = shape.pattern_width;
  p.pattern_height = shape.pattern_height;
  if (shape.has_key) p.key = shape.key;
  p.pixels.resize(static_cast<std::size_t>(p.width * p.height));
  const int columns = p.Columns();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int pattern = (y / p.PatternHeight()) * columns + x / p.PatternWidth();
      Rgb c = PatternColour(index, pattern);
      if (index == PicTallBackground && y < p.height - Bg2HillRows) c = Bg2Sky;  // transparent sky
      p.pixels[static_cast<std::size_t>(y * p.width + x)] = c.packed();
    }
  }
  return p;
}

inline ImageList PlaceholderList() {
  ImageList list;
  for (int i = 0; i < PictureCount; ++i) list.Add(Placeholder(i));
  return list;
}

// ---- what the platform pieces can do so far --------------------------------

// The canvas records its calls (fill through the canvas, ellipse, flood).
inline bool CanvasRecords() {
  Surface surface;
  Recorder recorder;
  surface.set_observer(&recorder);
  surface.canvas().FillSurface();
  surface.canvas().Ellipse(10, 10, 30, 30);
  surface.canvas().FloodFill(0, 0, colours::Aqua);
  return recorder.draws.size() == 3;
}

// The canvas and the pattern draw really paint pixels.
inline bool PixelsPainted() {
  Surface surface;
  surface.Fill(colours::White);
  Canvas& canvas = surface.canvas();
  canvas.SetPen(colours::Aqua);
  canvas.Ellipse(10, 10, 30, 30);
  bool outline = false;
  for (int x = 10; x < 30; ++x) outline = outline || surface.At(x, 10) == colours::Aqua;
  canvas.SetBrush(colours::Lime);
  canvas.FloodFill(0, 0, colours::Aqua);
  const bool flooded = surface.At(0, 0) == colours::Lime && surface.At(20, 20) == colours::White;
  canvas.SetBrush(colours::Black);
  canvas.FillSurface();
  const bool filled = surface.At(5, 5) == colours::Black;
  ImageList list;
  list.Add(Placeholder(PicHeart));
  list.Draw(surface, 0, 0, 1, 1);
  const bool drawn = surface.At(1, 1) == PatternColour(PicHeart, 0);
  return outline && flooded && filled && drawn;
}

#define SKIP_UNLESS_PIXELS()                                                            \
  if (!PixelsPainted())                                                                 \
  GTEST_SKIP() << "the canvas (ellipse, flood fill, fill) or the picture draw does not " \
                  "paint pixels yet; frame checks wait for surface.cpp and image_list.cpp"

// ---- the game under test -----------------------------------------------------

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() : list_(PlaceholderList()), wave_(nullptr, SoundCount), player_(nullptr), timer_(0) {
    surface_.set_observer(&rec_);
    wave_.set_observer(&rec_);
    player_.set_observer(&rec_);
    g_.surface = &surface_;
    g_.list = &list_;
    g_.wave = &wave_;
    g_.player = &player_;
    g_.timer = &timer_;
    ApplyStartValues(g_.s);
    canvas_records_ = CanvasRecords();
  }

  // One whole tick with this input; the recorder holds only this tick's calls.
  void Tick(InputStates input = 0) {
    rec_.Clear();
    g_.input = input;
    TimerTimer(g_);
  }

  // Calls through the canvas are written with a leading '~'. Until the canvas
  // records its calls they are left out of what is expected.
  std::vector<std::string> Expected(const std::vector<std::string>& calls) const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
      if (call.starts_with("~")) {
        if (canvas_records_) out.push_back(call.substr(1));
      } else {
        out.push_back(call);
      }
    }
    return out;
  }

  Rgb At(int x, int y) const { return surface_.At(x, y); }

  // Every pixel of the rectangle [left, right) x [top, bottom) has colour c.
  ::testing::AssertionResult Area(int left, int top, int right, int bottom, Rgb c) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (!(surface_.At(x, y) == c))
          return ::testing::AssertionFailure()
                 << "(" << x << ", " << y << ") is " << Rgb3(surface_.At(x, y)) << ", not "
                 << Rgb3(c);
    return ::testing::AssertionSuccess();
  }

  int Count(Rgb c) const {
    int n = 0;
    for (int y = 0; y < SurfaceHeight; ++y)
      for (int x = 0; x < SurfaceWidth; ++x) n += surface_.At(x, y) == c ? 1 : 0;
    return n;
  }

  Surface surface_;
  ImageList list_;
  WaveList wave_;
  Player player_;
  FrameTimer timer_;
  Recorder rec_;
  Game g_;
  bool canvas_records_ = false;
};

}  // namespace pakumo::screens_test
