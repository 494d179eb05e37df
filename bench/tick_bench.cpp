// What one tick costs, drawing included, in each scene's heaviest moment, and
// how fast a whole game runs without a window. A tick has 50 ms; every scene
// should stay under 1 per cent of that.
//
// Each scene's state is taken from a real game (the clear replay) just
// before the tick to measure, and put back before every timed iteration, so
// every iteration runs the very same tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/replay_file.h"
#include "engine/wide_loops.h"
#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "game/tick.h"

namespace pakumo {
namespace {

constexpr double TickBudgetSeconds = 0.050;

// A game as the headless run has it: the real pictures, a timer standing
// still.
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

std::vector<std::uint8_t> ReplayInputs() {
  const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/clear.txt";
  const ReplayParseResult parsed = LoadReplayFile(path);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    std::exit(2);
  }
  std::vector<std::uint8_t> inputs;
  for (const ReplayRun& run : parsed.runs) inputs.insert(inputs.end(), run.count, run.input);
  return inputs;
}

const std::vector<std::uint8_t>& Inputs() {
  static const std::vector<std::uint8_t> inputs = ReplayInputs();
  return inputs;
}

// The state just before the tick to measure, and that tick's input.
struct Moment {
  GameState state;
  InputStates input = 0;
};

// Plays the clear replay and keeps the state before the first tick that
// `wanted` accepts.
Moment Capture(const std::function<bool(const GameState&)>& wanted) {
  Rig rig;
  for (const std::uint8_t input : Inputs()) {
    if (wanted(rig.g.s)) return Moment{rig.g.s, input};
    rig.Tick(input);
  }
  std::fprintf(stderr, "the clear replay never reaches the wanted moment\n");
  std::exit(2);
}

Moment Title() {
  // The prompt shows on this tick.
  return Capture([](const GameState& s) { return s.Scene == SceneTitle && s.SceneTick == 19; });
}

Moment Iris(int step) {
  return Capture([step](const GameState& s) {
    return s.Scene == SceneStart && s.Transition == TransitionIris && s.TransitionTick == step - 1;
  });
}

// The rain near its end, with the full 300-column bar, every fruit slot in
// flight, the orange and the extra-life apple falling and four fruit stuck.
Moment BusyStage() {
  Moment m = Capture([](const GameState& s) { return s.Scene == ScenePlay && s.SceneTick == 989; });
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
  return m;
}

Moment Shutter(std::uint8_t scene, int step) {
  return Capture([scene, step](const GameState& s) {
    return s.Scene == scene && s.Transition == TransitionShutter && s.TransitionTick == step - 1;
  });
}

Moment Results() {
  Moment m =
      Capture([](const GameState& s) { return s.Scene == SceneClearResults && s.SceneTick == 50; });
  m.input = 0;  // stay on the results
  return m;
}

Moment Ending() {
  // The view rises: the tall backdrop, the pair and the heart.
  return Capture([](const GameState& s) { return s.Scene == SceneEnding && s.SceneTick == 119; });
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void MeasureTick(benchmark::State& state, const Moment& m) {
  static Rig* rig = new Rig;  // one surface and picture list for every case
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    rig->g.s = m.state;
    rig->Tick(m.input);
    benchmark::DoNotOptimize(rig->g.surface.pixels());
    benchmark::ClobberMemory();
  }
  // CPU time, like the Time column's neighbour: other programs on a shared
  // machine then don't count against the tick.
  const double per_tick = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
  state.counters["budget_%"] = 100.0 * per_tick / TickBudgetSeconds;
}

void RegisterScene(const std::string& name, std::function<Moment()> make) {
  auto moment = std::make_shared<std::unique_ptr<Moment>>();
  benchmark::RegisterBenchmark(("tick/" + name).c_str(),
                               [moment, make](benchmark::State& state) {
                                 if (!*moment) *moment = std::make_unique<Moment>(make());
                                 MeasureTick(state, **moment);
                               })
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

// The least a tick could cost, measured as the ticks are: a fill of the
// surface and one backdrop-sized copy over it (bench/tick_floor.c does the
// same for the whole-game comparison).
PAKUMO_WIDE_LOOPS
void FillPixels(std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
  std::fill(pixels.begin(), pixels.end(), colour);
}

void TickFloor(benchmark::State& state) {
  std::vector<std::uint32_t> surface(SurfaceWidth * SurfaceHeight);
  std::vector<std::uint32_t> backdrop(SurfaceWidth * 400, 0x80C0FFu);
  std::uint32_t colour = 0;
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    FillPixels(surface, ++colour);
    std::memcpy(surface.data(), backdrop.data(), backdrop.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
  const double per_tick = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
  state.counters["budget_%"] = 100.0 * per_tick / TickBudgetSeconds;
}

// A whole game as the headless run plays it: title, iris, stage clear,
// shutter, results, ending, shutter, title; no trace, no frames.
void FullGame(benchmark::State& state) {
  const std::vector<std::uint8_t>& inputs = Inputs();
  auto rig = std::make_unique<Rig>();
  std::int64_t ticks = 0;
  for (auto _ : state) {
    rig->g.s = GameState{};  // the random generator starts from 0 as at program start
    ApplyStartValues(rig->g.s);
    for (const std::uint8_t input : inputs) {
      rig->Tick(input);
    }
    ticks += static_cast<std::int64_t>(inputs.size());
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  // real time runs 20 ticks a second
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(ticks) / 20.0, benchmark::Counter::kIsRate);
  state.counters["ticks/game"] = static_cast<double>(inputs.size());
}

void RegisterAll() {
  benchmark::RegisterBenchmark("tick/floor", TickFloor)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  RegisterScene("title", Title);
  for (const int step : {23, 30, 45, 69}) {
    RegisterScene("iris_closing/step:" + std::to_string(step), [step] { return Iris(step); });
  }
  for (const int step : {71, 100, 119}) {
    RegisterScene("iris_opening/step:" + std::to_string(step), [step] { return Iris(step); });
  }
  RegisterScene("play/bar:300_fruit:50", BusyStage);
  for (const int step : {57, 70}) {
    RegisterScene("shutter_to_results/step:" + std::to_string(step),
                  [step] { return Shutter(SceneClear, step); });
    RegisterScene("shutter_to_ending/step:" + std::to_string(step),
                  [step] { return Shutter(SceneToEnding, step); });
  }
  RegisterScene("results", Results);
  RegisterScene("ending/rising", Ending);
  benchmark::RegisterBenchmark("headless/full_game", FullGame)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace pakumo

int main(int argc, char** argv) {
  pakumo::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
