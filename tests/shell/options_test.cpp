/*
 * Tests ParseOptions on lists of arguments. A table pairs each list with whether it should be
 * accepted, and a separate test reads the parsed values for the default and windowed modes. The
 * table looks only at acceptance and the form of the error, so the value an option sets needs a
 * check of its own.
 */
#include <gtest/gtest.h>

#include "shell/options.h"

namespace pakumo {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  bool ok;
};

class OptionsTest : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, AcceptsOrRefuses) {
  const auto result = ParseOptions(GetParam().args);
  EXPECT_EQ(result.ok(), GetParam().ok) << result.error;
  // A refusal's message has to stay on a single line.
  if (!result.ok()) {
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
  }
}

// Some cases differ in one point to pin a rule: --scale takes 2 but neither 0 nor 9, and
// --frame-ticks without --frames is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    testing::Values(OptionCase{{}, true}, OptionCase{{"--help"}, true}, OptionCase{{"--version"}, true},
                    OptionCase{{"--window", "--scale", "2"}, true},
                    OptionCase{{"--fullscreen"}, true},
                    OptionCase{{"--record", "r.txt"}, true},
                    OptionCase{{"--replay", "r.txt"}, true},
                    OptionCase{{"--headless", "--replay", "r.txt", "--trace", "t.jsonl", "--frames",
                                "f", "--frame-ticks", "1,70,100-120"},
                               true},
                    OptionCase{{"--bogus"}, false}, OptionCase{{"-x"}, false},
                    OptionCase{{"--scale"}, false}, OptionCase{{"--scale", "0"}, false},
                    OptionCase{{"--scale", "9"}, false}, OptionCase{{"--scale", "two"}, false},
                    OptionCase{{"--headless"}, false}, OptionCase{{"--trace", "t"}, false},
                    OptionCase{{"--headless", "--replay", "r", "--frame-ticks", "1"}, false},
                    OptionCase{{"--headless", "--replay", "r", "--record", "x"}, false},
                    OptionCase{{"--replay"}, false}));

TEST(Options, DefaultIsFullScreenWindowedWithWindow) {
  EXPECT_TRUE(ParseOptions({}).options.fullscreen);
  const auto windowed = ParseOptions({"--window", "--scale", "3"}).options;
  EXPECT_FALSE(windowed.fullscreen);
  EXPECT_EQ(windowed.scale, 3);
}

}  // namespace
}  // namespace pakumo
