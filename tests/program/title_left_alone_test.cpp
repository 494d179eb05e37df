// The title left alone for longer than its 16-bit clock can count: the whole
// program, from start-up, ticks for two full turns of SceneTick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/catalogue.h"
#include "frontends/headless/headless_devices.h"
#include "app/form.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

class Idle : public InputDevice {
 public:
  InputStates Read() override { return 0; }
};

// Remembers the prompt's pattern each tick; nothing else.
class PromptWatcher : public TraceObserver {
 public:
  void OnFill(Rgb) override {}
  void OnPic(int index, int drawn, int, int) override {
    if (index == PicPrompt) {
      pattern = drawn;
      ++draws;
    }
  }
  void OnWave(int, int, int, int, int, int, int, int, int) override {}
  void OnEllipse(int, int, int, int, Rgb) override {}
  void OnFlood(int, int, Rgb) override {}
  void OnText(int, int, std::string_view) override {}
  void OnSound(int) override {}
  void OnMusic(MusicOp, std::string_view, bool) override {}

  int pattern = 0;
  int draws = 0;
};

struct Stretch {
  int first_clock;  // SceneTick of its first tick
  int length;
  bool visible;
  bool operator==(const Stretch&) const = default;
};

void PrintTo(const Stretch& r, std::ostream* os) {
  *os << "{" << r.first_clock << ", " << r.length << (r.visible ? ", shown}" : ", hidden}");
}

TEST(TitleLeftAlone, ClockWrapsAndThePromptGoesOnBlinking) {
  const fs::path old_dir = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("pakumo-title-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  fs::current_path(dir);

  HeadlessDesktop desktop;
  Surface surface;
  PromptWatcher watcher;
  surface.set_observer(&watcher);
  const ImageList list;  // no pictures: the calls are still seen, and the run is quicker
  WaveList wave(nullptr, SoundCount);
  Player player(nullptr);
  std::uint32_t clock_ms = 0;
  FrameTimer timer(clock_ms);
  Idle input;
  TForm1 form(Components{&desktop, &surface, &player, &list, &timer, &wave, &input});
  form.FormCreate();
  const GameState& s = form.game().s;

  // Tick 1 starts the title tune; the title shows from tick 2 with SceneTick
  // 1. Two turns of the clock and a little more bring it back past 0.
  constexpr long Ticks = 1 + 65536 + 40;
  std::vector<Stretch> odd_runs;  // every run of shown or hidden that is not 10 ticks long
  Stretch run{0, 0, false};
  int previous_clock = 0;
  bool wrapped = false;
  for (long tick = 1; tick <= Ticks; ++tick) {
    clock_ms += FrameTimer::Interval;
    timer.Poll(clock_ms);
    watcher.draws = 0;
    form.TimerTimer();
    if (tick == 1) continue;
    ASSERT_EQ(s.Scene, SceneTitle) << "tick " << tick;
    ASSERT_EQ(watcher.draws, 1) << "tick " << tick;
    const int clock = s.SceneTick;
    if (tick > 2) {
      if (previous_clock == 32767) {
        ASSERT_EQ(clock, -32768) << "tick " << tick;
        wrapped = true;
      } else {
        ASSERT_EQ(clock, previous_clock + 1) << "tick " << tick;
      }
    }
    previous_clock = clock;
    // Hidden is pattern 1 above zero and -1 below it (the remainder keeps the
    // sign of the quotient); both lie outside the picture's one pattern.
    const bool visible = watcher.pattern == 0;
    if (!visible) {
      ASSERT_EQ(watcher.pattern, clock > 0 ? 1 : -1) << "SceneTick " << clock;
    }
    if (run.length > 0 && visible == run.visible) {
      ++run.length;
    } else {
      if (run.length != 10 && run.length > 0) odd_runs.push_back(run);
      run = Stretch{clock, 1, visible};
    }
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(previous_clock, 40) << "the clock is back past zero";
  // Shown 1..9 at the start, 32760..-32760 across the wrap (the quotient
  // truncates toward zero, so -32768..-32760 all give -3276), -9..9 around
  // zero; every other stretch lasts ten ticks.
  EXPECT_EQ(odd_runs, (std::vector<Stretch>{{1, 9, true}, {32760, 17, true}, {-9, 19, true}}));

  fs::current_path(old_dir);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pakumo
