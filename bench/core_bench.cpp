// What the libretro core costs a frontend, against the window's tick and the
// least a tick could cost, all measured in this one run: the core loaded
// with dlopen plays the clear replay as its content, and every retro_run is
// timed in this thread's CPU time, frames with a tick apart from the two
// between; the window's tick is the player's loop's Advance as the window
// calls it, with the real pictures, on the same replay; the floor is a fill
// of the surface and a backdrop-sized copy (as bench/tick_floor.c). Then the
// save state's size and what saving and reading one costs (run-ahead does
// both every frame), and the core's size on disk.
//
//   pakumo_core_bench [CORE]
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/player_loop.h"
#include "app/settings.h"
#include "engine/replay_file.h"
#include "engine/surface.h"
#include "engine/wide_loops.h"
#include "frontends/libretro/libretro_api.h"
#include "game/assets/assets.h"

namespace {

using namespace pakumo;

double CpuMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

struct Figures {
  std::vector<double> samples;
  void Add(double us) { samples.push_back(us); }
  double Mean() const {
    return std::accumulate(samples.begin(), samples.end(), 0.0) /
           static_cast<double>(samples.size());
  }
  double Quantile(double q) const {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
  }
};

// The frontend's side: the bench only takes what the core hands over. The
// best score goes to a scratch folder of its own.
std::uint64_t shown = 0;
std::string scratch;
bool Environment(unsigned command, void* data) {
  switch (command) {
    case retro::SetPixelFormat:
    case retro::SetSupportNoGame:
    case retro::SetInputDescriptors:
    case retro::SetKeyboardCallback: return true;
    case retro::GetSaveDirectory: *static_cast<const char**>(data) = scratch.c_str(); return true;
    default: return false;
  }
}
void Video(const void* pixels, unsigned, unsigned, std::size_t) {
  shown += pixels != nullptr ? 1 : 0;
}
std::size_t Audio(const std::int16_t*, std::size_t frames) { return frames; }
void Poll() {}
std::int16_t Input(unsigned, unsigned, unsigned, unsigned) { return 0; }

template <typename F>
F Find(void* library, const char* name) {
  auto f = reinterpret_cast<F>(dlsym(library, name));
  if (f == nullptr) {
    std::fprintf(stderr, "the core has no %s\n", name);
    std::exit(2);
  }
  return f;
}

PAKUMO_WIDE_LOOPS
void FillPixels(std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
  std::fill(pixels.begin(), pixels.end(), colour);
}

// The least a tick could cost: a fill and a backdrop-sized copy.
double FloorMicroseconds() {
  std::vector<std::uint32_t> surface(SurfaceWidth * SurfaceHeight);
  std::vector<std::uint32_t> backdrop(SurfaceWidth * 400, 0x80C0FFu);
  const int rounds = 20000;
  const double start = CpuMicroseconds();
  for (int i = 0; i < rounds; ++i) {
    FillPixels(surface, static_cast<std::uint32_t>(i));
    std::memcpy(surface.data(), backdrop.data(), backdrop.size() * sizeof(std::uint32_t));
    asm volatile("" : : "r"(surface.data()) : "memory");
  }
  return (CpuMicroseconds() - start) / rounds;
}

// The window's tick: the player's loop's Advance with the real pictures, as
// the window calls it, on the recorded game's input.
Figures WindowTicks(const std::vector<ReplayRun>& runs) {
  struct NoWindow : Window {
    ScreenSize Screen() override { return {800, 600}; }
    void PlaceWindow(int, int) override {}
    void SetTitle(std::string_view) override {}
    void HideCursor() override {}
    void HideWindow() override {}
    void ShowError(std::string_view) override {}
  } window;
  SetClock clock(1000);
  PlayerLoop loop(window, clock, LoadPictureList(), Settings{});
  loop.session().set_folder(scratch + "/pakumo");  // the core made it, with a score file
  ReplayCursor replay(runs);
  loop.Replay(&replay);
  loop.Start();
  loop.Shown(true);
  Figures ticks;
  for (;;) {
    const double start = CpuMicroseconds();
    const bool ticked = loop.Advance();
    const double took = CpuMicroseconds() - start;
    if (!ticked) break;
    ticks.Add(took);
    clock.now += FrameTimer::Interval;
  }
  return ticks;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string core_path = argc > 1 ? argv[1] : PAKUMO_CORE;
  const std::string replay_path = std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/clear.txt";
  std::ifstream in(replay_path, std::ios::binary);
  const std::string replay{std::istreambuf_iterator<char>(in), {}};
  const ReplayParseResult parsed = ParseReplayText(replay, replay_path);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  long ticks_in_game = 0;
  for (const ReplayRun& run : parsed.runs) ticks_in_game += run.count;

  char folder[] = "/tmp/pakumo-core-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  scratch = folder;

  void* library = dlopen(core_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  Find<void (*)(retro::Environment)>(library, "retro_set_environment")(&Environment);
  Find<void (*)()>(library, "retro_init")();
  retro::GameInfo game{replay_path.c_str(), replay.data(), replay.size(), nullptr};
  if (!Find<bool (*)(const retro::GameInfo*)>(library, "retro_load_game")(&game)) return 2;
  Find<void (*)(retro::VideoRefresh)>(library, "retro_set_video_refresh")(&Video);
  Find<void (*)(retro::AudioSampleBatch)>(library, "retro_set_audio_sample_batch")(&Audio);
  Find<void (*)(retro::InputPoll)>(library, "retro_set_input_poll")(&Poll);
  Find<void (*)(retro::InputState)>(library, "retro_set_input_state")(&Input);
  auto run = Find<void (*)()>(library, "retro_run");
  auto state_size = Find<std::size_t (*)()>(library, "retro_serialize_size");
  auto save = Find<bool (*)(void*, std::size_t)>(library, "retro_serialize");
  auto read = Find<bool (*)(const void*, std::size_t)>(library, "retro_unserialize");

  const double floor = FloorMicroseconds();
  const Figures window = WindowTicks(parsed.runs);

  Figures with_tick, between, per_tick, saving, reading;
  std::vector<std::uint8_t> state(state_size());
  double tick_sum = 0;
  for (long frame = 0; frame < 3 * ticks_in_game; ++frame) {
    const double start = CpuMicroseconds();
    run();
    const double took = CpuMicroseconds() - start;
    (frame % 3 == 0 ? with_tick : between).Add(took);
    tick_sum += took;
    if (frame % 3 == 2) {
      per_tick.Add(tick_sum);
      tick_sum = 0;
    }
    if (frame % 30 == 7) {  // a state now and then, as run-ahead would every frame
      double t = CpuMicroseconds();
      save(state.data(), state.size());
      saving.Add(CpuMicroseconds() - t);
      t = CpuMicroseconds();
      read(state.data(), state.size());
      reading.Add(CpuMicroseconds() - t);
    }
  }
  Find<void (*)()>(library, "retro_unload_game")();
  Find<void (*)()>(library, "retro_deinit")();

  struct stat file {};
  stat(core_path.c_str(), &file);
  const double budget = 50000.0;  // a tick's 50 ms
  std::printf("the clear replay: %ld ticks, %ld frames, %llu shown\n", ticks_in_game,
              3 * ticks_in_game, static_cast<unsigned long long>(shown));
  std::printf("floor (a fill and a backdrop copy): %.1f us\n", floor);
  std::printf(
      "window's tick (PlayerLoop::Advance): mean %.1f us (%.2f x floor, %.3f %% of 50 ms), 99th "
      "%.1f us, worst %.1f us\n",
      window.Mean(), window.Mean() / floor, 100 * window.Mean() / budget, window.Quantile(0.99),
      window.Quantile(1.0));
  std::printf(
      "core frame with a tick: mean %.1f us (%.2f x floor, %.3f %% of 50 ms), 99th %.1f us, worst "
      "%.1f us\n",
      with_tick.Mean(), with_tick.Mean() / floor, 100 * with_tick.Mean() / budget,
      with_tick.Quantile(0.99), with_tick.Quantile(1.0));
  std::printf(
      "core frame between ticks: mean %.1f us (%.2f x floor), 99th %.1f us, worst %.1f us\n",
      between.Mean(), between.Mean() / floor, between.Quantile(0.99), between.Quantile(1.0));
  std::printf(
      "core per tick (three frames): mean %.1f us (%.2f x the window's tick, %.2f x floor, %.3f %% "
      "of 50 ms), worst %.1f us\n",
      per_tick.Mean(), per_tick.Mean() / window.Mean(), per_tick.Mean() / floor,
      100 * per_tick.Mean() / budget, per_tick.Quantile(1.0));
  std::printf(
      "save state: %zu bytes; saving %.1f us (%.2f x floor), reading %.1f us (%.2f x floor)\n",
      state.size(), saving.Mean(), saving.Mean() / floor, reading.Mean(), reading.Mean() / floor);
  std::printf("core file: %lld bytes\n", static_cast<long long>(file.st_size));
  std::filesystem::remove_all(scratch);
  return 0;
}
