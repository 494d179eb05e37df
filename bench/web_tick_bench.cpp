// One tick's cost in each scene's heaviest moment, built twice from this one
// file: natively and as WebAssembly for the page's browser, so
// bench/web_budgets.sh can set the page's tick against the native one. The
// moments are those of pakumo_tick_bench (bench/tick_bench.cpp), taken from
// the clear replay; each is put back before every timed tick.
//
//   web_tick_bench REPLAY   prints "moment microseconds" lines, best of five
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_timer.h"
#include "engine/replay_file.h"
#include "game/assets/assets.h"
#include "game/core/game.h"
#include "game/tick.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pakumo {
namespace {

struct Rig {
  FrameTimer timer{0};
  Game g{LoadPictureList(), &timer};
  Rig() { ApplyStartValues(g.s); }
  void Tick(InputStates input) {
    g.input = input;
    RunTick(g);
    g.audio.Clear();
  }
};

struct Moment {
  GameState state;
  InputStates input = 0;
};

std::vector<std::uint8_t> inputs;

bool Capture(const std::function<bool(const GameState&)>& wanted, Moment& m) {
  Rig rig;
  for (const std::uint8_t input : inputs) {
    if (wanted(rig.g.s)) {
      m = Moment{rig.g.s, input};
      return true;
    }
    rig.Tick(input);
  }
  return false;
}

double Now() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// The best of five runs of `count` ticks, in microseconds a tick.
double Measure(Rig& rig, const Moment& m, int count) {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const double start = Now();
    for (int i = 0; i < count; ++i) {
      rig.g.s = m.state;
      rig.Tick(m.input);
    }
    best = std::min(best, (Now() - start) / count);
  }
  return best;
}

int Run(const char* replay_path) {
  const ReplayParseResult parsed = LoadReplayFile(replay_path);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  for (const ReplayRun& run : parsed.runs) inputs.insert(inputs.end(), run.count, run.input);

  struct Case {
    const char* name;
    std::function<bool(const GameState&)> wanted;
    std::function<void(Moment&)> change;
  };
  const std::vector<Case> cases = {
      {"title", [](const GameState& s) { return s.Scene == SceneTitle && s.SceneTick == 19; }, {}},
      {"iris_closing/step:45",
       [](const GameState& s) {
         return s.Scene == SceneStart && s.Transition == TransitionIris && s.TransitionTick == 44;
       },
       {}},
      {"iris_opening/step:100",
       [](const GameState& s) {
         return s.Scene == SceneStart && s.Transition == TransitionIris && s.TransitionTick == 99;
       },
       {}},
      {"play/bar:300_fruit:50",
       [](const GameState& s) { return s.Scene == ScenePlay && s.SceneTick == 989; },
       [](Moment& m) {
         GameState& s = m.state;
         s.StaminaMax = 300;
         s.Stamina = 300;
         for (int i = 1; i <= FruitSlots; ++i) {
           s.FruitActive[i] = 1;
           s.FruitX[i] = static_cast<std::int16_t>(5 + (i * 37) % 375);
           s.FruitY[i] = static_cast<std::int16_t>((i * 7) % 370 - 10);
         }
         s.BonusActive = 1;
         s.BonusX = 120;
         s.BonusY = 100;
         s.ExtraLifeActive = 1;
         s.ExtraLifeX = 260;
         s.ExtraLifeY = 150;
         for (int k = 1; k <= StuckSlots; ++k) {
           s.StuckActive[k] = 1;
           s.StuckAge[k] = 10;
           s.StuckDX[k] = 10 * k - 25;
           s.StuckDY[k] = 12;
         }
         s.StuckCount = StuckSlots;
         s.Lives = 3;
       }},
      {"results",
       [](const GameState& s) { return s.Scene == SceneClearResults && s.SceneTick == 50; },
       [](Moment& m) { m.input = 0; }},
      {"ending",
       [](const GameState& s) { return s.Scene == SceneEnding && s.SceneTick == 119; },
       {}},
  };
  Rig rig;
  for (const Case& c : cases) {
    Moment m;
    if (!Capture(c.wanted, m)) {
      std::fprintf(stderr, "the replay never reaches %s\n", c.name);
      return 2;
    }
    if (c.change) c.change(m);
    std::printf("%s %.2f\n", c.name, Measure(rig, m, 400));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace pakumo

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  (void)argc;
  (void)argv;
  const int status = pakumo::Run("/clear.txt");
  EM_ASM({ window.benchDone = $0; }, status);
  return status;
#else
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_tick_bench REPLAY\n");
    return 2;
  }
  return pakumo::Run(argv[1]);
#endif
}
