// The player's settings file: what each line of a file comes to (good lines,
// bad ones, hostile bytes), what the game writes and that it reads back the
// same, reading a missing, unreadable or oversized file, saving as a whole or
// not at all, and where the file lives.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/input_bindings.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {

// Settings as a failing check shows them: the five values, then the keys of
// every input that has any, with the line that bound each.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "{fullscreen " << s.fullscreen << ", scale " << s.scale << ", scaling "
      << (s.scaling == Scaling::Whole ? "whole" : "fill") << ", volume " << s.volume << ", muted "
      << s.muted << ", keys";
  // The index is the input's place in the state bits, so a failure showing 4: means Eat. Inputs
  // without keys are skipped to keep the output short, so an input that lost its keys shows up as
  // a missing number.
  for (std::size_t bit = 0; bit < s.keys.size(); ++bit) {
    if (s.keys[bit].empty()) continue;
    *os << " " << bit << ":";
    // The line is printed too because == on Settings compares it. Two settings with equal key
    // names can still differ, and without the line a failure would show two identical texts. A key
    // that came from no file shows as @0.
    for (const KeyName& key : s.keys[bit]) *os << " \"" << key.name << "\"@" << key.line;
  }
  *os << "}";
}

namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchFolder;
using Lines = std::vector<std::string>;

// The inputs by their place in the state bits, as the file names them.
constexpr std::size_t Up = 0, Down = 1, Left = 2, Right = 3, Eat = 4, Dash = 5;
// Buttons follow the six named inputs in the state bits. The first one the file can name, button3,
// gives 3 + 3 = 6, right after Dash at 5, and button32 gives 35. A number under 3 lands on a named
// input: Button(2) is 5, the place of Dash.
constexpr std::size_t Button(int n) { return static_cast<std::size_t>(n) + 3; }

// Pins the built-in bindings. Players without key lines in their file depend on these, so a change
// here changes their controls.
TEST(DefaultKeyNames, AreTheKeysTheGameAlwaysHad) {
  // Inputs not assigned below stay without keys, so the comparison also fails when some other
  // input gains a default key. The 0 in each entry is the line number of a key that no file bound.
  KeyNames expected;
  expected[Up] = {{"Up", 0}, {"Keypad 8", 0}};
  expected[Down] = {{"Down", 0}, {"Keypad 2", 0}};
  expected[Left] = {{"Left", 0}, {"Keypad 4", 0}};
  expected[Right] = {{"Right", 0}, {"Keypad 6", 0}};
  expected[Eat] = {{"Z", 0}, {"Keypad 1", 0}};
  expected[Dash] = {{"X", 0}};
  expected[Button(3)] = {{"Return", 0}};
  expected[Button(4)] = {{"Space", 0}};
  expected[Button(9)] = {{"F2", 0}};
  EXPECT_EQ(DefaultKeyNames(), expected);

  // The same values are what a missing, unreadable or oversized file falls back to, and what Want
  // starts from in the cases below.
  const Settings defaults;
  EXPECT_TRUE(defaults.fullscreen);
  EXPECT_EQ(defaults.scale, 0);
  EXPECT_EQ(defaults.scaling, Scaling::Fill);
  EXPECT_EQ(defaults.volume, 100);
  EXPECT_FALSE(defaults.muted);
  EXPECT_EQ(defaults.keys, expected);
}

// The settings a case must come out as: the defaults, then what differs,
// Want().Window().Keys(Eat, {{"A", 1}}).
struct Want {
  // Starts at the defaults, so a case names only what its text changes, and a setting changed by
  // accident makes the comparison fail.
  Settings s;
  // The comma assigns first and then yields *this, which lets the calls chain. The reference
  // points at the temporary made by Want(), so the outcome has to be copied or used within the
  // same expression, as the tables and the uses of .s do.
  Want& Window() { return s.fullscreen = false, *this; }
  Want& Scale(int n) { return s.scale = n, *this; }
  Want& Whole() { return s.scaling = Scaling::Whole, *this; }
  Want& Volume(int v) { return s.volume = v, *this; }
  Want& Muted() { return s.muted = true, *this; }
  // Replaces the input's whole list, defaults included, just as key lines in a file do. To expect
  // a default key beside a new one, a case must list both, and each key needs the line that bound
  // it.
  Want& Keys(std::size_t input, std::vector<KeyName> keys) {
    s.keys[input] = std::move(keys);
    return *this;
  }
};

// One text and the exact outcome of parsing it. The text is a std::string because some cases hold
// NUL bytes, at which a plain C string would end. The warnings are compared as a whole list, so
// their order and wording count.
struct TextCase {
  const char* name;
  std::string text;
  Want want;
  Lines warnings;
};

// GoogleTest finds this overload by argument lookup and uses it to describe a failing case.
// PrintToString escapes control bytes, so hostile texts can't disturb the terminal.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.text);
}

// Holds no state: parsing works on text in memory, so these cases need no folder or file.
class SettingsFileText : public ::testing::TestWithParam<TextCase> {};

// Settings are compared with ==, not SameSettings, so each key must also carry the number of the
// line that bound it. The file name passed in is just a label for the warnings; nothing is opened.
TEST_P(SettingsFileText, GivesTheseSettingsAndWarnings) {
  const TextCase& c = GetParam();
  const SettingsRead read = ParseSettingsText(c.text, "pakumo.conf");
  EXPECT_EQ(read.settings, c.want.s);
  EXPECT_EQ(read.warnings, c.warnings);
}

const std::string Line1000 = "volume = " + std::string(989, ' ') + "50";

// Keys "K1" .. "Kn" for eat, one a line.
std::string EatKeys(int n) {
  // Key number i sits on line i, which is what lets EatKeyNames give the number as the line.
  // Putting another line in front of these would break that match.
  std::string text;
  for (int i = 1; i <= n; ++i) text += "key.eat = K" + std::to_string(i) + "\n";
  return text;
}
std::vector<KeyName> EatKeyNames(int n) {
  std::vector<KeyName> keys;
  for (int i = 1; i <= n; ++i) keys.push_back({"K" + std::to_string(i), i});
  return keys;
}

// Texts with a NUL pass their length by hand: "scale = 2", the NUL and a newline are 11 bytes,
// "volume = 50\n" is 12, together 23. Quoted text in a warning is cut at 40 characters, counted
// after escaping: "volume = " takes 9 and seven escapes of 4 take 28, making 37, and an eighth
// would reach 41. When editing a text, recount both its length and the line numbers its warnings
// name.
const TextCase TextCases[] = {
    // Good files.
    {"Empty", "", Want(), {}},
    {"CommentsAndBlankLines", "# pakumo\n\n   \n\t# keys\n  # indented\n", Want(), {}},
    {"EverySetting",
     "fullscreen = no\nscale = 3\nscaling = whole\nvolume = 40\nmute = yes\n",
     Want().Window().Scale(3).Whole().Volume(40).Muted(),
     {}},
    {"TheDefaultsSpelledOut",
     "fullscreen = yes\nscale = 0\nscaling = fill\nvolume = 100\nmute = no\n",
     Want(),
     {}},
    {"NoSpacesAroundEqualsNoLastNewline", "scale=2\nvolume=70", Want().Scale(2).Volume(70), {}},
    {"BlanksAndTabsAround", "  scale\t=  5  \n\tmute =yes\t\n", Want().Scale(5).Muted(), {}},
    {"CrLf", "fullscreen = no\r\nscale = 8\r\n\r\n", Want().Window().Scale(8), {}},
    // A setting given twice: the later line wins, and one warning names both.
    {"LaterLineWins",
     "volume = 30\nscale = 4\nvolume = 60\nscale = 0\n",
     Want().Volume(60),
     {"pakumo: pakumo.conf:3: volume is set again; line 1 set it too, and this line wins",
      "pakumo: pakumo.conf:4: scale is set again; line 2 set it too, and this line wins"}},
    {"ScalingSetAgain",
     "scaling = whole\nscale = 2\nscaling = fill\n",
     Want().Scale(2),
     {"pakumo: pakumo.conf:3: scaling is set again; line 1 set it too, and this line wins"}},
    {"SetThreeTimesNamesTheLineBefore",
     "mute = yes\n# mine\nmute = no\nmute = yes\nfullscreen = no\n",
     Want().Muted().Window(),
     {"pakumo: pakumo.conf:3: mute is set again; line 1 set it too, and this line wins",
      "pakumo: pakumo.conf:4: mute is set again; line 3 set it too, and this line wins"}},
    {"ABadValueIsNoSecondSetting",
     "volume = 30\nvolume = loud\n",
     Want().Volume(30),
     {"pakumo: pakumo.conf:2: bad volume \"loud\" (0 to 100)"}},
    {"KeyLineReplacesTheDefaults",
     "key.eat = A\nkey.eat = Keypad 1\n",
     Want().Keys(Eat, {{"A", 1}, {"Keypad 1", 2}}),
     {}},
    {"KeyNamesTakenAsWritten",
     "key.up = Keypad 8\nkey.left = ,\nkey.right = =\nkey.dash = left shift\nkey.button32 = #\n"
     "key.down = Keypad =\n",
     Want()
         .Keys(Up, {{"Keypad 8", 1}})
         .Keys(Left, {{",", 2}})
         .Keys(Right, {{"=", 3}})
         .Keys(Dash, {{"left shift", 4}})
         .Keys(Button(32), {{"#", 5}})
         .Keys(Down, {{"Keypad =", 6}}),
     {}},
    {"KeyLinesApartAndTwice",
     "key.eat = A\nscale = 2\nkey.eat = B\nkey.eat = A\n",
     Want().Scale(2).Keys(Eat, {{"A", 1}, {"B", 3}}),
     {}},
    {"ButtonWithoutDefaultKeys", "key.button5 = F5\n", Want().Keys(Button(5), {{"F5", 1}}), {}},
    // One key for two inputs does both: one warning, on the later line.
    {"OneKeyForTwoInputs",
     "key.up = W\nkey.eat = W\n",
     Want().Keys(Up, {{"W", 1}}).Keys(Eat, {{"W", 2}}),
     {"pakumo: pakumo.conf:2: key \"W\" is bound to up and eat; it does both"}},
    {"OneKeyForThreeInputsInAnyCase",
     "key.dash = c\nkey.up = C\nkey.dash = c\nkey.left = C\n",
     Want().Keys(Up, {{"C", 2}}).Keys(Dash, {{"c", 1}}).Keys(Left, {{"C", 4}}),
     {"pakumo: pakumo.conf:4: key \"C\" is bound to up, left and dash; it does all of them"}},
    {"AKeyThatAnotherInputHasByDefault",
     "key.eat = X\n",
     Want().Keys(Eat, {{"X", 1}}),
     {"pakumo: pakumo.conf:1: key \"X\" is bound to eat and dash; it does both"}},
    {"LineOf1000BytesIsRead", Line1000 + "\r\n", Want().Volume(50), {}},
    {"SixteenKeysForAnInput", EatKeys(16), Want().Keys(Eat, EatKeyNames(16)), {}},
    {"KeyNameOf40Characters",
     "key.eat = " + std::string(40, 'K') + "\n",
     Want().Keys(Eat, {{std::string(40, 'K'), 1}}),
     {}},
    {"CommentInAnotherLanguage",
     "# Touches pr\xc3\xa9"
     "f\xc3\xa9r\xc3\xa9"
     "es\nscale = 2\n",
     Want().Scale(2),
     {}},

    // Bad lines: one warning each, the line does nothing, the rest counts.
    {"UnknownSetting",
     "fulscreen = no\nscale = 2\n",
     Want().Scale(2),
     {R"(pakumo: pakumo.conf:1: unknown setting "fulscreen")"}},
    {"NamesAreLowerCase",
     "Fullscreen = no\nVOLUME = 10\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: unknown setting "Fullscreen")",
      R"(pakumo: pakumo.conf:2: unknown setting "VOLUME")"}},
    {"NoName", "= 5\n", Want(), {R"(pakumo: pakumo.conf:1: unknown setting "")"}},
    {"NoEquals",
     "scale = 2\nfullscreen no\nvolume = 50\n",
     Want().Scale(2).Volume(50),
     {R"(pakumo: pakumo.conf:2: expected NAME = VALUE, not "fullscreen no")"}},
    {"BadYesOrNo",
     "fullscreen = maybe\nmute = 1\nfullscreen = Yes\nmute = true\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: bad fullscreen "maybe" (yes or no))",
      R"(pakumo: pakumo.conf:2: bad mute "1" (yes or no))",
      R"(pakumo: pakumo.conf:3: bad fullscreen "Yes" (yes or no))",
      R"(pakumo: pakumo.conf:4: bad mute "true" (yes or no))"}},
    {"BadScale",
     "scale = 9\nscale = -1\nscale = 02\nscale = two\nscale =\nscale = 2.5\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: bad scale "9" (1 to 8, or 0 for the largest that fits))",
      R"(pakumo: pakumo.conf:2: bad scale "-1" (1 to 8, or 0 for the largest that fits))",
      R"(pakumo: pakumo.conf:3: bad scale "02" (1 to 8, or 0 for the largest that fits))",
      R"(pakumo: pakumo.conf:4: bad scale "two" (1 to 8, or 0 for the largest that fits))",
      R"(pakumo: pakumo.conf:5: bad scale "" (1 to 8, or 0 for the largest that fits))",
      R"(pakumo: pakumo.conf:6: bad scale "2.5" (1 to 8, or 0 for the largest that fits))"}},
    {"BadScaling",
     "scaling = whole\nscaling = Fill\nscaling = 2\nscaling =\nscaling = stretch\n"
     "scaling = fill whole\n",
     Want().Whole(),
     {R"(pakumo: pakumo.conf:2: bad scaling "Fill" (fill or whole))",
      R"(pakumo: pakumo.conf:3: bad scaling "2" (fill or whole))",
      R"(pakumo: pakumo.conf:4: bad scaling "" (fill or whole))",
      R"(pakumo: pakumo.conf:5: bad scaling "stretch" (fill or whole))",
      R"(pakumo: pakumo.conf:6: bad scaling "fill whole" (fill or whole))"}},
    {"BadValueKeepsTheEarlierGoodOne",
     "scale = 3\nscale = 9\n",
     Want().Scale(3),
     {R"(pakumo: pakumo.conf:2: bad scale "9" (1 to 8, or 0 for the largest that fits))"}},
    {"CommentAfterAValue",
     "scale = 2 # big\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: bad scale "2 # big" (1 to 8, or 0 for the largest that fits))"}},
    {"UnknownInputs",
     "key.jump = Up\nkey.Eat = Z\nkey. = Z\nkey.button2 = B\nkey.button33 = C\nkey.button1 = D\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: unknown input "jump" (up, down, left, right, eat, dash or button3 to button32))",
      R"(pakumo: pakumo.conf:2: unknown input "Eat" (up, down, left, right, eat, dash or button3 to button32))",
      R"(pakumo: pakumo.conf:3: unknown input "" (up, down, left, right, eat, dash or button3 to button32))",
      R"(pakumo: pakumo.conf:4: unknown input "button2" (up, down, left, right, eat, dash or button3 to button32))",
      R"(pakumo: pakumo.conf:5: unknown input "button33" (up, down, left, right, eat, dash or button3 to button32))",
      R"(pakumo: pakumo.conf:6: unknown input "button1" (up, down, left, right, eat, dash or button3 to button32))"}},
    // A key line without a key does not take the input's default keys away.
    {"KeyLineWithoutAKey",
     "key.eat =\nkey.eat = \t \nkey.dash = C\n",
     Want().Keys(Dash, {{"C", 3}}),
     {R"(pakumo: pakumo.conf:1: no key name after "key.eat =")",
      R"(pakumo: pakumo.conf:2: no key name after "key.eat =")"}},
    {"LongTextCutShort",
     "a_setting_with_a_very_long_name_that_goes_on = 1\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: unknown setting "a_setting_with_a_very_long_name_that_goe...")"}},
    {"QuotesAndBackslashesEscaped",
     "say \"hi\" \\o/\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: expected NAME = VALUE, not "say \x22hi\x22 \x5co/")"}},

    // Hostile bytes.
    {"NulByte",
     std::string("scale = 2\0\nvolume = 50\n", 23),
     Want().Volume(50),
     {"pakumo: pakumo.conf:1: NUL byte in the line"}},
    {"BinaryGarbage",
     std::string("\xff\xfe\0\x01\nscale = 1\n", 15),
     Want().Scale(1),
     {"pakumo: pakumo.conf:1: NUL byte in the line"}},
    {"CarriageReturnAlone",
     "scale = 2\rvolume = 50\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \x0d is not printable ASCII: "scale = 2\x0dvolume = 50")"}},
    {"TwoCarriageReturns",
     "scale = 2\r\r\nvolume = 50\r\n",
     Want().Volume(50),
     {R"(pakumo: pakumo.conf:1: byte \x0d is not printable ASCII: "scale = 2\x0d")"}},
    {"LineOf1001Bytes",
     "scale = 2\n" + Line1000 + "A\nvolume = 50\n",
     Want().Scale(2).Volume(50),
     {"pakumo: pakumo.conf:2: line of 1001 bytes, longer than 1000"}},
    // Bounds that keep the file the game writes under the size limit.
    {"SeventeenKeysForAnInput",
     EatKeys(17),
     Want().Keys(Eat, EatKeyNames(16)),
     {"pakumo: pakumo.conf:17: more than 16 keys for eat; this one is left out"}},
    {"KeyNameOf41Characters",
     "key.eat = " + std::string(41, 'K') + "\nscale = 3\n",
     Want().Scale(3),
     {"pakumo: pakumo.conf:1: key name \"" + std::string(40, 'K') +
      "...\" is longer than 40 characters"}},
    {"LongCommentToo",
     "#" + std::string(5000, '#') + "\n",
     Want(),
     {"pakumo: pakumo.conf:1: line of 5001 bytes, longer than 1000"}},
    // Found by fuzzing: escapes count towards the cut, so the line stays short.
    {"ManyBytesNotAscii",
     "volume = " + std::string(60, '\xa9') + "\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \xa9 is not printable ASCII: "volume = \xa9\xa9\xa9\xa9\xa9\xa9\xa9...")"}},
    {"NotAscii",
     "key.eat = \xc3\xa9\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \xc3 is not printable ASCII: "key.eat = \xc3\xa9")"}},
    {"EscapeSequence",
     "scale = \x1b[31m2\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \x1b is not printable ASCII: "scale = \x1b[31m2")"}},
    {"TabInsideAKeyName",
     "key.eat = Keypad\t1\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \x09 is not printable ASCII: "key.eat = Keypad\x091")"}},
    {"TabInsideAName",
     "mute\tnow = yes\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \x09 is not printable ASCII: "mute\x09now = yes")"}},
    {"TabInsteadOfEquals",
     "fullscreen\tno\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: expected NAME = VALUE, not "fullscreen\x09no")"}},
    {"DeleteByte",
     "mute = no\x7f\n",
     Want(),
     {R"(pakumo: pakumo.conf:1: byte \x7f is not printable ASCII: "mute = no\x7f")"}},
};

// Works for any case type with a name member and serves both tables in these tests. GoogleTest
// wants such names unique within a suite and made of letters, digits and underscores, so case
// names can't hold blanks or dashes.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  return p.param.name;
}

// The case name becomes part of the test's name, so one row can be run by itself with a filter
// such as Table/SettingsFileText.GivesTheseSettingsAndWarnings/CrLf.
INSTANTIATE_TEST_SUITE_P(Table, SettingsFileText, ::testing::ValuesIn(TextCases),
                         CaseName<TextCase>);

// A volume between the steps of 10 goes to the nearest step, halves up;
// anything but 0 to 100 in digits is refused.
TEST(SettingsVolume, RoundsToTheNearestTenOrIsRefused) {
  // The value is just the part after "volume = ", and the loop builds the whole line from it.
  struct Case {
    const char* value;
    int volume;  // -1: refused, the default 100 stays
  };
  // The pairs sit on both sides of a rounding edge: 4 goes to 0 and 5 to 10, 74 to 70 and 75 to
  // 80. Leading zeros are accepted here, so 007 is 7 and rounds to 10, unlike scale, which refuses
  // 02. The twenty nines don't fit in 64 bits, so they check that a number too large is refused
  // and doesn't wrap round into the range.
  const Case cases[] = {{"0", 0},
                        {"4", 0},
                        {"5", 10},
                        {"10", 10},
                        {"74", 70},
                        {"75", 80},
                        {"95", 100},
                        {"100", 100},
                        {"007", 10},
                        {"101", -1},
                        {"1000", -1},
                        {"-10", -1},
                        {"+10", -1},
                        {"50%", -1},
                        {"ten", -1},
                        {"", -1},
                        {"5 0", -1},
                        {"0x10", -1},
                        {"99999999999999999999", -1}};
  // Each message ends with the value, since one test covers all the rows and the line number alone
  // wouldn't tell which row failed.
  for (const Case& c : cases) {
    const SettingsRead read = ParseSettingsText(std::string("volume = ") + c.value, "v.conf");
    // An accepted value must come without a warning, even when it was rounded. That also tells an
    // accepted 95, which becomes 100, from a refused value that leaves the default 100.
    if (c.volume >= 0) {
      EXPECT_EQ(read.settings.volume, c.volume) << c.value;
      EXPECT_EQ(read.warnings, Lines{}) << c.value;
    } else {
      EXPECT_EQ(read.settings.volume, 100) << c.value;
      // ASSERT, not EXPECT, because the next check reads warnings[0] and must not run on an empty
      // list.
      ASSERT_EQ(read.warnings.size(), 1u) << c.value;
      // rfind with position 0 looks for the prefix at the very start and nowhere else, so a result
      // of 0 means the warning begins with it. The rest of the wording is left to the table above.
      EXPECT_EQ(read.warnings[0].rfind("pakumo: v.conf:1: bad volume \"", 0), 0u)
          << read.warnings[0];
    }
  }
}

// A newline in a file name is legal on Linux and would split the warning in two, which could pass
// for a separate message. The name is escaped the same way as text quoted from the file.
TEST(SettingsWarnings, FileNameWithAControlByteStaysOneLine) {
  const SettingsRead read = ParseSettingsText("bogus\n", "my\nsettings.conf");
  EXPECT_EQ(read.warnings,
            Lines{R"(pakumo: my\x0asettings.conf:1: expected NAME = VALUE, not "bogus")"});
}

// A key bound twice is told at its later line, among the others in the
// order of the file, not after them all; and a frontend's own warnings
// about the same file (key names it doesn't know) fall in line too.
TEST(SettingsWarnings, ComeInTheOrderOfTheLines) {
  const SettingsRead read =
      ParseSettingsText("key.eat = C\nvolume = loud\nkey.dash = C\nmute = maybe\n", "s.conf");
  // Stops the test here if the count is off, because the checks below and the expected list index
  // up to warnings[2].
  ASSERT_EQ(read.warnings.size(), 3u);
  EXPECT_EQ(read.warnings[0].rfind("pakumo: s.conf:2: bad volume", 0), 0u) << read.warnings[0];
  EXPECT_EQ(read.warnings[1].rfind("pakumo: s.conf:3: key \"C\" is bound to", 0), 0u)
      << read.warnings[1];
  EXPECT_EQ(read.warnings[2].rfind("pakumo: s.conf:4: bad mute", 0), 0u) << read.warnings[2];

  Lines merged = read.warnings;
  merged.insert(merged.begin(), "pakumo: s.conf:3: unknown key name \"Foo\"");
  merged.push_back("pakumo: s.conf:1: unknown key name \"Bar\"");
  merged.push_back("pakumo: s.conf: can't read it all");  // no line: first
  // The file name is passed as well, since the line number stands right after it in each warning.
  // It has to be the name the warnings were made with.
  PutInLineOrder(merged, "s.conf");
  EXPECT_EQ(merged, (Lines{"pakumo: s.conf: can't read it all",
                           "pakumo: s.conf:1: unknown key name \"Bar\"", read.warnings[0],
                           "pakumo: s.conf:3: unknown key name \"Foo\"", read.warnings[1],
                           read.warnings[2]}));
}

const char* const DefaultText =
    "# pakumo settings: written when the game quits, read when it starts.\n"
    "# One NAME = VALUE a line; man pakumo tells what each means.\n"
    "fullscreen = yes\n"
    "scale = 0\n"
    "scaling = fill\n"
    "volume = 100\n"
    "mute = no\n"
    "key.up = Up\n"
    "key.up = Keypad 8\n"
    "key.left = Left\n"
    "key.left = Keypad 4\n"
    "key.right = Right\n"
    "key.right = Keypad 6\n"
    "key.eat = Z\n"
    "key.eat = Keypad 1\n"
    "key.dash = X\n";

// Every setting, and the keys of the inputs the game plays with: down and
// the buttons past dash do nothing, so they are not written (an older file
// naming them still reads without a warning).
TEST(SettingsText, OfTheDefaultsSpellsEverythingTheGameUsesOut) {
  // Checks the writer alone, before the text goes through the parser, so a mistake made alike in
  // both can't hide.
  EXPECT_EQ(SettingsText(Settings{}), DefaultText);
  const SettingsRead read = ParseSettingsText(DefaultText, "pakumo.conf");
  EXPECT_EQ(read.warnings, Lines{});
  // SameSettings, since == would fail here: the keys read back carry lines from 8 on, while those
  // of a fresh Settings carry 0.
  EXPECT_TRUE(SameSettings(read.settings, Settings{})) << ::testing::PrintToString(read.settings);
  // Read back, each key names the line that bound it.
  EXPECT_EQ(read.settings.keys[Up], (std::vector<KeyName>{{"Up", 8}, {"Keypad 8", 9}}));
  EXPECT_EQ(read.settings.keys[Button(9)], (std::vector<KeyName>{{"F2", 0}})) << "the default";
}

// The input is out of order and uses names that look like syntax (a comma, an equals sign, a hash,
// a quote, a backslash), which have to pass through the writer without quoting. Binding up to Left
// Shift drops its default Keypad 8, so button32 can take that key without a warning about sharing.
TEST(SettingsText, ReadsBackAsTheSameSettings) {
  const SettingsRead first = ParseSettingsText(
      "# mine\n"
      "key.button32 = Keypad 8\n"
      "fullscreen = no\n"
      "volume = 35\n"
      "key.eat = ,\n"
      "key.eat = =\n"
      "key.eat = #\n"
      "key.up = Left Shift\n"
      "mute = yes\n"
      "scale = 8\n"
      "scaling = whole\n"
      "key.dash = \"\n"
      "key.dash = \\\n",
      "mine.conf");
  // A warning here would mean that part of the text was ignored, and the comparisons below would
  // then check less than they seem to.
  ASSERT_EQ(first.warnings, Lines{});
  const std::string text = SettingsText(first.settings);
  // Skips the two comment lines at the top. The rest comes in the writer's own order, whatever the
  // order in the input: 35 is written as the rounded 40, left and right get their default keys,
  // and the button32 binding is left out.
  EXPECT_EQ(text.substr(text.find("fullscreen")),
            "fullscreen = no\n"
            "scale = 8\n"
            "scaling = whole\n"
            "volume = 40\n"
            "mute = yes\n"
            "key.up = Left Shift\n"
            "key.left = Left\n"
            "key.left = Keypad 4\n"
            "key.right = Right\n"
            "key.right = Keypad 6\n"
            "key.eat = ,\n"
            "key.eat = =\n"
            "key.eat = #\n"
            "key.dash = \"\n"
            "key.dash = \\\n");
  const SettingsRead again = ParseSettingsText(text, "mine.conf");
  EXPECT_EQ(again.warnings, Lines{});
  EXPECT_TRUE(SameSettings(again.settings, first.settings))
      << ::testing::PrintToString(again.settings);
  // Writing what was read back gives the same bytes, so the file doesn't drift through repeated
  // saves.
  EXPECT_EQ(SettingsText(again.settings), text);
}

// This comparison decides whether settings count as changed, so it has to notice whatever the
// writer writes and pass over what it doesn't.
TEST(SameSettings, IgnoresOnlyTheLinesKeysCameFrom) {
  Settings a;
  Settings b;
  // Changes where a default key of eat came from but not the key itself. The two checks that
  // follow show the split: same for SameSettings, different for ==.
  b.keys[Eat][0].line = 12;
  EXPECT_TRUE(SameSettings(a, b));
  EXPECT_NE(a, b);

  // Applies one change to fresh defaults and compares in both directions. It returns true only if
  // both orders report a difference, so a comparison that looks at just one side's keys would be
  // caught.
  const auto differs = [&](auto change) {
    Settings c;
    change(c);
    return !SameSettings(a, c) && !SameSettings(c, a);
  };
  EXPECT_TRUE(differs([](Settings& c) { c.fullscreen = false; }));
  EXPECT_TRUE(differs([](Settings& c) { c.scale = 1; }));
  EXPECT_TRUE(differs([](Settings& c) { c.scaling = Scaling::Whole; }));
  EXPECT_TRUE(differs([](Settings& c) { c.volume = 90; }));
  EXPECT_TRUE(differs([](Settings& c) { c.muted = true; }));
  // The second default key of eat is Keypad 1, so this changes a name while the number of keys
  // stays the same. The next line does the opposite and drops a key.
  EXPECT_TRUE(differs([](Settings& c) { c.keys[Eat][1].name = "Keypad 2"; }));
  EXPECT_TRUE(differs([](Settings& c) { c.keys[Eat].pop_back(); }));
  // Button(2) works out to 2 + 3 = 5, which is Dash, one of the inputs that are written, so an
  // extra key there counts.
  EXPECT_TRUE(differs([](Settings& c) { c.keys[Button(2)].push_back({"A", 0}); }));
  // Keys of inputs the game doesn't play with are not written, so they
  // make no difference.
  EXPECT_FALSE(differs([](Settings& c) { c.keys[Button(20)].push_back({"A", 0}); }));
  // Removes both default keys of down. As the writer has no line for down, the file would come out
  // the same.
  EXPECT_FALSE(differs([](Settings& c) { c.keys[Down].clear(); }));
  // The same keys in another order are another binding written out.
  EXPECT_TRUE(differs([](Settings& c) { std::swap(c.keys[Eat][0], c.keys[Eat][1]); }));
}

// Files on disk, in a scratch folder of their own.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Binary mode keeps "\r\n" and other bytes exactly as given. The stream is a temporary, so it is
  // flushed and closed at the end of the statement, before the test reads the file. An existing
  // file is replaced.
  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  // The one warning for a file that couldn't be used at all. It names no line, and its ending
  // tells the player the consequence, so the tests pass in just the reason.
  static Lines Warning(const std::string& path, const std::string& what) {
    return {"pakumo: " + path + ": " + what + "; every setting is at its default"};
  }
  // What WriteSettingsFile printed while `write` ran.
  template <typename Write>
  static std::string Printed(Write&& write) {
    ::testing::internal::CaptureStderr();
    // The capture must start before this call and be fetched after it, since fetching also ends
    // it. Expectations inside the callback still count towards the running test.
    write();
    return ::testing::internal::GetCapturedStderr();
  }
  // Lists the direct entries of a folder, hidden ones included, so comparing with an exact list
  // also reveals a temporary file left by a save.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so the names are sorted to compare reliably.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these three members matters: they are initialized as declared, and dir_ is taken
  // from scratch_ and path_ from dir_. GoogleTest makes a new fixture for each test, so no files
  // carry over.
  ScratchFolder scratch_{"pakumo-settings"};
  const fs::path dir_ = scratch_.path();
  const std::string path_ = (dir_ / "pakumo.conf").string();
};

// A first run has no file yet, and perhaps no folder, so neither counts as an error. Both are
// tried because the second path fails at a parent folder, not at the file.
TEST_F(SettingsFileTest, MissingFileOrFolderGivesTheDefaultsSilently) {
  SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.warnings, Lines{});
  read = ReadSettingsFile((dir_ / "no" / "such" / "pakumo.conf").string());
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.warnings, Lines{});
}

TEST_F(SettingsFileTest, ReadsAFileAndNamesItInWarnings) {
  Put("fullscreen = no\r\nscale = 11\r\nkey.eat = A\r\n");
  const SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Want().Window().Keys(Eat, {{"A", 3}}).s);
  EXPECT_EQ(read.warnings, Lines{"pakumo: " + path_ +
                                 R"(:2: bad scale "11" (1 to 8, or 0 for the largest that fits))"});
}

TEST_F(SettingsFileTest, FolderAtThePathIsOneWarning) {
  // Opening a folder for reading can succeed on Linux and fail only at the read, so this checks
  // that such a failure also ends in the warning and not in an empty but valid file.
  fs::create_directory(path_);
  const SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.warnings, Warning(path_, "can't read the settings file (Is a directory)"));
}

TEST_F(SettingsFileTest, PipeAtThePathIsOneWarningAndNoWait) {
  // Nobody opens the other end of this pipe. A plain blocking open for reading would wait for a
  // writer, and the test would hang instead of failing.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  const SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.warnings, Warning(path_, "can't read the settings file (not a regular file)"));
}

TEST_F(SettingsFileTest, FileWithoutReadPermissionIsOneWarning) {
  Put("scale = 2\n");
  // Leaves only the write bit, so reading is denied even to the owner. Root ignores these bits,
  // which is why the read itself is done through AsCheckingUser and not directly here.
  fs::permissions(path_, fs::perms::owner_write);
  ASSERT_TRUE(testing::HandToCheckingUser(dir_) && testing::HandToCheckingUser(path_));
  const testing::CheckRun run = testing::AsCheckingUser([&] {
    const SettingsRead read = ReadSettingsFile(path_);
    // The outcome is folded into one text, the settings' verdict first and then a line for each
    // warning, and that text is what gets checked outside as run.report.
    std::string report = read.settings == Settings{} ? "defaults" : "not the defaults";
    for (const std::string& line : read.warnings) report += "\n" + line;
    return report;
  });
  // If the check couldn't be run, the report holds the reason and the test is skipped. Comparing
  // it with the expected text would give a misleading failure.
  if (!run.ran) GTEST_SKIP() << run.report;
  EXPECT_EQ(run.report,
            "defaults\n" + Warning(path_, "can't read the settings file (Permission denied)")[0]);
}

TEST_F(SettingsFileTest, OversizedFileIsOneWarningAndAllDefaults) {
  // 64 KiB exactly is read: a good line, then comments up to the limit.
  std::string text = "scale = 2\n";
  while (text.size() + 100 <= 65536) text += "#" + std::string(98, '-') + "\n";
  text += "#" + std::string(65536 - text.size() - 2, '-') + "\n";
  ASSERT_EQ(text.size(), 65536u);
  Put(text);
  SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Want().Scale(2).s);
  EXPECT_EQ(read.warnings, Lines{});

  // One byte more, and none of it counts.
  Put(text + "\n");
  // The file is now 65537 bytes. Even the good line at its top has no effect, since a file cut off
  // part-way could give the player half of their settings.
  read = ReadSettingsFile(path_);
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.warnings, Warning(path_, "the settings file is over 64 KiB"));
}

TEST_F(SettingsFileTest, WritesTheTextAndReadsItBack) {
  Settings settings = Want().Window().Scale(4).Volume(30).Keys(Eat, {{"Keypad 5", 9}}).s;
  // The empty text is part of the check: a successful save prints nothing.
  EXPECT_EQ(Printed([&] { EXPECT_TRUE(WriteSettingsFile(path_, settings)); }), "");
  // Compares the raw bytes first, so a fault in writing is told apart from one in reading.
  EXPECT_EQ(ReadAll(path_), SettingsText(settings));
  const SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.warnings, Lines{});
  EXPECT_TRUE(SameSettings(read.settings, settings));
}

TEST_F(SettingsFileTest, MakesTheMissingFoldersAndTouchesNothingElse) {
  // The mask decides which permissions new folders get, and it varies from machine to machine.
  // Under 022 an ordinary folder made with 0777 comes out as 0755, which makes the exact checks
  // below possible.
  const mode_t old_mask = ::umask(022);
  const fs::path config = dir_ / "home" / ".config";
  const std::string path = (config / "pakumo" / "pakumo.conf").string();
  // Just home exists beforehand, so the save has to make two levels, .config and pakumo.
  fs::create_directories(dir_ / "home");
  std::ofstream(dir_ / "home" / "notes.txt") << "mine";
  // The result is stored and checked later, so the process-wide mask is put back before an ASSERT
  // can leave the test.
  const bool written = WriteSettingsFile(path, Settings{});
  ::umask(old_mask);

  ASSERT_TRUE(written);
  EXPECT_EQ(ReadAll(path), DefaultText);
  // A missing ~/.config is private to the player; the game's own folder is
  // as folders usually are.
  EXPECT_EQ(fs::status(config).permissions(), fs::perms::owner_all);
  // This is 0755, what mask 022 leaves of 0777. The .config folder above it is 0700 under the same
  // mask, so its tighter permissions must have been asked for.
  EXPECT_EQ(fs::status(config / "pakumo").permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(Names(dir_ / "home"), (std::vector<std::string>{".config", "notes.txt"}));
  // The settings file stands alone here, so nothing used along the way was left behind.
  EXPECT_EQ(Names(config / "pakumo"), std::vector<std::string>{"pakumo.conf"});
  EXPECT_EQ(ReadAll(dir_ / "home" / "notes.txt"), "mine");
}

TEST_F(SettingsFileTest, ReplacesTheFileKeepingItsPermissions) {
  Put("scale = 1\n");
  // Mode 0600 differs from the 0644 a new file usually gets. A save that puts a new file in place
  // of the old one has to copy the mode over, or private settings would become readable to others.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(dir_ / "other.conf") << "other";
  ASSERT_TRUE(WriteSettingsFile(path_, Settings{}));
  EXPECT_EQ(ReadAll(path_), DefaultText);
  // Masked with perms::all to compare just the read, write and execute bits.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // An exact list: the neighbour is still there and no temporary file remains.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"other.conf", "pakumo.conf"}));
  EXPECT_EQ(ReadAll(dir_ / "other.conf"), "other");
}

TEST_F(SettingsFileTest, LinkStaysALinkToTheFileItNames) {
  fs::create_directory(dir_ / "dotfiles");
  const fs::path real = dir_ / "dotfiles" / "pakumo.conf";
  std::ofstream(real) << "scale = 1\n";
  // The link sits where the settings are expected and the real file is in another folder. Renaming
  // a new file onto path_ itself would replace the link and leave the real file with its old text.
  fs::create_symlink(real, path_);
  ASSERT_TRUE(WriteSettingsFile(path_, Settings{}));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadAll(real), DefaultText);
  // No extra entry may appear beside the link.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"dotfiles", "pakumo.conf"}));
}

// A link to a settings file not made yet (a fresh dotfiles folder) is saved
// where it leads, and stays a link.
TEST_F(SettingsFileTest, LinkThatLeadsNowhereYetIsSavedWhereItLeads) {
  fs::create_directory(dir_ / "dotfiles");
  // The target is relative, so it counts from the folder that holds the link, not from the one the
  // test runs in. Resolving it from the wrong folder would save the file elsewhere, and the read
  // below would not find it.
  fs::create_symlink("dotfiles/pakumo.conf", path_);
  ASSERT_TRUE(WriteSettingsFile(path_, Settings{}));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadAll(dir_ / "dotfiles" / "pakumo.conf"), DefaultText);
}

// Each failure prints one line naming the file and why, and leaves what was
// there as it was.
TEST_F(SettingsFileTest, FailuresAreOneLineAndChangeNothing) {
  // A folder at the path.
  fs::create_directory(path_);
  // The inner check covers the return value and the outer one the printed text, so a failure is
  // both reported to the caller and told to the player.
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(WriteSettingsFile(path_, Settings{})); }),
            "pakumo: " + path_ + ": can't save the settings (Is a directory)\n");
  EXPECT_TRUE(fs::is_directory(path_));
  // Clears the path for the next part. Each part sets up its own obstacle at path_, so their order
  // and these removals belong together.
  fs::remove(path_);

  // A read-only file is the player's way to keep the settings as they are.
  Put("scale = 1\n");
  // Replacing a file by renaming needs permission on the folder, not on the file, so the read-only
  // bit wouldn't stop such a save by itself. The message is the game's own wording and not a
  // system error, which shows the mode is looked at explicitly.
  fs::permissions(path_, fs::perms::owner_read);
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(WriteSettingsFile(path_, Settings{})); }),
            "pakumo: " + path_ + ": can't save the settings (the file is read-only)\n");
  EXPECT_EQ(ReadAll(path_), "scale = 1\n");
  fs::remove(path_);

  // A file where the folder should be.
  Put("not a folder");
  // Uses the plain file as if it were a folder. The message names the full path that was wanted
  // and also the part that couldn't be made.
  const std::string inside = path_ + "/pakumo.conf";
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(WriteSettingsFile(inside, Settings{})); }),
            "pakumo: " + inside + ": can't save the settings (can't make the folder " + path_ +
                ": Not a directory)\n");
  EXPECT_EQ(ReadAll(path_), "not a folder");

  // No place at all.
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(WriteSettingsFile("", Settings{})); }),
            "pakumo: : can't save the settings (no folder to keep them in)\n");
  // The file from the part before is still the only entry, so neither that attempt nor the last
  // one created anything.
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"pakumo.conf"});
}

// A save that fails half-way, here at a file size limit (which holds for
// root too), leaves the old file whole and no temporary file behind.
TEST_F(SettingsFileTest, OldFileSurvivesAWriteThatFailsHalfWay) {
  Put("scale = 1\n");
  Settings settings;
  // Adds sixteen keys to each input that gets written. Keys for down or a later button would not
  // make the text any longer.
  for (const std::size_t input : {Up, Left, Right, Eat, Dash})
    for (int n = 0; n < 16; ++n) settings.keys[input].push_back({"Key " + std::to_string(n), 0});
  // Confirms that the text really is larger than the limit set below. If it fitted, the save would
  // succeed and the test would prove nothing.
  ASSERT_GT(SettingsText(settings).size(), 1024u);

  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the soft
  // one again without special rights.
  limit.rlim_cur = 1024;  // room for the captured line, not for the file
  // Going over the limit sends SIGXFSZ, which by default ends the process. Once it is ignored, the
  // write fails with "File too large" instead, the error the message below expects.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Between lowering and restoring the limit there is just this call. The result is kept and
  // checked afterwards, because a failing check would print under the same limit.
  const bool written = WriteSettingsFile(path_, settings);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  // Fetched after the limit and the signal handler are back, so neither affects reading the
  // captured text.
  const std::string printed = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(written);
  EXPECT_EQ(printed, "pakumo: " + path_ + ": can't save the settings (File too large)\n");
  EXPECT_EQ(ReadAll(path_), "scale = 1\n");
  // The part already written must be gone too, so the folder holds just the old file.
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"pakumo.conf"});
}

TEST_F(SettingsFileTest, OldFileSurvivesAFolderThatTakesNoNewFile) {
  Put("scale = 1\n");
  // Read and execute without write: the folder can be listed and entered, but no entry can be
  // added. The file itself keeps its write permission, so the refusal comes from the folder.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_TRUE(testing::HandToCheckingUser(dir_) && testing::HandToCheckingUser(path_));
  const testing::CheckRun run = testing::AsCheckingUser([&] {
    // Starts as true, so the report can say "refused" only if WriteSettingsFile returned false.
    bool written = true;
    const std::string printed = Printed([&] { written = WriteSettingsFile(path_, Settings{}); });
    return (written ? "written\n" : "refused\n") + printed;
  });
  // Given back before the skip below, which leaves the test, so the folder is writable again
  // whichever way the test ends.
  fs::permissions(dir_, fs::perms::owner_all);
  if (!run.ran) GTEST_SKIP() << run.report;
  EXPECT_EQ(run.report,
            "refused\npakumo: " + path_ + ": can't save the settings (Permission denied)\n");
  EXPECT_EQ(ReadAll(path_), "scale = 1\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"pakumo.conf"});
}

// Where the file lives, from the environment; each case sets both variables
// (or unsets them) and the test puts them back as they were.
struct PathCase {
  // Also used by CaseName for the test's name, so it has to be unique in the table.
  const char* name;
  // Optional, because a variable that isn't set and one set to an empty text are different states
  // of the environment, and the table covers both.
  std::optional<std::string> xdg_config_home;  // nullopt: unset
  std::optional<std::string> home;
  std::string path;
};

// Writes "(unset)" for a missing variable, so a failure shows it apart from an empty one.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name << ": XDG_CONFIG_HOME=" << c.xdg_config_home.value_or("(unset)")
      << " HOME=" << c.home.value_or("(unset)");
}

// Keeps the changes to the environment inside one test. The environment belongs to the whole
// process, so a value left behind would reach tests that run later.
class SettingsPathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // Copies the text at once, because the pointer from getenv may stop being valid as soon as
      // the variable is changed.
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
  }
  // GoogleTest runs this after a failed check as well. A variable that was unset before becomes
  // unset again, not empty.
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  // Serves both the test and the restoring, so unset is handled the same way in both. The 1 passed
  // to setenv makes it overwrite a value that is already there.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  // The names can be plain pointers because they point to the string literals in SetUp, which last
  // as long as the program.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Both variables are set or unset for each case, so the outcome doesn't depend on the environment
// the tests were started from.
TEST_P(SettingsPathTest, FollowsTheEnvironment) {
  Set("XDG_CONFIG_HOME", GetParam().xdg_config_home);
  Set("HOME", GetParam().home);
  EXPECT_EQ(SettingsPath(), GetParam().path);
}

// An absolute XDG_CONFIG_HOME wins, even without HOME. A relative one is passed over, so "config"
// with HOME /home/p gives /home/p/.config/pakumo/pakumo.conf. A slash at the end of either is not
// doubled.
const PathCase PathCases[] = {
    {"ConfigHomeSet", "/x/config", "/home/p", "/x/config/pakumo/pakumo.conf"},
    {"ConfigHomeWithSlash", "/x/config/", "/home/p", "/x/config/pakumo/pakumo.conf"},
    {"ConfigHomeWithoutHome", "/x/config", std::nullopt, "/x/config/pakumo/pakumo.conf"},
    {"ConfigHomeEmpty", "", "/home/p", "/home/p/.config/pakumo/pakumo.conf"},
    {"ConfigHomeRelative", "config", "/home/p", "/home/p/.config/pakumo/pakumo.conf"},
    {"ConfigHomeDotRelative", "./config", "/home/p", "/home/p/.config/pakumo/pakumo.conf"},
    {"ConfigHomeUnset", std::nullopt, "/home/p", "/home/p/.config/pakumo/pakumo.conf"},
    {"HomeWithSlash", std::nullopt, "/home/p/", "/home/p/.config/pakumo/pakumo.conf"},
    {"NeitherSet", std::nullopt, std::nullopt, ""},
    // A relative HOME names another folder from every folder the game runs
    // in: none, as for a relative XDG_CONFIG_HOME.
    {"HomeRelative", std::nullopt, "--x", ""},
    {"RelativeConfigAndEmptyHome", "config", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, SettingsPathTest, ::testing::ValuesIn(PathCases),
                         CaseName<PathCase>);

// What the game writes, it reads back: the largest settings a file can give
// (every input with as many keys as it takes, each of the longest name and
// its own, as a key bound to two inputs is told),
// and a file at the size limit made of the same key over and over, are
// written under the limit and read back as the same settings.
TEST(SettingsText, TheLargestSettingsWriteAFileThatReadsBack) {
  std::string full;
  // Each name is 36 letters K and 4 that encode input and key, 40 in all, the longest allowed.
  // Input 27 with key 15 ends in "bbdd": 27 is 1 * 26 + 1, and 15 is 3 * 4 + 3. No two names are
  // equal, so no warning about a shared key arises.
  for (int bit = 0; bit < InputStateCount; ++bit)
    for (int key = 0; key < 16; ++key)
      full += "key." + std::string(InputName(bit)) + "=" + std::string(36, 'K') +
              static_cast<char>('a' + bit / 26) + static_cast<char>('a' + bit % 26) +
              static_cast<char>('a' + key / 4) + static_cast<char>('a' + key % 4) + "\n";
  // Each line is 9 bytes, and the loop ends at 7281 of them, 65529 bytes, just under the limit.
  // They bind the same key again and again, so the result is a single W for up and the written
  // file is short.
  std::string repeated;
  while (repeated.size() + 8 <= 64 * 1024) repeated += "key.up=W\n";
  for (const std::string& text : {full, repeated}) {
    const SettingsRead first = ParseSettingsText(text, "big.conf");
    // A warning would mean that keys were dropped, and the text would no longer stand for the
    // largest settings.
    ASSERT_EQ(first.warnings, Lines{});
    const std::string written = SettingsText(first.settings);
    // The same 64 KiB at which reading refuses a file. A larger file would save well and then put
    // the player back to the defaults at the next start.
    EXPECT_LE(written.size(), 64u * 1024);
    const SettingsRead again = ParseSettingsText(written, "big.conf");
    EXPECT_EQ(again.warnings, Lines{});
    EXPECT_TRUE(SameSettings(again.settings, first.settings));
  }
}

}  // namespace
}  // namespace pakumo
