// The title left alone for longer than its 16-bit clock can count: the whole
// program, from start-up, ticks for two full turns of SceneTick.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "frontends/headless/headless_port.h"
#include "game/core/catalogue.h"
#include "support/recorder.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// The pattern of a pattern draw: ["pic",10,PATTERN,x,y].
int PatternOf(const std::string& call) {
  const std::size_t first = call.find(',');
  return std::stoi(call.substr(call.find(',', first + 1) + 1));
}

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
  const testing::InScratchFolder folder("pakumo-title");
  fs::create_directories("data");
  std::ofstream("data/ranking.pkm", std::ios::binary) << "0\r\n";

  HeadlessPort port;
  std::uint32_t clock_ms = 0;
  FrameTimer timer(clock_ms);
  // No pictures: the calls are still seen, and the run is quicker.
  Session session(port, ImageList{}, timer);
  session.Start();
  testing::Recorder rec(session.game());
  const GameState& s = session.game().s;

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
    rec.Clear();
    session.Tick(0);
    if (tick == 1) continue;
    ASSERT_EQ(s.Scene, SceneTitle) << "tick " << tick;
    const std::vector<std::string> prompt = rec.Pics(PicPrompt);
    ASSERT_EQ(prompt.size(), 1u) << "tick " << tick;
    const int pattern = PatternOf(prompt[0]);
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
    const bool visible = pattern == 0;
    if (!visible) {
      ASSERT_EQ(pattern, clock > 0 ? 1 : -1) << "SceneTick " << clock;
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
}

}  // namespace
}  // namespace pakumo
