// The 50 ms frame timer: when a tick is due, that a stall never makes up for
// the ticks it lost, a clock that wraps, and the frame rate it measures and
// rounds.
#include "engine/frame_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/state_bytes.h"

namespace pakumo {
namespace {

TEST(FrameTimer, FiresOnceFiftyMillisecondsHavePassedSinceTheLastFiring) {
  FrameTimer timer(1000);
  EXPECT_EQ(timer.MsUntilDue(1000), 50u);
  EXPECT_FALSE(timer.Poll(1049));
  EXPECT_EQ(timer.MsUntilDue(1049), 1u);
  EXPECT_TRUE(timer.Poll(1050));
  EXPECT_FALSE(timer.Poll(1050)) << "one tick per firing";
  // A late poll: the next tick counts from when this one fired, not from
  // when it was due.
  EXPECT_FALSE(timer.Poll(1099));
  EXPECT_TRUE(timer.Poll(1130));
  EXPECT_FALSE(timer.Poll(1150));
  EXPECT_EQ(timer.MsUntilDue(1150), 30u);
  EXPECT_TRUE(timer.Poll(1180));
}

TEST(FrameTimer, AStallGivesOneTickAndNoCatchUp) {
  FrameTimer timer(0);
  ASSERT_TRUE(timer.Poll(50));
  // Ten seconds without a poll: one tick, then the next a whole interval on.
  EXPECT_TRUE(timer.Poll(10050));
  EXPECT_FALSE(timer.Poll(10050));
  EXPECT_FALSE(timer.Poll(10099));
  EXPECT_EQ(timer.MsUntilDue(10099), 1u);
  EXPECT_TRUE(timer.Poll(10100));
}

TEST(FrameTimer, KeepsTimeWhenTheMillisecondClockWraps) {
  FrameTimer timer(0xFFFFFFF0u);  // 16 ms before the clock wraps to 0
  EXPECT_FALSE(timer.Poll(0x00000021u));
  EXPECT_EQ(timer.MsUntilDue(0x00000021u), 1u);
  EXPECT_TRUE(timer.Poll(0x00000022u));
  EXPECT_EQ(timer.MsUntilDue(0x00000022u), 50u);
}

// The rate is the firings since the last measurement per second, rounded to
// the nearest (a half up), measured at the first firing at least 1000 ms on.
struct RateCase {
  const char* name;
  std::uint32_t every;     // the loop polls every this many ms
  std::uint32_t first_at;  // the firing that measures first
  int rate;                // what it measures
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name << ": a poll every " << c.every << " ms";
}

class FrameRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRate, IsMeasuredAtTheFirstFiringASecondOnAndRounded) {
  const RateCase& c = GetParam();
  FrameTimer timer(0);
  std::uint32_t now = 0;
  for (now = c.every; now < c.first_at; now += c.every) {
    ASSERT_TRUE(timer.Poll(now));
    ASSERT_EQ(timer.FrameRate(), 0) << "nothing measured before a second has passed, at " << now;
  }
  ASSERT_EQ(now, c.first_at);
  ASSERT_TRUE(timer.Poll(now));
  EXPECT_EQ(timer.FrameRate(), c.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRate,
    ::testing::Values(RateCase{"on_time", 50, 1000, 20},          // 20 in 1000 ms
                      RateCase{"whole_rate", 100, 1000, 10},      // 10 in 1000 ms
                      RateCase{"rounded_down", 70, 1050, 14},     // 15 in 1050 ms: 14.29
                      RateCase{"rounded_up", 95, 1045, 11},       // 11 in 1045 ms: 10.53
                      RateCase{"half_rounds_up", 80, 1040, 13},   // 13 in 1040 ms: 12.5
                      RateCase{"under_one", 1500, 1500, 1},       // 1 in 1500 ms: 0.67
                      RateCase{"rounded_to_none", 2500, 2500, 0}  // 1 in 2500 ms: 0.4
                      ),
    [](const ::testing::TestParamInfo<RateCase>& p) { return std::string(p.param.name); });

TEST(FrameRate, EachMeasurementCountsOnlyItsOwnSpan) {
  FrameTimer timer(0);
  for (std::uint32_t now = 50; now <= 1000; now += 50) ASSERT_TRUE(timer.Poll(now));
  ASSERT_EQ(timer.FrameRate(), 20);
  // Slower for the next second: the rate holds until that second is over.
  for (std::uint32_t now = 1100; now < 2000; now += 100) {
    ASSERT_TRUE(timer.Poll(now));
    ASSERT_EQ(timer.FrameRate(), 20) << now;
  }
  ASSERT_TRUE(timer.Poll(2000));
  EXPECT_EQ(timer.FrameRate(), 10);
  // A stall spans one long measurement of its one firing.
  ASSERT_TRUE(timer.Poll(5000));
  EXPECT_EQ(timer.FrameRate(), 0) << "1 in 3000 ms";
}

}  // namespace
}  // namespace pakumo

namespace pakumo {
namespace {

// A timer read back from a saved moment fires and measures as the one it
// was saved from.
TEST(FrameTimer, ReadBackFromASavedMomentItGoesOnAsTheOriginal) {
  FrameTimer original(0);
  for (std::uint32_t ms = 50; ms <= 1200; ms += 50) original.Poll(ms);
  std::vector<std::uint8_t> bytes(64);
  StateWriter writer(bytes);
  original.VisitState(writer);
  FrameTimer copy(777);
  StateReader reader(std::span<const std::uint8_t>(bytes).first(writer.size()));
  copy.VisitState(reader);
  ASSERT_TRUE(reader.done());
  for (std::uint32_t ms = 1210; ms <= 2500; ms += 10) {
    EXPECT_EQ(copy.Poll(ms), original.Poll(ms)) << ms;
    EXPECT_EQ(copy.FrameRate(), original.FrameRate()) << ms;
  }
}

}  // namespace
}  // namespace pakumo
