/*
 * Checks score text parsing and the reading and writing of the score file at two levels. A table
 * feeds byte strings straight to ParseScoreText, while the ScoreFileTest cases go through
 * ReadScoreFile and WriteScoreFile on a real path in a scratch folder. Each of those cases first
 * arranges the disk (missing, linked, oversized, wrong type or mode), then checks the error code,
 * the reason text and what is left on disk. The reason matters because several different failures
 * share one code.
 */
#include "app/score_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// One row of the parser table. An error of 0 means the text parses to value; in a failing row
// value is only filler and is not compared.
struct ParseCase {
  const char* name;
  std::string bytes;
  std::int32_t value;
  int error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. PrintToString escapes control bytes, which keeps binary rows legible in failure
// output.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.bytes);
}

class ScoreTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScoreTextTest, Reads) {
  const ParseCase& c = GetParam();
  // No row expects -999, so a parser that reports success without setting the value fails even in
  // the rows that expect 0.
  std::int32_t value = -999;
  EXPECT_EQ(ParseScoreText(c.bytes, value), c.error) << c.name;
  if (c.error == 0) {
    EXPECT_EQ(value, c.value) << c.name;
  }
}

// Text with nothing but blanks, control bytes such as 0x01 and 0x1f included, is a score of 0 and
// no error. Hex is taken as a 32-bit pattern: $FFFFFFFF sets all 32 bits and reads as -1, while
// $100000000 needs a 33rd bit and is refused. Decimal must fit the signed range, so 2147483647
// passes and 2147483648 does not.
const ParseCase ParseCases[] = {
    {"written_form", "12345\r\n", 12345, 0},
    {"blanks_around", "  \t12345  \r\n", 12345, 0},
    {"third_line", "\r\n\r\n12345\r\n", 12345, 0},
    {"empty", "", 0, 0},
    {"only_blanks", " \r\n\t \x01\x1f", 0, 0},
    {"negative", "-7\r\n", -7, 0},
    {"plus", "+42", 42, 0},
    {"rest_of_line_skipped", "12345 678\r\n", 12345, 0},
    {"second_line_ignored", "5\r\nrubbish", 5, 0},
    {"dollar_hex", "$1F", 31, 0},
    {"0x_hex", "0x10", 16, 0},
    {"hex_all_bits", "$FFFFFFFF", -1, 0},
    {"negative_hex", "-$10", -16, 0},
    {"max", "2147483647", 2147483647, 0},
    {"min", "-2147483648", -2147483647 - 1, 0},
    {"too_big", "2147483648", 0, file_error::NotANumber},
    {"too_small", "-2147483649", 0, file_error::NotANumber},
    {"huge", "99999999999999999999999", 0, file_error::NotANumber},
    {"letters", "abc", 0, file_error::NotANumber},
    {"trailing_garbage", "123abc", 0, file_error::NotANumber},
    {"sign_alone", "-", 0, file_error::NotANumber},
    {"hex_without_digits", "$", 0, file_error::NotANumber},
    {"hex_too_big", "$100000000", 0, file_error::NotANumber},
    {"binary_garbage", std::string("\xff\xfe\x80zz", 5), 0, file_error::NotANumber},
    // A 40-byte token: only its first 32 bytes are read.
    {"token_cut_at_32_zeros", std::string(32, '0') + "12345678", 0, 0},
    {"token_cut_at_32_digits", std::string(40, '1'), 0, file_error::NotANumber},
    {"nul_ends_token", std::string("77\0\x38\x38", 5), 77, 0},  // 77, NUL, 88
};

INSTANTIATE_TEST_SUITE_P(Cases, ScoreTextTest, ::testing::ValuesIn(ParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& p) {
                           // The row name becomes part of the test name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(p.param.name);
                         });

class ScoreFileTest : public ::testing::Test {
 protected:
  // Makes the folder but no score file, so a test that needs one calls Put first.
  void SetUp() override { fs::create_directories(dir_ / "data"); }
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the next call reads them. Earlier contents are truncated.
  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Contents() { return testing::ReadAll(path_); }

  // Members are initialised in order of declaration: dir_ needs scratch_, and path_ needs dir_.
  testing::ScratchFolder scratch_{"pakumo-score"};
  const fs::path dir_ = scratch_.path();
  const std::string path_ = (dir_ / "data" / "ranking.pkm").string();
};

TEST_F(ScoreFileTest, MissingFileAndMissingFolder) {
  ScoreRead read = ReadScoreFile(path_);
  EXPECT_EQ(read.error, file_error::FileNotFound);
  EXPECT_EQ(read.reason, "No such file or directory");
  // The system gives the same reason for a missing file and a missing folder; only the error code
  // tells them apart.
  fs::remove_all(dir_ / "data");
  read = ReadScoreFile(path_);
  EXPECT_EQ(read.error, file_error::PathNotFound);
  EXPECT_EQ(read.reason, "No such file or directory");
  const FileResult written = WriteScoreFile(path_, 5);
  EXPECT_EQ(written.error, file_error::PathNotFound);
  EXPECT_EQ(written.reason, "No such file or directory");
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "the folder is never created";
}

// The code is the same as for a missing folder, so here the reason makes the difference.
TEST_F(ScoreFileTest, FileWhereTheFolderShouldBeIsNotAFolder) {
  fs::remove_all(dir_ / "data");
  std::ofstream(dir_ / "data") << "a file";
  const ScoreRead read = ReadScoreFile(path_);
  EXPECT_EQ(read.error, file_error::PathNotFound);
  EXPECT_EQ(read.reason, "Not a directory");
  const FileResult written = WriteScoreFile(path_, 5);
  EXPECT_EQ(written.error, file_error::PathNotFound);
  EXPECT_EQ(written.reason, "Not a directory");
  EXPECT_EQ(testing::ReadAll(dir_ / "data"), "a file");
}

TEST_F(ScoreFileTest, WritesOneLineWithCrLfAndReadsItBack) {
  struct Case {
    std::int32_t value;
    const char* line;
  };
  // The lowest value is spelled as a subtraction because 2147483648 does not fit a 32-bit int.
  const Case cases[] = {{0, "0\r\n"},
                        {12345, "12345\r\n"},
                        {-7, "-7\r\n"},
                        {2147483647, "2147483647\r\n"},
                        {-2147483647 - 1, "-2147483648\r\n"}};
  for (const Case& c : cases) {
    // Each value into a new file: over a higher score, a lower one is not
    // written (the test below).
    fs::remove(path_);
    const FileResult written = WriteScoreFile(path_, c.value);
    ASSERT_EQ(written.error, 0);
    EXPECT_EQ(written.reason, "");
    EXPECT_EQ(Contents(), c.line);
    const ScoreRead read = ReadScoreFile(path_);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.reason, "");
    EXPECT_EQ(read.value, c.value);
  }
  // Nothing is left behind beside the score file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator{}), 1);
}

TEST_F(ScoreFileTest, BadContentsReadAsNotANumberWithValueZero) {
  Put("garbage\r\n");
  const ScoreRead read = ReadScoreFile(path_);
  EXPECT_EQ(read.error, file_error::NotANumber);
  EXPECT_EQ(read.value, 0);
  EXPECT_EQ(read.reason, "found \"garbage\"");
}

// Where a number should be, the reason quotes what the file held instead:
// printable ASCII only, cut after 24 characters as shown.
TEST_F(ScoreFileTest, NotANumberSaysWhatWasFound) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  // The limit of 24 counts characters after escaping. An escaped byte takes four, so 32 bytes of
  // 0x80 show as six escapes (6 x 4 = 24) and then the dots. Exactly 24 letters get no dots, 25
  // do.
  const Case cases[] = {
      {"  lots of fruit\r\n", R"(found "lots")"},
      {"2147483648", R"(found "2147483648")"},
      {"say\"hi\"\\", R"(found "say\x22hi\x22\x5c")"},
      {std::string("\xff\xfe\x80zz\x7f", 6), R"(found "\xff\xfe\x80zz\x7f")"},
      {"\xc3\xa9t\xc3\xa9", R"(found "\xc3\xa9t\xc3\xa9")"},  // UTF-8 too: ASCII only
      {std::string(24, 'z'), R"(found "zzzzzzzzzzzzzzzzzzzzzzzz")"},
      {std::string(25, 'z'), R"(found "zzzzzzzzzzzzzzzzzzzzzzzz...")"},
      {std::string(40, '1') + "\r\n", R"(found "111111111111111111111111...")"},
      {std::string(32, '\x80'), R"(found "\x80\x80\x80\x80\x80\x80...")"},
  };
  for (const Case& c : cases) {
    Put(c.bytes);
    const ScoreRead read = ReadScoreFile(path_);
    EXPECT_EQ(read.error, file_error::NotANumber) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(read.reason, c.reason) << ::testing::PrintToString(c.bytes);
  }
}

// Two games, each started when the file held 0, quit one after the other in
// either order: the higher best score stays.
TEST_F(ScoreFileTest, TwoGamesNeverLowerTheBestScore) {
  for (const bool higher_first : {true, false}) {
    Put("0\r\n");
    const std::int32_t order[2][2] = {{30007141, 0}, {0, 30007141}};
    // A save that would lower the score still reports success: with the higher score first,
    // writing 0 returns no error and leaves 30007141.
    for (const std::int32_t best : order[higher_first ? 0 : 1])
      ASSERT_EQ(WriteScoreFile(path_, best).error, 0);
    EXPECT_EQ(Contents(), "30007141\r\n") << (higher_first ? "higher first" : "lower first");
  }
}

// A score file kept elsewhere through a link (a chain of two, relative) is
// saved there: the links stay links, and a new file gets 0644 less the umask.
TEST_F(ScoreFileTest, SavingThroughALinkKeepsTheLink) {
  fs::create_directories(dir_ / "elsewhere");
  // Relative targets resolve from the folder holding the link, hence the "../" here and the bare
  // name in the next link. The chain ends at a file that does not exist yet, so the save has to
  // create it there.
  fs::create_symlink("../elsewhere/middle.pkm", path_);
  fs::create_symlink("kept.pkm", dir_ / "elsewhere" / "middle.pkm");
  // The umask belongs to the whole process, so it is put back before any assertion can leave the
  // test. 0644 less 027 gives the 0640 expected below.
  const mode_t old_mask = ::umask(027);
  const FileResult written = WriteScoreFile(path_, 42);
  ::umask(old_mask);
  ASSERT_EQ(written.error, 0) << written.reason;
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_TRUE(fs::is_symlink(dir_ / "elsewhere" / "middle.pkm"));
  EXPECT_EQ(testing::ReadAll(dir_ / "elsewhere" / "kept.pkm"), "42\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "elsewhere" / "kept.pkm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A file that is there keeps its mode.
  fs::permissions(dir_ / "elsewhere" / "kept.pkm", fs::perms(0604));
  // 43 beats the 42 on file; a lower score would not be written, and the mode check would prove
  // nothing.
  ASSERT_EQ(WriteScoreFile(path_, 43).error, 0);
  ASSERT_EQ(::stat((dir_ / "elsewhere" / "kept.pkm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Contents(), "43\r\n");
}

// A pipe or a device at the score file's name is never written to nor
// replaced (as root, a link to /dev/zero must not replace the device).
TEST_F(ScoreFileTest, APipeOrADeviceIsNeverReplaced) {
  // Nobody holds the other end, so an ordinary blocking open for writing would hang here.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
  FileResult written = WriteScoreFile(path_, 7);
  EXPECT_EQ(written.error, file_error::AccessDenied);
  EXPECT_EQ(written.reason, "not a regular file");
  EXPECT_TRUE(fs::is_fifo(path_));
  fs::remove(path_);
  fs::create_symlink("/dev/null", path_);
  written = WriteScoreFile(path_, 7);
  EXPECT_EQ(written.error, file_error::AccessDenied);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(path_));
}

TEST_F(ScoreFileTest, BlanksThenANumberUpToTheSizeLimit) {
  // 4090 blanks + 2 line-end bytes + 4 digits = 4096 bytes, exactly 4 KiB, which is still read.
  // One more blank makes 4097, and the file is refused although it holds a valid number.
  Put(std::string(4090, ' ') + "\r\n" + "4242");
  EXPECT_EQ(ReadScoreFile(path_).value, 4242);
  Put(std::string(4091, ' ') + "\r\n" + "4242");
  const ScoreRead over = ReadScoreFile(path_);
  EXPECT_EQ(over.error, file_error::AccessDenied);
  EXPECT_EQ(over.reason, "larger than 4 KiB");
}

TEST_F(ScoreFileTest, FolderNamedLikeTheFileIsRefused) {
  fs::create_directory(path_);
  const ScoreRead read = ReadScoreFile(path_);
  EXPECT_EQ(read.error, file_error::AccessDenied);
  EXPECT_EQ(read.reason, "Is a directory");
  const FileResult written = WriteScoreFile(path_, 1);
  EXPECT_EQ(written.error, file_error::AccessDenied);
  EXPECT_EQ(written.reason, "Is a directory");
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(ScoreFileTest, ReadOnlyFileIsLeftAsItWas) {
  Put("100\r\n");
  // No other user is needed here: the refusal is expected even when root runs the tests, whom the
  // mode bits alone would not stop. 999 is above 100, so the score comparison can't be what keeps
  // the file.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const FileResult written = WriteScoreFile(path_, 999);
  EXPECT_EQ(written.error, file_error::AccessDenied);
  EXPECT_EQ(written.reason, "the file is read-only");
  EXPECT_EQ(Contents(), "100\r\n");
  EXPECT_EQ(ReadScoreFile(path_).value, 100);
}

TEST_F(ScoreFileTest, UnreadableFileGivesTheSystemsReason) {
  Put("100\r\n");
  fs::permissions(path_, fs::perms::owner_write);
  ASSERT_TRUE(testing::HandToCheckingUser(dir_) && testing::HandToCheckingUser(path_));
  // Root can read a file whatever its mode, so the read runs as another user, who is first handed
  // the folder and the file. Code and reason are joined because one string comes back as the
  // report.
  const testing::CheckRun run = testing::AsCheckingUser([&] {
    const ScoreRead read = ReadScoreFile(path_);
    return std::to_string(read.error) + " " + read.reason;
  });
  if (!run.ran) GTEST_SKIP() << run.report;
  EXPECT_EQ(run.report, std::to_string(file_error::AccessDenied) + " Permission denied");
}

TEST_F(ScoreFileTest, RewriteKeepsTheFilesPermissions) {
  Put("1\r\n");
  // With a usual umask of 022 a new file would get 0644, so 0600 shows whether the old mode was
  // carried over.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(WriteScoreFile(path_, 2).error, 0);
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace pakumo
