// A trace observer that keeps the drawing calls as short text lines, for
// checking what the surface, canvas and image list report.
#pragma once

#include <string>
#include <vector>

#include "engine/trace_observer.h"

namespace pakumo::testing {

inline std::string Str(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class Recorder : public TraceObserver {
 public:
  std::vector<std::string> calls;

  void OnFill(Rgb colour) override { calls.push_back("fill " + Str(colour)); }
  void OnPic(int index, int pattern, int x, int y) override {
    calls.push_back("pic " + Join({index, pattern, x, y}));
  }
  void OnWave(int index, int pattern, int x, int y, int w, int h, int amplitude, int wavelength,
              int phase) override {
    calls.push_back("wave " + Join({index, pattern, x, y, w, h, amplitude, wavelength, phase}));
  }
  void OnEllipse(int x1, int y1, int x2, int y2, Rgb pen) override {
    calls.push_back("ellipse " + Join({x1, y1, x2, y2}) + " " + Str(pen));
  }
  void OnFlood(int x, int y, Rgb colour) override {
    calls.push_back("flood " + Join({x, y}) + " " + Str(colour));
  }
  void OnText(int x, int y, std::string_view text) override {
    calls.push_back("text " + Join({x, y}) + " " + std::string(text));
  }
  void OnSound(int index) override { calls.push_back("sound " + std::to_string(index)); }
  void OnMusic(MusicOp, std::string_view, bool) override { calls.push_back("music"); }

 private:
  static std::string Join(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  }
};

}  // namespace pakumo::testing
