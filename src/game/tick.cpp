// One tick of the game: the steps in their fixed order. Every guard reads
// Scene and Transition when it is tested, so a change made by an earlier step
// is seen by every later one.
#include "game/tick.h"

#include "game/audio/audio.h"
#include "game/core/catalogue.h"
#include "game/screens/ending.h"
#include "game/screens/results.h"
#include "game/screens/title.h"
#include "game/screens/transitions.h"
#include "game/stage/stage.h"

namespace pakumo {
namespace {

// Facing and jump take-off run in every scene.
void TurnAndTakeOff(Game& g) {
  GameState& s = g.s;
  if (g.Held(InputLeft)) s.FacingLeft = 1;
  if (g.Held(InputRight)) s.FacingLeft = 0;
  if (g.Held(InputUp) && s.Jumping == 0) {
    s.Jumping = 1;
    s.JumpSpeed = 15;
    Add(s.Stamina, -30);
  }
}

// The stage's end leads to the results once the shutter has run.
void GoToResults(GameState& s) {
  if (s.Transition != TransitionNone) return;
  if (s.Scene == SceneClear || s.Scene == SceneGameOver) s.SceneTick = 0;
  if (s.Scene == SceneClear) s.Scene = SceneClearResults;
  if (s.Scene == SceneGameOver) s.Scene = SceneGameOverResults;
}

// The results are left by the eat button or after 101 ticks.
void LeaveResults(Game& g) {
  GameState& s = g.s;
  if (!g.Held(InputButton1) && s.SceneTick <= 100) return;
  PlaySound(g, SoundShutter);
  ResetGameState(s);
  if (s.Scene == SceneClearResults) {
    s.Scene = SceneToEnding;
    s.PlayerX = 300;
    s.PlayerY = GroundY;
    s.ActorX = 80;
  }
  if (s.Scene == SceneGameOverResults) s.Scene = SceneToTitle;
  s.TransitionTick = 0;
  s.Transition = TransitionShutter;
}

// Once no transition runs, the title tune starts and the title follows.
void GoToTitle(Game& g) {
  StartTune(g, TitleTuneFile);
  g.s.Scene = SceneTitle;
}

}  // namespace

void RunTick(Game& g) {
  GameState& s = g.s;
  TurnAndTakeOff(g);
  if (s.Scene == SceneTitle) RunTitle(g);
  if (s.Scene == SceneStart && s.Transition == TransitionNone) StartStage(g);
  if (s.Scene == ScenePlay) RunStage(g);
  GoToResults(s);
  if (s.Scene == SceneClearResults || s.Scene == SceneGameOverResults) {
    RunResults(g);
    LeaveResults(g);
  }
  if (s.Scene == SceneToEnding && s.Transition == TransitionNone) s.Scene = SceneEnding;
  if (s.Scene == SceneEnding) RunEnding(g);
  if (s.Scene == SceneToTitle && s.Transition == TransitionNone) GoToTitle(g);
  RunTransition(g);
}

}  // namespace pakumo
