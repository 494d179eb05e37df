// Renders tunes offline through the window's synthesiser (TuneSynth) with the
// window's settings, one after the other on one synthesiser as the game
// plays them, and writes each as the mixer receives it: raw 32-bit float
// stereo at the mixer's rate. The renders of two builds, compared byte for
// byte, show whether a change to the synthesiser or its fonts changed what
// the player hears.
//
//   SDL_AUDIODRIVER=dummy pakumo_render_tunes OUT_DIR TUNE.mid...
//
// Each tune is rendered from its start for its length and 2 s more, so that
// the last notes ring out, into OUT_DIR/NAME.f32; a line for each gives its
// frames, its peak and its loudness, and the time its instruments took to
// load and it took to render. The first line gives the synthesiser's
// start-up (the synthesiser made and the fonts read). Times are the
// process's CPU time, with the wall-clock time beside it. The font is the
// one the game would take (SDL_SOUNDFONTS picks another).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/midi_file.h"
#include "frontends/sdl/mixer_output.h"
#include "frontends/sdl/sdl_mixer.h"
#include "frontends/sdl/tune_synth.h"

namespace {

constexpr int BlockFrames = 1024;  // the mixer's block
constexpr int RingOutMs = 2000;

// The process's CPU time and the wall-clock time since it was made, in ms.
class Stopwatch {
 public:
  double cpu_ms() const { return Cpu() - cpu_; }
  double wall_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_)
        .count();
  }

 private:
  static double Cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  double cpu_ = Cpu();
  std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
};

int Render(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::fprintf(stderr, "usage: pakumo_render_tunes OUT_DIR TUNE.mid...\n");
    return 2;
  }
  const fs::path out_dir = argv[1];
  fs::create_directories(out_dir);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  pakumo::SdlMixer mixer;
  const std::optional<pakumo::MixerOutput> out = pakumo::OpenMixerOutput();
  if (!mixer.ready() || !out || out->format != AUDIO_F32SYS || out->channels != 2) {
    std::fprintf(stderr, "pakumo_render_tunes: no float stereo mixer\n");
    return 1;
  }
  const Stopwatch start_up;
  pakumo::TuneSynth synth;
  // Only this program renders: the mixer's own thread is unhooked.
  Mix_HookMusic(nullptr, nullptr);
  if (!synth.ready()) {
    std::fprintf(stderr, "pakumo_render_tunes: no synthesiser or no font\n");
    return 1;
  }
  std::printf("start-up: %.1f ms CPU (%.1f ms wall)\n", start_up.cpu_ms(), start_up.wall_ms());
  std::vector<float> block(2 * BlockFrames);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<std::uint8_t> midi{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    const pakumo::MidiFileInfo info = pakumo::ReadMidiFileInfo(midi);
    const Stopwatch load;
    if (!info.ok() || !synth.Load(midi, info.presets)) {
      std::fprintf(stderr, "pakumo_render_tunes: %s can't be played\n", argv[i]);
      return 1;
    }
    const double load_cpu = load.cpu_ms(), load_wall = load.wall_ms();
    synth.Start();
    const long long frames =
        (static_cast<long long>(info.length_ms) + RingOutMs) * out->rate / 1000;
    const fs::path file = out_dir / (fs::path(argv[i]).stem().string() + ".f32");
    std::ofstream raw(file, std::ios::binary);
    double peak = 0, squares = 0, render_cpu = 0;
    for (long long done = 0; done < frames; done += BlockFrames) {
      const Stopwatch render;
      synth.Render(reinterpret_cast<Uint8*>(block.data()),
                   static_cast<int>(block.size() * sizeof(float)));
      render_cpu += render.cpu_ms();
      for (const float v : block) {
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        squares += static_cast<double>(v) * v;
      }
      raw.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size() * sizeof(float)));
    }
    synth.Halt();
    const double blocks = static_cast<double>((frames + BlockFrames - 1) / BlockFrames);
    const double rms = std::sqrt(squares / (blocks * static_cast<double>(block.size())));
    std::printf(
        "%s: %.0f frames at %d Hz, peak %.2f dBFS, %.2f dBFS RMS; instruments loaded in %.1f ms "
        "CPU (%.1f ms wall), rendered in %.1f ms CPU\n",
        file.c_str(), blocks * BlockFrames, out->rate, 20 * std::log10(std::max(peak, 1e-9)),
        20 * std::log10(std::max(rms, 1e-9)), load_cpu, load_wall, render_cpu);
    if (!raw) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Render(argc, argv);
  SDL_Quit();
  return status;
}
