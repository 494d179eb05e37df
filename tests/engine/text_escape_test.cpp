// How text from files, paths and names is shown on one line of a message.
#include "engine/text_escape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pakumo {
namespace {

// Checks how bytes that could break up a one-line message become visible escapes. EscapedByte is
// called directly, while two tables give Quoted and PrintablePath one test a row. The two differ
// in what they keep: Quoted escapes UTF-8 bytes and writes a backslash as \x5c, while
// PrintablePath keeps readable UTF-8 and doubles a backslash.
TEST(EscapedByte, IsTwoLowercaseHexDigitsAfterBackslashX) {
  EXPECT_EQ(EscapedByte('\0'), R"(\x00)");
  EXPECT_EQ(EscapedByte('\t'), R"(\x09)");
  EXPECT_EQ(EscapedByte('"'), R"(\x22)");
  EXPECT_EQ(EscapedByte('\x7f'), R"(\x7f)");
  // Where char is signed this is -85, so the digits must come from the unsigned value; sign
  // extension would give ffffffab.
  EXPECT_EQ(EscapedByte('\xab'), R"(\xab)");
  EXPECT_EQ(EscapedByte('\xff'), R"(\xff)");
}

struct QuoteCase {
  const char* name;
  // A std::string with an explicit length can hold a NUL, which a plain literal would end at.
  std::string text;
  // Counts characters as shown, without the quotes or the "...": ten \xa9 bytes with a limit of 8
  // give two escapes of four, then the dots.
  std::size_t max_shown;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuoteCase.
void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.text);
}

class QuotedTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTest, ShowsTheTextQuotedOnOneShortLine) {
  EXPECT_EQ(Quoted(GetParam().text, GetParam().max_shown), GetParam().shown);
}

const QuoteCase QuoteCases[] = {
    {"empty", "", 8, R"("")"},
    {"plain", "scale = 2", 40, R"("scale = 2")"},
    {"quote_and_backslash", "say \"hi\" \\o/", 40, R"("say \x22hi\x22 \x5co/")"},
    {"controls", std::string("a\0\t\r\n\x1b[2J\x7f", 10), 40, R"("a\x00\x09\x0d\x0a\x1b[2J\x7f")"},
    {"utf8_is_not_ascii", "\xc3\xa9t\xc3\xa9", 40, R"("\xc3\xa9t\xc3\xa9")"},
    {"exactly_at_the_limit", "12345678", 8, R"("12345678")"},
    {"one_past_the_limit", "123456789", 8, R"("12345678...")"},
    // Escapes count as they are shown and are never split: after "1234567"
    // an escape of four would pass 8.
    {"escape_that_would_pass_the_limit", "1234567\x01", 8, R"("1234567...")"},
    {"escape_that_ends_at_the_limit", "1234\x01", 8, R"("1234\x01")"},
    {"only_escapes", std::string(10, '\xa9'), 8, R"("\xa9\xa9...")"},
    {"nothing_fits", "\x01", 3, R"("...")"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuotedTest, ::testing::ValuesIn(QuoteCases),
                         [](const ::testing::TestParamInfo<QuoteCase>& p) {
                           return std::string(p.param.name);
                         });

struct PathCase {
  const char* name;
  std::string path;
  const char* shown;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.path);
}

class PrintablePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PrintablePathTest, ShowsThePathOnOneLine) {
  EXPECT_EQ(PrintablePath(GetParam().path), GetParam().shown);
}

// Malformed UTF-8 is escaped byte by byte, and so are well-formed characters that would disturb
// the line, such as U+2028. The doubled backslash keeps a name that really contains \x0a apart
// from one with a newline. Some literals are split before "b" because a hex escape would take that
// letter as another digit.
const PathCase PathCases[] = {
    {"plain", "/home/player/games/data/ranking.pkm", "/home/player/games/data/ranking.pkm"},
    {"spaces_and_quotes", "/home/my games/\"x\"'y'", "/home/my games/\"x\"'y'"},
    {"newline", "/a\nb", R"(/a\x0ab)"},
    {"carriage_return_and_tab", "/a\r\tb", R"(/a\x0d\x09b)"},
    {"escape_sequence", "/\x1b[31mred", R"(/\x1b[31mred)"},
    {"delete", "/a\x7f", R"(/a\x7f)"},
    {"nul", std::string("/a\0b", 4), R"(/a\x00b)"},
    {"backslash", "/a\\x0ab", R"(/a\\x0ab)"},
    {"utf8_kept", "/home/j\xc3\xbcrgen/\xe3\x81\x82/\xf0\x9f\x8d\x8e",
     "/home/j\xc3\xbcrgen/\xe3\x81\x82/\xf0\x9f\x8d\x8e"},
    {"no_break_space_kept",
     "/a\xc2\xa0"
     "b",
     "/a\xc2\xa0"
     "b"},
    {"c1_control",
     "/a\xc2\x85"
     "b",
     R"(/a\xc2\x85b)"},
    {"line_separator",
     "/a\xe2\x80\xa8"
     "b",
     R"(/a\xe2\x80\xa8b)"},
    {"direction_override",
     "/a\xe2\x80\xae"
     "b",
     R"(/a\xe2\x80\xaeb)"},
    {"latin1_byte", "/j\xfcrgen", R"(/j\xfcrgen)"},
    {"cut_sequence", "/a\xe3\x81", R"(/a\xe3\x81)"},
    {"overlong_slash", "/a\xc0\xaf", R"(/a\xc0\xaf)"},
    {"surrogate", "/a\xed\xa0\x80", R"(/a\xed\xa0\x80)"},
    {"beyond_unicode", "/a\xf4\x90\x80\x80", R"(/a\xf4\x90\x80\x80)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintablePathTest, ::testing::ValuesIn(PathCases),
                         [](const ::testing::TestParamInfo<PathCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pakumo
