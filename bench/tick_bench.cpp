// What one tick costs, drawing included, in each scene's heaviest moment, and
// how fast a whole game runs without a window. A tick has 50 ms; every scene
// should stay under 1 per cent of that.
//
// Each scene's state is taken from a real game (the clear replay) just
// before the tick to measure (bench_states.h), and put back before every
// timed iteration, so every iteration runs the very same tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_states.h"
#include "engine/surface.h"
#include "engine/wide_loops.h"
#include "game/core/game_state.h"

namespace pakumo {
namespace {

constexpr double TickBudgetSeconds = 0.050;

using bench::Moment;
using bench::Rig;

const std::vector<std::uint8_t>& Inputs() {
  static const std::vector<std::uint8_t> inputs = [] {
    auto read =
        bench::ReadReplayInputs(std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/clear.txt");
    if (!read) std::exit(2);
    return *std::move(read);
  }();
  return inputs;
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

// The moment is captured when its benchmark first runs, so one left out by
// a filter costs nothing.
void RegisterMoment(const bench::MomentPlan& plan) {
  auto moment = std::make_shared<std::optional<Moment>>();
  benchmark::RegisterBenchmark(("tick/" + plan.name).c_str(),
                               [moment, &plan](benchmark::State& state) {
                                 if (!*moment) *moment = bench::Capture(Inputs(), plan);
                                 if (!*moment) std::exit(2);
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
  for (const bench::MomentPlan& plan : bench::HeaviestTicks()) RegisterMoment(plan);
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
