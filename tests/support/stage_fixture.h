// A game wired to a real surface, placeholder pictures of the catalogue's
// sizes, silent sound and music devices, and an observer that keeps every
// call in order, so a test can look at what a step drew and played.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "game/core/game_state.h"
#include "game/stage/play_frame.h"

namespace pakumo::stage_test {

struct Call {
  enum Kind { Fill, Pic, Wave, Ellipse, Flood, Text, Sound, Music };
  Kind kind = Fill;
  std::array<int, 9> a{};  // the call's integer arguments in order
  MusicOp op = MusicOp::Open;
  bool flag = false;
};

class RecordingObserver : public TraceObserver {
 public:
  std::vector<Call> calls;

  void OnFill(Rgb c) override { Add(Call::Fill, {c.r, c.g, c.b}); }
  void OnPic(int index, int pattern, int x, int y) override {
    Add(Call::Pic, {index, pattern, x, y});
  }
  void OnWave(int index, int pattern, int x, int y, int w, int h, int amplitude, int wavelength,
              int phase) override {
    Add(Call::Wave, {index, pattern, x, y, w, h, amplitude, wavelength, phase});
  }
  void OnEllipse(int x1, int y1, int x2, int y2, Rgb) override {
    Add(Call::Ellipse, {x1, y1, x2, y2});
  }
  void OnFlood(int x, int y, Rgb) override { Add(Call::Flood, {x, y}); }
  void OnText(int x, int y, std::string_view) override { Add(Call::Text, {x, y}); }
  void OnSound(int index) override { Add(Call::Sound, {index}); }
  void OnMusic(MusicOp op, std::string_view, bool flag) override {
    Call call;
    call.kind = Call::Music;
    call.op = op;
    call.flag = flag;
    calls.push_back(call);
  }

 private:
  void Add(Call::Kind kind, std::initializer_list<int> args) {
    Call call;
    call.kind = kind;
    std::size_t i = 0;
    for (int v : args) call.a[i++] = v;
    calls.push_back(call);
  }
};

// A pic call as (index, pattern, x, y), easy to compare.
struct PicCall {
  int index, pattern, x, y;
  bool operator==(const PicCall&) const = default;
};
inline void PrintTo(const PicCall& p, std::ostream* os) {
  *os << "pic(" << p.index << ", " << p.pattern << ", " << p.x << ", " << p.y << ")";
}

// Every picture at its catalogue size and cutting, in one flat colour that is
// never its key.
inline ImageList PlaceholderPictures() {
  struct Size {
    int w, h, pw, ph;
    std::optional<Rgb> key;
  };
  const Rgb sky{191, 255, 255};
  const std::array<Size, PictureCount> sizes = {{
      {400, 400, 0, 0, std::nullopt},         // background
      {160, 80, 40, 40, colours::White},      // packen
      {3, 40, 1, 40, colours::White},         // stamina bar
      {90, 15, 15, 15, colours::White},       // fruit
      {100, 50, 0, 0, colours::Black},        // get sign
      {40, 20, 20, 20, colours::White},       // lives
      {213, 60, 213, 30, colours::Lime},      // result headings
      {200, 20, 20, 20, colours::Black},      // digits
      {120, 40, 120, 20, colours::Black},     // score labels
      {400, 100, 0, 0, colours::Lime},        // title
      {400, 50, 0, 0, colours::Lime},         // prompt
      {120, 40, 0, 0, colours::White},        // warning
      {400, 440, 0, 0, std::nullopt},         // shutter
      {60, 30, 0, 0, colours::White},         // pikori
      {60, 80, 0, 0, colours::Lime},          // sachan
      {160, 80, 40, 40, colours::Black},      // explosion
      {40, 40, 0, 0, colours::White},         // wiv
      {25, 24, 0, 0, colours::White},         // heart
      {400, 600, 0, 0, sky},                  // tall background
  }};
  ImageList list;
  for (const Size& size : sizes) {
    Picture p;
    p.width = size.w;
    p.height = size.h;
    p.pattern_width = size.pw;
    p.pattern_height = size.ph;
    p.key = size.key;
    p.pixels.assign(static_cast<std::size_t>(size.w * size.h), 0x806040u);
    list.Add(std::move(p));
  }
  return list;
}

// The state play begins with: a fresh game whose iris has set the creature
// on the ground, and the start step's JumpSpeed and clock.
inline void StartOfStage(GameState& s) {
  ApplyStartValues(s);
  s.Scene = ScenePlay;
  s.PlayerY = 360;
  s.JumpSpeed = 0;
  s.SceneTick = 0;
}

class StageTest : public ::testing::Test {
 protected:
  StageTest() : list_(PlaceholderPictures()), wave_(nullptr, SoundCount), player_(nullptr) {
    surface_.set_observer(&log_);
    wave_.set_observer(&log_);
    player_.set_observer(&log_);
    g.surface = &surface_;
    g.list = &list_;
    g.wave = &wave_;
    g.player = &player_;
    StartOfStage(g.s);
  }

  void Hold(InputStates input) { g.input = input; }
  void ClearLog() { log_.calls.clear(); }
  const std::vector<Call>& Calls() const { return log_.calls; }

  std::vector<PicCall> Pics() const {
    std::vector<PicCall> out;
    for (const Call& c : log_.calls) {
      if (c.kind == Call::Pic) out.push_back({c.a[0], c.a[1], c.a[2], c.a[3]});
    }
    return out;
  }
  std::vector<PicCall> Pics(int index) const {
    std::vector<PicCall> out;
    for (const PicCall& p : Pics()) {
      if (p.index == index) out.push_back(p);
    }
    return out;
  }
  std::vector<int> Sounds() const {
    std::vector<int> out;
    for (const Call& c : log_.calls) {
      if (c.kind == Call::Sound) out.push_back(c.a[0]);
    }
    return out;
  }
  std::vector<MusicOp> MusicOps() const {
    std::vector<MusicOp> out;
    for (const Call& c : log_.calls) {
      if (c.kind == Call::Music) out.push_back(c.op);
    }
    return out;
  }

  RecordingObserver log_;
  Surface surface_;
  ImageList list_;
  WaveList wave_;
  Player player_;
  Game g;
};

}  // namespace pakumo::stage_test
