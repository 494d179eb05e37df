// The frame-rate text: shown only with the switch on, the rate the timer
// measured last (0 before a second has passed or without a timer), in the top
// left corner on a box of whatever colour the brush was left with.
#include "game/stage/frame_rate_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/frame_timer.h"
#include "support/placeholder_pictures.h"
#include "support/recorder.h"

namespace pakumo {
namespace {

using ::testing::ElementsAre;
using testing::PlaceholderPictures;
using testing::Recorder;

TEST(FrameRateText, IsDrawnOnlyWithTheSwitchOn) {
  FrameTimer timer(0);
  Game g(PlaceholderPictures(), &timer);
  Recorder rec(g);
  g.s.ShowFps = 0;
  DrawFrameRateText(g);
  EXPECT_THAT(rec.Draws(), ElementsAre());
  g.s.ShowFps = 1;
  DrawFrameRateText(g);
  EXPECT_THAT(rec.Draws(), ElementsAre(R"(["text",0,0,"FPS:0"])"));
}

struct RateCase {
  const char* name;
  bool timer;
  std::uint32_t poll_every;  // ms, polled up to 1000 ms
  const char* drawn;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name << (c.timer ? "" : ": no timer");
}

class FrameRateTextShows : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTextShows, TheRateTheTimerMeasured) {
  const RateCase& c = GetParam();
  FrameTimer timer(0);
  for (std::uint32_t now = c.poll_every; c.poll_every > 0 && now <= 1000; now += c.poll_every)
    timer.Poll(now);
  Game g(PlaceholderPictures(), c.timer ? &timer : nullptr);
  Recorder rec(g);
  g.s.ShowFps = 1;
  DrawFrameRateText(g);
  EXPECT_THAT(rec.Draws(), ElementsAre(c.drawn));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRateTextShows,
    ::testing::Values(RateCase{"no_timer", false, 50, R"(["text",0,0,"FPS:0"])"},
                      RateCase{"before_a_second", true, 0, R"(["text",0,0,"FPS:0"])"},
                      RateCase{"full_rate", true, 50, R"(["text",0,0,"FPS:20"])"},
                      RateCase{"slow", true, 125, R"(["text",0,0,"FPS:8"])"}),
    [](const ::testing::TestParamInfo<RateCase>& p) { return std::string(p.param.name); });

// The text sets no brush of its own: the box takes the colour the brush was
// left with, which the trace's frames depend on.
TEST(FrameRateText, SitsOnABoxOfTheBrushLeftFromBefore) {
  for (const Rgb brush : {colours::Aqua, colours::White}) {
    Game g(PlaceholderPictures());
    g.s.ShowFps = 1;
    g.surface.Fill(colours::Lime);
    g.surface.canvas().SetBrush(brush);
    DrawFrameRateText(g);
    EXPECT_TRUE(g.surface.At(0, 0) == brush) << "the box's top-left corner";
  }
}

}  // namespace
}  // namespace pakumo
