// Plays the game by itself through the same tick as the real program and
// writes what it pressed as a replay file. It makes the replays the tests
// keep: one that clears the stage, one that loses it in the third phase.
//
//   pakumo_replaybot clear OUT.txt
//   pakumo_replaybot gameover OUT.txt
//
// Each tick it tries a handful of inputs, follows each with a simple
// chase-the-fruit policy for a short horizon, and keeps the one whose future
// looks best.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/replay_file.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "game/tick.h"

namespace pakumo {
namespace {

enum class Goal { Clear, GameOver };

// A game without pictures: drawing costs nothing and changes no state.
struct Sim {
  Game g;
  void Step(std::uint8_t input) {
    g.input = input;
    RunTick(g);
    g.audio.Clear();
  }
};

constexpr std::uint8_t Left = 4, Right = 8, Eat = 16, Dash = 32;

// Chases the lowest fruit still above the mouth and opens the mouth when one
// is about to arrive.
std::uint8_t Policy(const GameState& s) {
  int best_y = -1000, target_x = -1;
  auto consider = [&](int x, int y) {
    if (y < -10 || y > s.PlayerY + 15) return;
    if (y > best_y) {
      best_y = y;
      target_x = x;
    }
  };
  for (int i = 1; i <= FruitSlots; ++i)
    if (s.FruitActive[i]) consider(s.FruitX[i], s.FruitY[i]);
  if (s.BonusActive) consider(s.BonusX, s.BonusY);
  if (s.ExtraLifeActive) consider(s.ExtraLifeX, s.ExtraLifeY);

  std::uint8_t input = 0;
  if (target_x >= 0) {
    const int want = target_x - 12;
    const int diff = want - s.PlayerX;
    if (diff < -4) input |= Left;
    if (diff > 4) input |= Right;
    if ((diff < -25 || diff > 25) && s.Stamina > 40) input |= Dash;
  }
  // Open the mouth when anything is about to reach it.
  auto near = [&](int x, int y) {
    return x >= s.PlayerX - 12 && x <= s.PlayerX + 37 && y >= s.PlayerY - 30 && y <= s.PlayerY + 15;
  };
  bool danger = false;
  for (int i = 1; i <= FruitSlots; ++i)
    if (near(s.FruitX[i], s.FruitY[i])) danger = true;
  if (near(s.BonusX, s.BonusY) || near(s.ExtraLifeX, s.ExtraLifeY)) danger = true;
  if (danger) input |= Eat;
  return input;
}

double Value(const GameState& s, bool lost) {
  if (lost) return -1e12 + s.SceneTick;
  return s.Lives * 1e7 + static_cast<double>(s.Score) + s.StaminaMax * 200.0 + s.Stamina * 10.0 -
         s.StuckCount * 5000.0;
}

bool Lost(const GameState& s) { return s.Scene == SceneGameOver; }

std::uint8_t Choose(const Sim& base, int horizon) {
  static const std::uint8_t candidates[] = {0,          Eat,         Left,        Right,
                                            Left | Eat, Right | Eat, Left | Dash, Right | Dash};
  double best = -1e300;
  std::uint8_t choice = 0;
  Sim sim;
  for (std::uint8_t c : candidates) {
    sim.g.s = base.g.s;
    bool lost = false;
    for (int k = 0; k < horizon && sim.g.s.Scene == ScenePlay; ++k) {
      sim.Step(k < 3 ? c : Policy(sim.g.s));
      lost = lost || Lost(sim.g.s);
    }
    const double v = Value(sim.g.s, lost);
    if (v > best) {
      best = v;
      choice = c;
    }
  }
  return choice;
}

int Run(Goal goal, const char* out_path) {
  ReplayWriter writer;
  if (!writer.Open(out_path)) return 1;
  Sim real;
  ApplyStartValues(real.g.s);
  auto press = [&](std::uint8_t input) {
    writer.Add(input);
    real.Step(input);
  };
  for (int i = 0; i < 40; ++i) press(0);  // the title shows
  press(Eat);                             // start
  while (real.g.s.Scene != ScenePlay) press(0);
  while (real.g.s.Scene == ScenePlay) {
    const bool give_up = goal == Goal::GameOver && real.g.s.SceneTick >= 2450;
    press(give_up ? 0 : Choose(real, 30));
  }
  std::fprintf(stderr, "stage ended at tick %d: scene %d, score %d, lives %d\n", real.g.s.SceneTick,
               real.g.s.Scene, real.g.s.Score, real.g.s.Lives);
  // Results, ending (after a clear) and back to the title, then a little of it.
  while (real.g.s.Scene != SceneTitle) press(0);
  for (int i = 0; i < 60; ++i) press(0);
  writer.Finish();
  return 0;
}

}  // namespace
}  // namespace pakumo

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "clear") != 0 && std::strcmp(argv[1], "gameover") != 0)) {
    std::fprintf(stderr, "usage: pakumo_replaybot clear|gameover OUT.txt\n");
    return 2;
  }
  return pakumo::Run(
      std::strcmp(argv[1], "clear") == 0 ? pakumo::Goal::Clear : pakumo::Goal::GameOver, argv[2]);
}
