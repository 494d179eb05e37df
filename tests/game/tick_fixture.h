// A game at its start values, run through whole ticks with placeholder
// pictures and the one recorder attached: every drawing call, sound and tune
// request of a tick in the trace's own words. Each pattern of a placeholder is
// one solid colour of its own (PatternColour), so a pixel tells which pattern
// of which picture lies on top.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/frame_timer.h"
#include "engine/input_states.h"
#include "engine/surface.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "game/core/game_state.h"
#include "game/tick.h"
#include "support/placeholder_pictures.h"
#include "support/recorder.h"

namespace pakumo {

// Colours in failure messages as "(r, g, b)" instead of raw bytes.
inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

}  // namespace pakumo

namespace pakumo::testing {

using Calls = std::vector<std::string>;

class TickTest : public ::testing::Test {
 protected:
  TickTest() { ApplyStartValues(g_.s); }

  // One whole tick with this input; the recorder then holds only this tick's
  // calls.
  void Tick(InputStates input = 0) {
    rec_.Clear();
    g_.input = input;
    RunTick(g_);
  }
  // Ticks until the scene is `scene`, at most `limit` ticks; returns the count,
  // or -1 when the scene never came.
  int TickUntil(SceneId scene, InputStates input = 0, int limit = 10000) {
    for (int n = 1; n <= limit; ++n) {
      Tick(input);
      if (g_.s.Scene == scene) return n;
    }
    return -1;
  }

  Rgb At(int x, int y) const { return g_.surface.At(x, y); }

  // Every pixel of the rectangle [left, right) x [top, bottom) has colour c.
  ::testing::AssertionResult Area(int left, int top, int right, int bottom, Rgb c) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (!(At(x, y) == c))
          return ::testing::AssertionFailure()
                 << "(" << x << ", " << y << ") is " << ::testing::PrintToString(At(x, y))
                 << ", not " << ::testing::PrintToString(c);
    return ::testing::AssertionSuccess();
  }

  // How many pixels of the surface have colour c.
  int Count(Rgb c) const {
    int n = 0;
    for (int y = 0; y < SurfaceHeight; ++y)
      for (int x = 0; x < SurfaceWidth; ++x) n += At(x, y) == c ? 1 : 0;
    return n;
  }

  FrameTimer timer_{0};
  Game g_{PlaceholderPictures(), &timer_};
  Recorder rec_{g_};
};

}  // namespace pakumo::testing
