// One tick's cost in each scene's heaviest moment, built twice from this one
// file: natively (the bench preset) and as WebAssembly for the page's
// browser (the web preset), so bench/web_budgets.sh can set the page's tick
// against the native one. The moments are some of pakumo_tick_bench's
// (bench_states.h), taken from the clear replay; each is put back before
// every timed tick.
//
//   web_tick_bench REPLAY   prints "moment microseconds" lines, best of five
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench_states.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pakumo {
namespace {

// One moment of each scene, which keeps the page's three rounds short.
constexpr const char* Measured[] = {
    "title",   "iris_closing/step:45", "iris_opening/step:100", "play/bar:300_fruit:50",
    "results", "ending/rising",
};

double Now() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// The best of five runs of `count` ticks, in microseconds a tick.
double Measure(bench::Rig& rig, const bench::Moment& m, int count) {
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
  const std::optional<std::vector<std::uint8_t>> inputs = bench::ReadReplayInputs(replay_path);
  if (!inputs) return 2;
  bench::Rig rig;
  for (const char* name : Measured) {
    const bench::MomentPlan* plan = bench::FindMoment(name);
    if (!plan) {
      std::fprintf(stderr, "no moment named %s\n", name);
      return 2;
    }
    const std::optional<bench::Moment> m = bench::Capture(*inputs, *plan);
    if (!m) return 2;
    std::printf("%s %.2f\n", name, Measure(rig, *m, 400));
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
