// Replay files: reading them, telling a bad one apart, writing them, and
// handing out their ticks one by one.
#include "engine/replay_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/state_bytes.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

// One text mixes both line ends, a comment, a blank line, hex digits in both cases and extra
// spaces around the words. Only the three run lines may leave anything in `runs`.
TEST(ReplayFile, ParsesRunsCommentsBlanksAndCrLf) {
  const auto result =
      ParseReplayText("pakumo-replay 1\r\n# a comment\n\n120 00\r\n1 1A\n  35   ff  \n", "r.txt");
  ASSERT_TRUE(result.ok()) << result.error;
  // An ASSERT, as the lines below index into `runs`.
  ASSERT_EQ(result.runs.size(), 3u);
  EXPECT_EQ(result.runs[0].count, 120u);
  EXPECT_EQ(result.runs[1].input, 0x1A);
  EXPECT_EQ(result.runs[2].count, 35u);
  EXPECT_EQ(result.runs[2].input, 0xFF);
}

// `error_prefix` is only how the message has to begin. Most cases pin just the file and line;
// those about the end mark also pin the wording that tells them apart.
struct BadCase {
  const char* name;
  const char* text;
  const char* error_prefix;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ReplayErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReplayErrorTest, NamesFileAndLine) {
  const auto result = ParseReplayText(GetParam().text, "bad.txt");
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.runs.empty());
  // rfind from position 0 can only match at the very start, so this is a "starts with" check: 0
  // when the message begins with the prefix, npos otherwise.
  EXPECT_EQ(result.error.rfind(GetParam().error_prefix, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayErrorTest,
    ::testing::Values(BadCase{"Empty", "", "bad.txt:1: "},
                      BadCase{"OtherVersion", "pakumo-replay 2\n1 00\n", "bad.txt:1: "},
                      BadCase{"HeaderInCapitals", "PAKUMO-REPLAY 1\n", "bad.txt:1: "},
                      BadCase{"ZeroTicks", "pakumo-replay 1\n0 00\n", "bad.txt:2: "},
                      BadCase{"OverAMillionTicks", "pakumo-replay 1\n1000001 00\n", "bad.txt:2: "},
                      BadCase{"NegativeTicks", "pakumo-replay 1\n-1 00\n", "bad.txt:2: "},
                      BadCase{"OneHexDigit", "pakumo-replay 1\n1 0\n", "bad.txt:2: "},
                      BadCase{"ThreeHexDigits", "pakumo-replay 1\n1 000\n", "bad.txt:2: "},
                      BadCase{"NotHex", "pakumo-replay 1\n1 0g\n", "bad.txt:2: "},
                      BadCase{"ExtraWord", "pakumo-replay 1\n1 00 extra\n", "bad.txt:2: "},
                      BadCase{"CountAloneAfterComment", "pakumo-replay 1\n# ok\n5\n",
                              "bad.txt:3: "},
                      BadCase{"CountNotANumber", "pakumo-replay 1\n1x 00\n", "bad.txt:2: "},
                      // Cut short: the end mark missing with the last line cut, or
                      // the end mark itself cut or wrong.
                      BadCase{"LastLineCut", "pakumo-replay 1\n120 00\n1 1", "bad.txt:3: "},
                      BadCase{"HeaderCut", "pakumo-replay 1", "bad.txt:1: "},
                      BadCase{"EndMarkCut", "pakumo-replay 1\n5 00\nend 5", "bad.txt:3: "},
                      BadCase{"EndMarkCountsOtherTicks", "pakumo-replay 1\n5 00\nend 4\n",
                              "bad.txt:3: the end mark counts 4 ticks, the runs above it 5"},
                      BadCase{"EndMarkWithoutCount", "pakumo-replay 1\n5 00\nend\n",
                              "bad.txt:3: expected \"end TICKS\""},
                      BadCase{"RunAfterTheEndMark", "pakumo-replay 1\n5 00\nend 5\n1 00\n",
                              "bad.txt:4: more after the end mark"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(ReplayFile, WholeFilesWithAndWithoutTheEndMarkAreRead) {
  // The end mark may be left out, but when present it has to match the runs: 3 + 2 = 5. Comments
  // and blank lines may still follow it, unlike another run.
  for (const char* text : {"pakumo-replay 1\n3 00\n2 10\n", "pakumo-replay 1\n3 00\n2 10\nend 5\n",
                           "pakumo-replay 1\r\n3 00\r\n2 10\r\nend 5\r\n# after\n\n"}) {
    const auto result = ParseReplayText(text, "r.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(ReplayCursor(result.runs).total_ticks(), 5) << text;
  }
}

// A replay handed over as text (the page fetches its own) has the file's limit.
TEST(ReplayFile, ATextLargerThanAFileMayBeIsRefused) {
  // Apart from its size the text is a good replay: a header, one huge comment and a run. It is 22
  // bytes over the limit, 16 of header and 6 at the end, so only the size can be the reason for
  // the refusal.
  const std::string text = "pakumo-replay 1\n" + std::string(MaxReplayBytes, '#') + "\n1 00\n";
  const ReplayParseResult result = ParseReplayText(text, "big.txt");
  EXPECT_EQ(result.error, "the replay big.txt can't be read (larger than 16 MiB)");
  EXPECT_TRUE(result.runs.empty());
}

TEST(ReplayFile, UnreadableFileIsAnError) {
  const auto result = LoadReplayFile("/nonexistent/replay.txt");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error,
            "the replay /nonexistent/replay.txt can't be read (No such file or directory)");
}

// A file in a scratch folder, removed again at the end of the test.
class ReplayWriterTest : public ::testing::Test {
 protected:
  std::string Text() const { return testing::ReadAll(path); }

  // Comes before `path`, which is built from it.
  const testing::ScratchFolder scratch_{"pakumo-rec"};
  const std::string path = (scratch_.path() / "replay.txt").string();
};

TEST_F(ReplayWriterTest, MergesEqualNeighboursAndReadsBack) {
  {
    // No call to Finish here: leaving the block destroys the writer, and that alone has to write
    // the last run and the end mark before Text() reads the file. The mark counts ticks, not runs:
    // 120 + 1 + 35 = 156.
    ReplayWriter writer;
    ASSERT_TRUE(writer.Open(path));
    for (int i = 0; i < 120; ++i) writer.Add(0);
    writer.Add(0x10);
    for (int i = 0; i < 35; ++i) writer.Add(0x05);
  }
  EXPECT_EQ(Text(), "pakumo-replay 1\n120 00\n1 10\n35 05\nend 156\n");
  const auto parsed = LoadReplayFile(path);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.runs.size(), 3u);
}

TEST_F(ReplayWriterTest, ARunLongerThanTheReaderTakesIsSplit) {
  {
    ReplayWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // One tick more than the 1000000 a single run may have when read. The writer has to start a
    // second run of the same input, while the end mark still gives the sum of both, which the
    // reader accepts although it is above the limit for a run.
    for (int i = 0; i < 1000001; ++i) writer.Add(0x02);
    writer.Finish();
    writer.Add(0x03);  // after Finish: nothing more is written
  }
  EXPECT_EQ(Text(), "pakumo-replay 1\n1000000 02\n1 02\nend 1000001\n");
  const auto parsed = LoadReplayFile(path);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(ReplayCursor(parsed.runs).total_ticks(), 1000001);
}

TEST_F(ReplayWriterTest, AFolderThatIsNotThereIsAFailureNotACrash) {
  ReplayWriter writer;
  EXPECT_FALSE(writer.Open("/nonexistent/replay.txt"));
  // With no file open both calls have to do nothing; getting through them is the check.
  writer.Add(0x01);
  writer.Finish();
}

TEST(ReplayCursor, HandsOutEachRunsInputItsCountTimes) {
  ReplayCursor cursor({{3, 0x00}, {1, 0x10}, {2, 0x05}});
  EXPECT_EQ(cursor.total_ticks(), 6);
  std::vector<int> inputs;
  while (!cursor.finished()) inputs.push_back(cursor.Next());
  EXPECT_EQ(inputs, (std::vector<int>{0x00, 0x00, 0x00, 0x10, 0x05, 0x05}));
  EXPECT_EQ(cursor.Next(), 0);  // past the end: no keys held
  EXPECT_EQ(cursor.Next(), 0);
  EXPECT_TRUE(cursor.finished());
  EXPECT_EQ(cursor.total_ticks(), 6);  // however far it has got
}

// finished() has to turn true with the Next() that hands out the last tick, not one call later. A
// loop that runs until finished() would otherwise get an extra 0 at the end.
TEST(ReplayCursor, FinishedRightAfterTheLastTick) {
  ReplayCursor cursor({{1, 0xFF}, {1, 0x1A}});
  EXPECT_FALSE(cursor.finished());
  EXPECT_EQ(cursor.Next(), 0xFF);
  EXPECT_FALSE(cursor.finished());
  EXPECT_EQ(cursor.Next(), 0x1A);
  EXPECT_TRUE(cursor.finished());
}

TEST(ReplayCursor, EmptyRunsAreSkippedAndNoRunsIsFinished) {
  ReplayCursor none(std::vector<ReplayRun>{});
  EXPECT_TRUE(none.finished());
  EXPECT_EQ(none.Next(), 0);
  EXPECT_EQ(none.total_ticks(), 0);

  // Empty runs at the front, in the middle and at the end. None of their inputs may come out, and
  // the last one must not keep the cursor from being finished once 0x04 is handed out.
  ReplayCursor gaps({{0, 0x01}, {2, 0x02}, {0, 0x03}, {1, 0x04}, {0, 0x05}});
  EXPECT_EQ(gaps.total_ticks(), 3);
  EXPECT_EQ(gaps.Next(), 0x02);
  EXPECT_EQ(gaps.Next(), 0x02);
  EXPECT_FALSE(gaps.finished());
  EXPECT_EQ(gaps.Next(), 0x04);
  EXPECT_TRUE(gaps.finished());
}

TEST(ReplayCursor, TotalOfLongReplaysDoesNotWrap) {
  // 5000 full runs: five thousand million ticks, past 32 bits.
  const ReplayCursor cursor(std::vector<ReplayRun>(5000, ReplayRun{1000000, 0x01}));
  EXPECT_EQ(cursor.total_ticks(), 5000000000L);
}

// Where a replay stands, saved and read back: the copy hands out the rest of
// the ticks; a place the replay does not have is refused.
TEST(ReplayCursor, ItsPlaceSavedAndReadBackGoesOnFromThere) {
  const std::vector<ReplayRun> runs{{2, 0x01}, {3, 0x02}, {1, 0x04}};
  ReplayCursor original(runs);
  // Three ticks use up the first run and one tick of the second, so the place saved is in the
  // middle of a run: run 1, one tick used.
  original.Next();
  original.Next();
  original.Next();
  std::vector<std::uint8_t> bytes(12);  // the run and the ticks used of it
  StateWriter writer(bytes);
  original.VisitState(writer);
  ASSERT_TRUE(writer.ok());
  ReplayCursor copy(runs);
  StateReader reader(bytes);
  copy.VisitState(reader);
  ASSERT_TRUE(reader.done());
  // Three ticks are left, two of 0x02 and one of 0x04. The fourth call goes past the end, where
  // both give 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.Next(), original.Next()) << i;
  EXPECT_TRUE(copy.finished());

  // The two values of a saved place, in the widths they are saved in: 8 + 4 = 12 bytes.
  struct Place {
    std::uint64_t run;
    std::uint32_t used;
    bool good;
  };
  // All of a run's ticks may be used, as in {0, 2}, and {3, 0}, just past the last of the three
  // runs, is the end of the replay. Refused are more ticks than the run has, ticks used of a run
  // past the end, and run numbers beyond 3. The largest 64-bit number is there because adding one
  // to it, or cutting it to 32 bits, could make it look like a small one.
  for (const Place p :
       {Place{0, 2, true}, Place{2, 1, true}, Place{3, 0, true}, Place{0, 3, false},
        Place{3, 1, false}, Place{4, 0, false}, Place{~std::uint64_t{0}, 0, false}}) {
    std::vector<std::uint8_t> place(12);
    StateWriter w(place);
    // Written by hand in the order VisitState reads them, as a cursor can't be brought to the bad
    // places by calling Next().
    w(p.run);
    w(p.used);
    ReplayCursor cursor(runs);
    StateReader r(place);
    cursor.VisitState(r);
    EXPECT_EQ(r.ok(), p.good) << p.run << " " << p.used;
  }
}

}  // namespace
}  // namespace pakumo
