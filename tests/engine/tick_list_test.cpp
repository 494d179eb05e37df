// The ticks a run is asked to show: "1,70,100-120".
#include "engine/tick_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pakumo {
namespace {

// Parses a text of comma-separated ticks and ranges into a TickList, then compares the stored
// pairs or asks which ticks it contains. The table covers the accepted and refused spellings, and
// the last test covers lookup.
struct TickListCase {
  const char* name;
  const char* text;
  bool ok;
  // First and last tick, both included; a single tick such as 7 is stored as {7, 7}.
  std::vector<std::pair<long, long>> ranges;  // when ok
};

void PrintTo(const TickListCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TickListText : public ::testing::TestWithParam<TickListCase> {};

TEST_P(TickListText, ReadsAsTheseRanges) {
  const TickListCase& c = GetParam();
  TickList list;
  // Fills the list first, so a refused text must also clear it: after "1," neither the old 99 nor
  // the well-formed 1 may remain.
  ASSERT_TRUE(list.Parse("99"));  // left over from before
  ASSERT_EQ(list.Parse(c.text), c.ok);
  EXPECT_EQ(list.ranges(), c.ranges) << "a malformed list names no tick";
}

const TickListCase TickListCases[] = {
    {"OneTick", "7", true, {{7, 7}}},
    {"TicksAndRanges", "1,70,100-120", true, {{1, 1}, {70, 70}, {100, 120}}},
    {"RangeOfOne", "5-5", true, {{5, 5}}},
    {"TickZero", "0", true, {{0, 0}}},
    {"OutOfOrderIsKept", "9,2", true, {{9, 9}, {2, 2}}},
    {"NineDigits", "999999999", true, {{999999999, 999999999}}},
    {"Empty", "", false, {}},
    {"Backward", "5-2", false, {}},
    {"TrailingComma", "1,", false, {}},
    {"LeadingComma", ",1", false, {}},
    {"OpenRange", "3-", false, {}},
    {"Negative", "-3", false, {}},
    {"Blank", "1, 2", false, {}},
    {"Letters", "1,two", false, {}},
    {"TooLong", "10000000000", false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TickListText, ::testing::ValuesIn(TickListCases),
                         [](const ::testing::TestParamInfo<TickListCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(TickList, ContainsTheTicksOfEveryItem) {
  TickList list;
  // The items are out of order, so a lookup can't stop at 9 when it seeks 2.
  ASSERT_TRUE(list.Parse("9,2,100-120"));
  for (const long tick : {2L, 9L, 100L, 110L, 120L}) EXPECT_TRUE(list.Contains(tick)) << tick;
  // Includes the neighbours of both range ends, 99 and 121, to catch a bound that is off by one.
  for (const long tick : {0L, 1L, 3L, 8L, 10L, 99L, 121L})
    EXPECT_FALSE(list.Contains(tick)) << tick;
}

}  // namespace
}  // namespace pakumo
