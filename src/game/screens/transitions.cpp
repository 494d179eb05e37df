// The two full-screen transitions drawn over everything at the end of a tick:
// the shutter (a panel sliding down and up again) and the iris (aqua closing
// in around the creature on the title, then opening on the play field).
#include "game/screens/transitions.h"

#include "game/audio/audio.h"
#include "game/core/catalogue.h"
#include "game/screens/results.h"
#include "game/screens/title.h"

namespace pakumo {
namespace {

constexpr int ShutterSteps = 101;  // closes in 44, stays shut 12, opens in 44
constexpr int ShutterShut = 44;
constexpr int ShutterOpening = 57;
constexpr int IrisSteps = 121;
constexpr int IrisPlayField = 70;  // from here the iris opens on the play field
constexpr int IrisFall = 20;       // the creature falls in during the first 20

// The shutter opens on the results after a stage's end.
bool OpensOnResults(const GameState& s) {
  return s.Scene == SceneClear || s.Scene == SceneGameOver;
}

// What the shutter opens on; on the results, the score's digits are written
// before this draws them.
void DrawShutterBackdrop(Game& g) {
  const GameState& s = g.s;
  Canvas& canvas = g.surface.canvas();
  canvas.SetBrush(s.Scene == SceneToEnding ? colours::White : colours::Lime);
  canvas.FillSurface();
  switch (s.Scene) {
    case SceneClear:
    case SceneGameOver: DrawResultsBackdrop(g); break;
    case SceneToTitle:
      g.Draw(PicTitle, 0, 0, 50);  // the title without its prompt
      break;
    case SceneToEnding:
      g.Draw(PicTallBackground, 0, 0, -200);  // sky transparent: it shows white
      break;
    default: break;
  }
}

void DrawIrisBackdrop(Game& g, int t) {
  const GameState& s = g.s;
  if (t >= IrisPlayField) {
    Canvas& canvas = g.surface.canvas();
    canvas.SetBrush(colours::White);
    canvas.FillSurface();
    g.Draw(PicBackground, 0, 0, 0);
    g.Draw(PicPacken, s.PlayerPattern, s.PlayerX, s.PlayerY);
  } else {
    DrawTitle(g, t);  // the prompt blinks by the iris's own clock
  }
}

// The ellipse shrinks toward the landed creature until step 69, vanishes on
// step 70 and grows again from around (200, 380). Aqua then floods in from
// the four corners, stopped by the outline.
void DrawIrisEllipse(Game& g, int t) {
  Canvas& canvas = g.surface.canvas();
  const std::int32_t k = t - 20;
  const std::int32_t m = t - IrisPlayField;
  canvas.SetPen(colours::Aqua);
  if (t < IrisPlayField) {
    canvas.Ellipse(6 * k - 110, Div(46 * k, 5) - 100, 510 - 6 * k, 520 - Div(12 * k, 5));
  } else if (t > IrisPlayField) {
    canvas.Ellipse(6 * k - 110, 380 + Div(12 * m, 5), 510 - 6 * k, 380 - Div(46 * m, 5));
  }
  canvas.SetBrush(colours::Aqua);
  if (t > 22 && t < 120) {
    canvas.FloodFill(0, 0, colours::Aqua);
    canvas.FloodFill(SurfaceWidth - 1, 0, colours::Aqua);
    canvas.FloodFill(0, SurfaceHeight - 1, colours::Aqua);
    canvas.FloodFill(SurfaceWidth - 1, SurfaceHeight - 1, colours::Aqua);
  }
}

void RunShutter(Game& g) {
  GameState& s = g.s;
  Add(s.TransitionTick, 1);
  const int t = s.TransitionTick;
  if (t <= ShutterShut) s.ShutterStep = Wrap<std::int8_t>(t);
  if (t >= ShutterOpening) {
    s.ShutterStep = Wrap<std::int8_t>(100 - t);
    if (OpensOnResults(s)) WriteScoreDigits(s);
    DrawShutterBackdrop(g);
  }
  g.Draw(PicShutter, 0, 0, s.ShutterStep * 10 - SurfaceHeight);
  if (t >= ShutterSteps) {
    if (s.HighScore < s.Score && OpensOnResults(s)) {
      s.HighScore = s.Score;
      PlaySound(g, SoundHighScore);
    }
    s.Transition = TransitionNone;
  }
}

void RunIris(Game& g) {
  GameState& s = g.s;
  Add(s.TransitionTick, 1);
  const int t = s.TransitionTick;
  DrawIrisBackdrop(g, t);
  if (t <= IrisFall) Add(s.PlayerY, 2 * t - 1);  // top at PlayerRestY + t*t: GroundY at step 20
  if (t > IrisFall) {
    DrawIrisEllipse(g, t);
    if (t >= IrisSteps) s.Transition = TransitionNone;
  }
  g.Draw(PicPacken, PackenMouthNarrow, s.PlayerX, s.PlayerY);
}

}  // namespace

void RunTransition(Game& g) {
  if (g.s.Transition == TransitionShutter) {
    RunShutter(g);
  } else if (g.s.Transition == TransitionIris) {
    RunIris(g);
  }
}

}  // namespace pakumo
