// Sees every drawing call, sound effect and media player operation the game
// makes, in call order. The headless trace writer is one; nothing else needs
// to be, so every pointer to it may be null.
#pragma once

#include <string_view>

#include "engine/colour.h"

namespace pakumo {

enum class MusicOp { Open, Play, Notify, Stop, Close };

class TraceObserver {
 public:
  virtual ~TraceObserver() = default;
  virtual void OnFill(Rgb colour) = 0;
  virtual void OnPic(int index, int pattern, int x, int y) = 0;
  virtual void OnWave(int index, int pattern, int x, int y, int w, int h, int amplitude,
                      int wavelength, int phase) = 0;
  virtual void OnEllipse(int x1, int y1, int x2, int y2, Rgb pen) = 0;
  virtual void OnFlood(int x, int y, Rgb colour) = 0;
  virtual void OnText(int x, int y, std::string_view text) = 0;
  virtual void OnSound(int index) = 0;
  // name is the tune's base name for Open, empty otherwise; flag is the value
  // for Notify.
  virtual void OnMusic(MusicOp op, std::string_view name, bool flag) = 0;
};

}  // namespace pakumo
