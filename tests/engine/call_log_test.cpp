// The call log writes every call in the trace's own words: drawing calls as
// ["pic",3,0,10,20], sounds as plain numbers, tune operations as ["play"];
// items joined by commas, and split apart again by Items.
#include "engine/call_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pakumo {
namespace {

using Items = std::vector<std::string>;

// Names one of the log's three strings, so that a table row can say which of them its call must
// reach.
enum class List { Draw, Sound, Music };

// One call and the text it must leave. The call is a plain function pointer, so a row's lambda can
// capture nothing and gets its log as the argument.
struct WordsCase {
  const char* name;
  void (*call)(CallLog&);
  List list;             // the one list the call goes to
  const char* expected;  // that list afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WordsCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class CallWords : public ::testing::TestWithParam<WordsCase> {};

// Each row starts from a fresh log and checks all three lists, not just its own: the two it does
// not name must still be empty, so a call written to a second list fails as well.
TEST_P(CallWords, AreWrittenAsTheTraceWritesThem) {
  CallLog log;
  GetParam().call(log);
  EXPECT_EQ(log.draw(), GetParam().list == List::Draw ? GetParam().expected : "");
  EXPECT_EQ(log.sound(), GetParam().list == List::Sound ? GetParam().expected : "");
  EXPECT_EQ(log.music(), GetParam().list == List::Music ? GetParam().expected : "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CallWords,
    ::testing::Values(
        WordsCase{"Fill",
                  [](CallLog& l) {
                    // Three different values, so channels written in the wrong order would show.
                    l.Fill({255, 128, 0});
                  },
                  List::Draw, R"(["fill",255,128,0])"},
        WordsCase{"Pic", [](CallLog& l) { l.Pic(3, 0, 10, 20); }, List::Draw,
                  R"(["pic",3,0,10,20])"},
        WordsCase{"PicFarOff", [](CallLog& l) { l.Pic(-1, 12, -40, INT_MIN); }, List::Draw,
                  R"(["pic",-1,12,-40,-2147483648])"},
        WordsCase{"Wave", [](CallLog& l) { l.Wave(5, 1, 180, -20, 60, 30, 62, 20, INT_MAX); },
                  List::Draw, R"(["wave",5,1,180,-20,60,30,62,20,2147483647])"},
        WordsCase{"Ellipse",
                  [](CallLog& l) {
                    // The negative numbers must come out with their signs, neither clamped nor
                    // reordered.
                    l.Ellipse(490, 500, -90, -80, {0, 255, 255});
                  },
                  List::Draw, R"(["ellipse",490,500,-90,-80,0,255,255])"},
        WordsCase{"Flood",
                  [](CallLog& l) {
                    l.Flood(399, 0, {191, 255, 255});
                  },
                  List::Draw, R"(["flood",399,0,191,255,255])"},
        WordsCase{"Text", [](CallLog& l) { l.Text(0, 427, "FPS:20"); }, List::Draw,
                  R"(["text",0,427,"FPS:20"])"},
        WordsCase{"TextEmpty", [](CallLog& l) { l.Text(-5, 6, ""); }, List::Draw,
                  R"(["text",-5,6,""])"},
        WordsCase{"TextQuotesAndBackslashes", [](CallLog& l) { l.Text(1, 2, "say \"hi\" \\o/"); },
                  List::Draw, R"(["text",1,2,"say \"hi\" \\o/"])"},
        WordsCase{"TextControlBytes", [](CallLog& l) { l.Text(0, 0, "a\nb\tc\x01\x1f\x7f"); },
                  List::Draw, R"(["text",0,0,"a\u000ab\u0009c\u0001\u001f\u007f"])"},
        WordsCase{"TextNul", [](CallLog& l) { l.Text(0, 0, std::string_view("a\0b", 3)); },
                  List::Draw, R"(["text",0,0,"a\u0000b"])"},
        // Bytes, not characters: UTF-8 comes out one escape a byte.
        WordsCase{"TextNonAscii", [](CallLog& l) { l.Text(0, 0, "caf\xc3\xa9 \xff"); }, List::Draw,
                  R"(["text",0,0,"caf\u00c3\u00a9 \u00ff"])"},
        WordsCase{"Sound", [](CallLog& l) { l.Sound(4); }, List::Sound, "4"},
        WordsCase{"SoundOutOfRange", [](CallLog& l) { l.Sound(-1); }, List::Sound, "-1"},
        WordsCase{"Open", [](CallLog& l) { l.Music(MusicOp::Open, "pakumo_title.mid"); },
                  List::Music, R"(["open","pakumo_title.mid"])"},
        WordsCase{"OpenOddName", [](CallLog& l) { l.Music(MusicOp::Open, "a\"b\\c\n.mid"); },
                  List::Music, R"(["open","a\"b\\c\u000a.mid"])"},
        WordsCase{"Play", [](CallLog& l) { l.Music(MusicOp::Play); }, List::Music, R"(["play"])"},
        WordsCase{"NotifyOn", [](CallLog& l) { l.Music(MusicOp::Notify, {}, true); }, List::Music,
                  R"(["notify",true])"},
        WordsCase{"NotifyOff", [](CallLog& l) { l.Music(MusicOp::Notify, {}, false); }, List::Music,
                  R"(["notify",false])"},
        WordsCase{"Stop", [](CallLog& l) { l.Music(MusicOp::Stop); }, List::Music, R"(["stop"])"},
        WordsCase{"Close", [](CallLog& l) { l.Music(MusicOp::Close); }, List::Music,
                  R"(["close"])"}),
    [](const ::testing::TestParamInfo<WordsCase>& p) { return std::string(p.param.name); });

// The calls to the three lists are interleaved on purpose. Each list keeps the order of its own
// calls: the sounds, second, fifth and eighth of the nine calls, give 4,0,6. The order between
// lists is not recorded, and no brackets enclose a list as a whole.
TEST(CallLog, ItemsAreJoinedByCommasInTheOrderOfTheCalls) {
  CallLog log;
  log.Fill({255, 255, 255});
  log.Sound(4);
  log.Music(MusicOp::Open, "pakumo_game.mid");
  log.Pic(3, 0, 10, 20);
  log.Sound(0);
  log.Music(MusicOp::Play);
  log.Text(8, 9, "x");
  log.Sound(6);
  log.Music(MusicOp::Notify, {}, true);
  EXPECT_EQ(log.draw(), R"(["fill",255,255,255],["pic",3,0,10,20],["text",8,9,"x"])");
  EXPECT_EQ(log.sound(), "4,0,6");
  EXPECT_EQ(log.music(), R"(["open","pakumo_game.mid"],["play"],["notify",true])");
}

TEST(CallLog, ClearEmptiesAllThreeLists) {
  CallLog log;
  log.Fill({0, 0, 0});
  log.Sound(1);
  log.Music(MusicOp::Stop);
  log.Clear();
  EXPECT_EQ(log.draw(), "");
  EXPECT_EQ(log.sound(), "");
  EXPECT_EQ(log.music(), "");
  // The next items start the lists afresh, with no comma before them.
  log.Pic(0, 0, 0, 0);
  // A separator left over from before the Clear would make this ",2".
  log.Sound(2);
  log.Music(MusicOp::Close);
  EXPECT_EQ(log.draw(), R"(["pic",0,0,0,0])");
  EXPECT_EQ(log.sound(), "2");
  EXPECT_EQ(log.music(), R"(["close"])");
}

// Commas also stand inside an item's brackets and inside its quoted text, so a split must follow
// both. The texts here hold brackets, quotes and commas that look like the end of an item.
TEST(CallLog, ItemsSplitsAtTheCommasBetweenItemsOnly) {
  CallLog log;
  log.Text(0, 0, "a,b]");
  log.Text(1, 1, "[\"x\",1],[");
  log.Text(2, 2, "\\");  // ends in an escaped backslash, not an escaped quote
  // This item shows whether the text before it was closed. That text is written as two backslashes
  // and a quote; a splitter looking only at the character before the quote would take it as
  // escaped and run on into this item.
  log.Pic(3, 0, 10, 20);
  // Here the quote really is escaped: taking it as the end of the text would make the following
  // ],[ look like a boundary between items.
  log.Text(4, 4, "\"],[\"");
  log.Fill({1, 2, 3});
  const Items items = CallLog::Items(log.draw());
  EXPECT_EQ(items, (Items{R"(["text",0,0,"a,b]"])", R"(["text",1,1,"[\"x\",1],["])",
                          R"(["text",2,2,"\\"])", R"(["pic",3,0,10,20])",
                          R"(["text",4,4,"\"],[\""])", R"(["fill",1,2,3])"}));

  // Sounds have neither brackets nor quotes, so every comma in their list is a boundary.
  log.Sound(4);
  log.Sound(-1);
  log.Sound(12);
  EXPECT_EQ(CallLog::Items(log.sound()), (Items{"4", "-1", "12"}));
  log.Music(MusicOp::Open, "a,b].mid");
  log.Music(MusicOp::Notify, {}, false);
  EXPECT_EQ(CallLog::Items(log.music()), (Items{R"(["open","a,b].mid"])", R"(["notify",false])"}));
  // An empty list gives no items, not one empty item.
  EXPECT_EQ(CallLog::Items(""), Items{});
}

}  // namespace
}  // namespace pakumo
