// Replay files the fuzz target turned up, kept as cases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/replay_file.h"

namespace pakumo {
namespace {

struct Finding {
  const char* name;
  std::string text;
  std::string error;
};

void PrintTo(const Finding& f, std::ostream* os) { *os << f.name; }

class ReplayFinding : public testing::TestWithParam<Finding> {};

// A damaged line is quoted in the message as printable ASCII and cut short,
// so that the message stays one readable line.
TEST_P(ReplayFinding, ErrorIsOneReadableLine) {
  const auto result = ParseReplayText(GetParam().text, "r.txt");
  EXPECT_TRUE(result.runs.empty());
  EXPECT_EQ(result.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFinding,
    testing::Values(Finding{"high_bytes_in_count",
                            "pakumo-replay 1\n1 10\n3\xff\xff"
                            "5 00\n",
                            "r.txt:3: bad tick count \"3\\xff\\xff5\" (1 to 1000000)"},
                    Finding{"carriage_return_inside_a_word", "pakumo-replay 1\n12\r34 00\n",
                            "r.txt:2: bad tick count \"12\\x0d34\" (1 to 1000000)"},
                    Finding{"escape_sequence_in_hex", "pakumo-replay 1\n1 \x1b[2J\n",
                            "r.txt:2: bad input byte \"\\x1b[2J\" (two hex digits)"},
                    Finding{"quote_and_backslash", "pakumo-replay 1\n1 \"\\\n",
                            "r.txt:2: bad input byte \"\\x22\\x5c\" (two hex digits)"},
                    Finding{
                        "very_long_word", "pakumo-replay 1\n" + std::string(100000, '9') + " 00\n",
                        "r.txt:2: bad tick count \"999999999999999999999999...\" (1 to 1000000)"}),
    [](const testing::TestParamInfo<Finding>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pakumo
