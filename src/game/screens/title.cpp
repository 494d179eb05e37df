// The title screen and the hand-over to the stage once the iris has run.
#include "game/screens/title.h"

#include "game/audio/audio.h"
#include "game/core/catalogue.h"

namespace pakumo {

// The prompt blinks every 10 ticks: pattern 0 shows it, 1 (or -1 once the
// clock has wrapped negative) is outside the one-pattern picture and hides it.
void DrawTitle(Game& g, std::int32_t clock) {
  g.surface.Fill(colours::Lime);
  g.Draw(PicTitle, 0, 0, 50);
  g.Draw(PicPrompt, Mod(Div(clock, 10), 2), 0, TitlePromptTop);
}

void RunTitle(Game& g) {
  GameState& s = g.s;
  Add(s.SceneTick, 1);
  DrawTitle(g, s.SceneTick);
  if (g.Held(InputButton1)) {
    PlaySound(g, SoundFall);
    StopMusic(g);
    s.TransitionTick = 0;
    s.Scene = SceneStart;
    s.Transition = TransitionIris;
    s.SceneTick = 0;
  }
}

// Runs on the first tick after the iris: the game tune and the stage begin.
void StartStage(Game& g) {
  GameState& s = g.s;
  StartTune(g, GameTuneFile);
  s.JumpSpeed = 0;  // a jump taken on the title lands at once on the stage
  s.SceneTick = 0;
  s.Scene = ScenePlay;
  PlaySound(g, SoundStart);
}

}  // namespace pakumo
