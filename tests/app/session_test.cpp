// The session from start-up to close, over a port that writes down every
// call: the window's place, the title and cursor, the score file and the
// frame-rate switch in the current directory, the error box, and the sounds
// and tunes each tick asks for.
#include "app/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/file_errors.h"
#include "engine/call_log.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "game/core/catalogue.h"
#include "game/core/game_state.h"
#include "support/recording_port.h"
#include "support/scratch.h"
#include "support/unprivileged.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RecordingPort;
// Port calls and log items, one string each.
using Lines = std::vector<std::string>;

// Runs each test in a fresh current directory holding a data folder.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories("data"); }
  Session MakeSession(CallLog* log = nullptr) { return Session(port_, ImageList{}, timer_, log); }
  // A file of the current directory by its full name, as messages give it.
  static std::string Here(const std::string& name) {
    return fs::current_path().string() + "/" + name;
  }

  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  testing::InScratchFolder scratch_{"pakumo-session"};
  RecordingPort port_;  // a 640 x 480 screen unless a test says otherwise
  FrameTimer timer_{0};
};

// ---- start-up and close ---------------------------------------------------

TEST_F(SessionTest, FirstRunWithoutScoreFileShowsTheErrorAndStillSavesAtClose) {
  Session session = MakeSession();
  session.Start();
  // Start-up ends at the error: the title stays the platform's and the
  // cursor shows.
  EXPECT_EQ(port_.calls,
            (Lines{"place 120 30", "error File not found (I/O error 2): " +
                                       Here("data/ranking.pkm") + " (No such file or directory)"}));
  EXPECT_EQ(session.game().s.HighScore, 0);
  EXPECT_EQ(session.game().s.Scene, SceneToTitle);

  session.game().s.HighScore = 4321;
  port_.calls.clear();
  session.Escape();
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(port_.calls, (Lines{"hide window"}));
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "4321\r\n");
}

// A game watched rather than played: the score file is read as at any
// start, and left as it was at close whatever the game scored.
TEST_F(SessionTest, ASessionThatKeepsNoScoreReadsTheFileAndNeverWritesIt) {
  Write("data/ranking.pkm", "500\r\n");
  Session session = MakeSession();
  session.set_keeps_score(false);
  session.Start();
  EXPECT_EQ(session.game().s.HighScore, 500);
  session.game().s.HighScore = 128604989;
  session.Escape();
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "500\r\n");
}

TEST_F(SessionTest, GoodScoreFileSetsTitleAndHidesCursor) {
  Write("data/ranking.pkm", "  12345  \r\n");
  Session session = MakeSession();
  session.Start();
  EXPECT_EQ(port_.calls, (Lines{"place 120 30", "title pakumo! Ver.2.65", "hide cursor"}));
  EXPECT_EQ(session.game().s.HighScore, 12345);
}

TEST_F(SessionTest, NotANumberEndsStartUpWithBestScoreZero) {
  Write("data/ranking.pkm", "lots of fruit\r\n");
  Session session = MakeSession();
  session.Start();
  EXPECT_EQ(port_.calls,
            (Lines{"place 120 30", "error Invalid numeric input (I/O error 106): " +
                                       Here("data/ranking.pkm") + " (found \"lots\")"}));
  EXPECT_EQ(session.game().s.HighScore, 0);
}

// Whatever the score file holds that the save can't read as a score is
// copied beside it before the save goes over it: at most one copy, as that
// file was when saved over, and one line says so. What stands there at the
// close decides, whatever start-up found: a file edited by hand while the
// game ran is kept too. A copy that can't be made leaves the file as it was,
// and the error box says so.
struct BadCopyCase {
  const char* name;
  std::string score;     // the score file at start
  const char* copy;      // ranking.pkm.bad before; nullptr: none, "/": a folder
  bool watched;          // the session keeps no score
  const char* at_close;  // written over the score file just before the close; nullptr: nothing
  std::string saved;     // the score file after close
  const char* kept;      // ranking.pkm.bad after; nullptr: none; "=": what stood there at close
  const char* line;      // the start of what standard error got; "" for nothing
  const char* box;       // the error box's reason at close; "" for none
};

void PrintTo(const BadCopyCase& c, std::ostream* os) { *os << c.name; }

class BadScoreCopyTest : public SessionTest, public ::testing::WithParamInterface<BadCopyCase> {};

TEST_P(BadScoreCopyTest, KeepsWhatTheFileHeldBeforeSavingOverIt) {
  const BadCopyCase& c = GetParam();
  Write("data/ranking.pkm", c.score);
  if (c.copy != nullptr && std::string(c.copy) == "/") {
    fs::create_directory("data/ranking.pkm.bad");
  } else if (c.copy != nullptr) {
    Write("data/ranking.pkm.bad", c.copy);
  }
  Session session = MakeSession();
  session.set_keeps_score(!c.watched);
  session.Start();
  session.game().s.HighScore = 300;
  if (c.at_close != nullptr) Write("data/ranking.pkm", c.at_close);
  const std::string at_close = ReadAll("data/ranking.pkm");
  port_.calls.clear();
  ::testing::internal::CaptureStderr();
  session.Escape();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadAll("data/ranking.pkm"), c.saved);
  if (c.kept == nullptr) {
    EXPECT_FALSE(fs::is_regular_file("data/ranking.pkm.bad"));
  } else {
    EXPECT_EQ(ReadAll("data/ranking.pkm.bad"), std::string(c.kept) == "=" ? at_close : c.kept);
  }
  EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
  EXPECT_EQ(err.empty() ? 0 : std::count(err.begin(), err.end(), '\n'), *c.line == '\0' ? 0 : 1)
      << err;
  Lines calls{"hide window"};
  if (*c.box != '\0')
    calls.push_back("error File access denied (I/O error 5): " + Here("data/ranking.pkm") + " (" +
                    c.box + ")");
  EXPECT_EQ(port_.calls, calls);
  std::vector<std::string> left;  // nothing else is left in the folder
  for (const auto& entry : fs::directory_iterator("data"))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, c.kept != nullptr || c.copy != nullptr ? (Lines{"ranking.pkm", "ranking.pkm.bad"})
                                                         : (Lines{"ranking.pkm"}));
}

constexpr const char* KeptLine = "pakumo: the unreadable score file is kept as ";

// A file over the 4 KiB a score file may take, though it starts with a
// higher score: read, it would be refused.
const std::string TooLarge = "999999999\r\n" + std::string(5000, ' ');

// A mebibyte of every byte value in turn.
std::string Binary() {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScoreCopyTest,
    ::testing::Values(
        BadCopyCase{"Garbage", "lots of fruit\r\n", nullptr, false, nullptr, "300\r\n",
                    "lots of fruit\r\n", KeptLine, ""},
        BadCopyCase{"FlippedDigit", "12a45\r\n", nullptr, false, nullptr, "300\r\n", "12a45\r\n",
                    KeptLine, ""},
        BadCopyCase{"SameCopyAlreadyThere", "12a45\r\n", "12a45\r\n", false, nullptr, "300\r\n",
                    "12a45\r\n", KeptLine, ""},
        BadCopyCase{"AnEarlierBadFilesCopy", "12a45\r\n", "older\r\n", false, nullptr, "300\r\n",
                    "12a45\r\n", KeptLine, ""},
        BadCopyCase{"AGoodFileIsNotCopied", "100\r\n", nullptr, false, nullptr, "300\r\n", nullptr,
                    "", ""},
        BadCopyCase{"AGoodFileLeavesAnOldCopyAlone", "100\r\n", "older\r\n", false, nullptr,
                    "300\r\n", "older\r\n", "", ""},
        BadCopyCase{"WatchedNothingIsSavedSoNothingCopied", "12a45\r\n", nullptr, true, nullptr,
                    "12a45\r\n", nullptr, "", ""},
        BadCopyCase{"NoCopyNoSave", "12a45\r\n", "/", false, nullptr, "12a45\r\n", nullptr, "",
                    "it holds no score, and ranking.pkm.bad can't be written (Is a directory), "
                    "so it is not saved over"},
        // What start-up refused without calling it a number is kept too.
        BadCopyCase{"TooLarge", TooLarge, nullptr, false, nullptr, "300\r\n", "=", KeptLine, ""},
        BadCopyCase{"AMebibyteOfBinary", Binary(), nullptr, false, nullptr, "300\r\n", "=",
                    KeptLine, ""},
        // Edited by hand while the game ran.
        BadCopyCase{"EditedToGarbage", "100\r\n", nullptr, false, "lots of fruit\r\n", "300\r\n",
                    "=", KeptLine, ""},
        BadCopyCase{"EditedToAHigherScore", "100\r\n", nullptr, false, "5000\r\n", "5000\r\n",
                    nullptr, "", ""},
        // Mended by hand while the game ran: nothing left to keep.
        BadCopyCase{"MendedToAScore", "12a45\r\n", nullptr, false, "200\r\n", "300\r\n", nullptr,
                    "", ""}),
    [](const ::testing::TestParamInfo<BadCopyCase>& p) { return std::string(p.param.name); });

// Two copies of the game started on a file holding no number, both quit:
// the first keeps the file and saves over it; the second finds a score
// there and keeps nothing. Before, the second copied the first's fresh file
// over the only copy of the bad one.
TEST_F(SessionTest, TwoGamesStartedOnABadFileKeepItOnce) {
  Write("data/ranking.pkm", "hello\r\n");
  Session first = MakeSession();
  Session second = MakeSession();
  first.Start();
  second.Start();
  ::testing::internal::CaptureStderr();
  first.Escape();
  second.Escape();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadAll("data/ranking.pkm.bad"), "hello\r\n");
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "0\r\n");
  EXPECT_EQ(err, std::string(KeptLine) + Here("data/ranking.pkm.bad") +
                     " before the best score is saved\n");
}

// A score file the save can't even copy is not saved over: the best score
// of this run is given up, the file is left as it was, and the error box
// says why. A link loop was replaced by a regular file without a word; a
// file too large to copy was saved over.
struct UncopiableCase {
  const char* name;
  const char* make;  // shell commands in data/ making ranking.pkm
  int code;          // the error box's code
  const char* box;   // its wording and the start of its reason
};

void PrintTo(const UncopiableCase& c, std::ostream* os) { *os << c.name; }

class UncopiableScoreFile : public SessionTest,
                            public ::testing::WithParamInterface<UncopiableCase> {};

TEST_P(UncopiableScoreFile, IsLeftAsItWasAndTheBoxSaysWhy) {
  const UncopiableCase& c = GetParam();
  ASSERT_EQ(testing::Shell(std::string("cd data && ") + c.make).status, 0);
  const std::string before = testing::Shell("stat -c '%F %s' data/ranking.pkm").out;
  Session session = MakeSession();
  session.Start();
  session.game().s.HighScore = 300;
  port_.calls.clear();
  session.Escape();
  EXPECT_EQ(testing::Shell("stat -c '%F %s' data/ranking.pkm").out, before);
  EXPECT_EQ(fs::exists("data/ranking.pkm.bad"), false);
  ASSERT_EQ(port_.calls.size(), 2u);
  const std::string box =
      "error " + FileErrorMessage(c.code) + ": " + Here("data/ranking.pkm") + " (" + c.box;
  EXPECT_EQ(port_.calls[1].rfind(box, 0), 0u) << port_.calls[1];
  EXPECT_NE(port_.calls[1].find(" it is not saved over)"), std::string::npos) << port_.calls[1];
}

INSTANTIATE_TEST_SUITE_P(
    Table, UncopiableScoreFile,
    ::testing::Values(UncopiableCase{"LinkLoop", "ln -s ranking.pkm ranking.pkm", 40,
                                     "Too many levels of symbolic links, so no copy"},
                      UncopiableCase{"LinkLoopOfTwo",
                                     "ln -s loop ranking.pkm && ln -s ranking.pkm loop", 40,
                                     "Too many levels of symbolic links, so no copy"},
                      UncopiableCase{"TwoGibibytes", "truncate -s 2G ranking.pkm",
                                     file_error::AccessDenied, "larger than 16 MiB, so no copy"}),
    [](const ::testing::TestParamInfo<UncopiableCase>& p) { return std::string(p.param.name); });

// A score file the player may write but not read (mode 0200) can't be
// copied either: before, it was saved over.
TEST_F(SessionTest, AFileThePlayerCantReadIsNotSavedOver) {
  Write("data/ranking.pkm", "999999\r\n");
  fs::permissions("data/ranking.pkm", fs::perms::owner_write);
  ASSERT_TRUE(testing::HandToCheckingUser(fs::current_path()) &&
              testing::HandToCheckingUser("data") &&
              testing::HandToCheckingUser("data/ranking.pkm"));
  const testing::CheckRun run = testing::AsCheckingUser([&] {
    Session session = MakeSession();
    session.Start();
    session.game().s.HighScore = 300;
    port_.calls.clear();
    session.Escape();
    return port_.calls.back();
  });
  if (!run.ran) GTEST_SKIP() << run.report;
  EXPECT_EQ(run.report, "error File access denied (I/O error 5): " + Here("data/ranking.pkm") +
                            " (Permission denied, so no copy of it can be kept and it is not saved "
                            "over)");
  fs::permissions("data/ranking.pkm", fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "999999\r\n");
}

TEST_F(SessionTest, MissingDataFolderIsPathNotFoundBothWays) {
  fs::remove_all("data");
  Session session = MakeSession();
  ::testing::internal::CaptureStderr();
  session.Start();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  session.Close();
  const std::string error = "error Path not found (I/O error 3): " + Here("data/ranking.pkm") +
                            " (No such file or directory)";
  EXPECT_EQ(port_.calls, (Lines{"place 120 30", error, "hide window", error}));
  EXPECT_FALSE(fs::exists("data")) << "the folder is never created";
  // Besides the error box, one line on how to start the game properly.
  EXPECT_EQ(printed, "pakumo: there is no data folder in " + fs::current_path().string() +
                         "; start the game with the launcher \"pakumo\" (it prepares "
                         "~/.local/share/pakumo) or with ./play.sh from the source folder\n");
}

TEST_F(SessionTest, NoHintWhenTheDataFolderIsThere) {
  Session session = MakeSession();
  ::testing::internal::CaptureStderr();
  session.Start();
  session.Close();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(port_.Calls("error").size(), 1u) << "the missing score file is still reported";
}

TEST_F(SessionTest, ControlBytesInTheFolderAreEscaped) {
  fs::create_directories("two\nlines\x1b/data");
  fs::current_path("two\nlines\x1b");
  Session session = MakeSession();
  session.Start();
  const std::string folder = fs::current_path().parent_path().string();
  EXPECT_EQ(port_.Calls("error"), (Lines{"error File not found (I/O error 2): " + folder +
                                         "/two\\x0alines\\x1b/data/ranking.pkm (No such file or "
                                         "directory)"}));
}

TEST_F(SessionTest, OnlyEscapeClosesAndOnlyOnce) {
  Write("data/ranking.pkm", "7\r\n");
  Session session = MakeSession();
  session.Start();
  // The game's keys reach the session as input: none of them closes it.
  for (int state = 0; state < InputStateCount; ++state) {
    session.Tick(InputStates{1} << state);
    EXPECT_FALSE(session.closed()) << "input state " << state;
  }
  EXPECT_TRUE(port_.Calls("hide window").empty());

  session.Escape();
  session.Escape();  // a second press while the loop winds down
  EXPECT_TRUE(session.closed());
  EXPECT_EQ(port_.Calls("hide window"), (Lines{"hide window"}));
  EXPECT_TRUE(port_.Calls("error").empty());
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "7\r\n");
}

TEST_F(SessionTest, FpsSwitchHoldsForOneRun) {
  Write("data/ranking.pkm", "0\r\n");
  Write("data/fps.txt", "");
  {
    Session session = MakeSession();
    session.Start();
    EXPECT_EQ(session.game().s.ShowFps, 1);
    session.Close();
  }
  EXPECT_FALSE(fs::exists("data/fps.txt"));
  Session session = MakeSession();
  session.Start();
  EXPECT_EQ(session.game().s.ShowFps, 0);
  EXPECT_TRUE(port_.Calls("error").empty());
}

TEST_F(SessionTest, SwitchFileGoneAtCloseStillSavesTheScore) {
  Write("data/ranking.pkm", "10\r\n");
  Write("data/fps.txt", "");
  Session session = MakeSession();
  session.Start();
  fs::remove("data/fps.txt");
  session.game().s.HighScore = 20;
  port_.calls.clear();
  session.Close();
  EXPECT_EQ(port_.calls,
            (Lines{"hide window", "error File not found (I/O error 2): " + Here("data/fps.txt") +
                                      " (No such file or directory)"}));
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "20\r\n");
}

TEST_F(SessionTest, SaveRefusedAtCloseNamesTheFile) {
  Write("data/ranking.pkm", "10\r\n");
  Session session = MakeSession();
  session.Start();
  fs::permissions("data/ranking.pkm", fs::perms::owner_read);
  port_.calls.clear();
  session.Close();
  EXPECT_EQ(port_.calls,
            (Lines{"hide window", "error File access denied (I/O error 5): " +
                                      Here("data/ranking.pkm") + " (the file is read-only)"}));
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "10\r\n");
}

// A frontend whose files live apart from where it runs names the game's
// folder: the score file and the frame-rate switch are that folder's, and
// the current directory is left alone.
TEST_F(SessionTest, AFolderOfItsOwnHoldsTheScoreFileAndTheSwitch) {
  fs::create_directories("elsewhere/data");
  Write("elsewhere/data/ranking.pkm", "70\r\n");
  Write("elsewhere/data/fps.txt", "");
  Write("data/ranking.pkm", "5\r\n");
  Session session = MakeSession();
  session.set_folder(Here("elsewhere"));
  session.Start();
  EXPECT_EQ(session.game().s.HighScore, 70);
  EXPECT_EQ(session.game().s.ShowFps, 1);
  session.game().s.HighScore = 80;
  session.Close();
  EXPECT_EQ(ReadAll("elsewhere/data/ranking.pkm"), "80\r\n");
  EXPECT_FALSE(fs::exists("elsewhere/data/fps.txt"));
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "5\r\n");
  EXPECT_TRUE(port_.Calls("error").empty());

  Session missing = MakeSession();
  missing.set_folder(Here("nowhere"));
  missing.Start();
  EXPECT_EQ(port_.Calls("error"),
            (Lines{"error Path not found (I/O error 3): " + Here("nowhere/data/ranking.pkm") +
                   " (No such file or directory)"}));
}

// Saving before the close: the best score is on disk at once, never lower
// than what the file holds, a file that held no number is kept first, and
// a watched game saves nothing.
TEST_F(SessionTest, SaveScoreWritesTheBestScoreNowAsTheCloseWould) {
  Write("data/ranking.pkm", "12a45\r\n");
  Session session = MakeSession();
  session.Start();
  session.game().s.HighScore = 300;
  ::testing::internal::CaptureStderr();
  session.SaveScore();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told.rfind("pakumo: the unreadable score file is kept as ", 0), 0u) << told;
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "300\r\n");
  EXPECT_EQ(ReadAll("data/ranking.pkm.bad"), "12a45\r\n");

  Write("data/ranking.pkm", "900\r\n");  // another game saved a higher one meanwhile
  session.game().s.HighScore = 400;
  session.SaveScore();
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "900\r\n");
  ::testing::internal::CaptureStderr();
  session.Close();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the bad file was kept once";
  EXPECT_EQ(ReadAll("data/ranking.pkm.bad"), "12a45\r\n");

  port_.calls.clear();
  Session watched = MakeSession();
  watched.set_keeps_score(false);
  watched.Start();
  watched.game().s.HighScore = 5000;
  watched.SaveScore();
  EXPECT_EQ(ReadAll("data/ranking.pkm"), "900\r\n");
  EXPECT_TRUE(port_.Calls("error").empty());
}

// The window is 400 x 420 and centred: (screen - window) div 2, which rounds
// towards zero, so a screen smaller than the window puts it off the top left.
struct Placement {
  const char* name;
  int width, height;
  int left, top;
};

void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.width << "x" << p.height << " -> (" << p.left << "," << p.top << ")";
}

class PlacementTest : public SessionTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, CentresTheWindowOnTheScreen) {
  port_.screen = {GetParam().width, GetParam().height};
  Session session = MakeSession();
  session.Start();
  ASSERT_FALSE(port_.calls.empty());
  EXPECT_EQ(port_.calls.front(),
            "place " + std::to_string(GetParam().left) + " " + std::to_string(GetParam().top));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         ::testing::Values(Placement{"XGA", 1024, 768, 312, 174},
                                           Placement{"VGA", 640, 480, 120, 30},
                                           Placement{"FullHd", 1920, 1080, 760, 330},
                                           Placement{"OneOverBoth", 401, 421, 0, 0},
                                           Placement{"NarrowerAndShorter", 398, 400, -1, -10},
                                           // -3 div 2 is -1, not -2
                                           Placement{"OddShortfall", 397, 417, -1, -1}),
                         [](const ::testing::TestParamInfo<Placement>& p) {
                           return std::string(p.param.name);
                         });

// ---- ticks and tunes --------------------------------------------------------

TEST_F(SessionTest, TicksRunTheGameAndCarryItsTunesAndSoundsThroughThePort) {
  Write("data/ranking.pkm", "0\r\n");
  Session session = MakeSession();
  session.Start();
  port_.calls.clear();

  const std::string tune = "open " + fs::current_path().string() + "/pakumo_title.mid";
  session.Tick(0);
  EXPECT_EQ(session.game().s.Scene, SceneTitle);
  EXPECT_EQ(port_.calls, (Lines{tune, "play notice"}));
  for (int i = 0; i < 4; ++i) session.Tick(0);
  EXPECT_EQ(session.game().s.Scene, SceneTitle);
  EXPECT_EQ(port_.calls, (Lines{tune, "play notice"})) << "nothing more on later ticks";

  // The title tune played to its end comes round again at once, between
  // ticks, and asks for its notice again.
  port_.calls.clear();
  port_.EndTune();
  ASSERT_TRUE(port_.TakeNotice());
  session.TuneEnded();
  EXPECT_EQ(port_.calls, (Lines{"play notice"}));

  // Eat on the title: the fall sound, and the title tune stops and closes.
  port_.calls.clear();
  session.Tick(InputButton1);
  EXPECT_EQ(session.game().s.Scene, SceneStart);
  EXPECT_EQ(port_.calls, (Lines{"sound 5", "stop", "close"}));  // 5: the fall
  EXPECT_TRUE(session.game().audio.sounds.empty()) << "the requests are carried out once";
  EXPECT_TRUE(session.game().audio.tunes.empty());

  // The stopped play's notice finds no music to go on with.
  port_.calls.clear();
  ASSERT_TRUE(port_.TakeNotice());
  session.TuneEnded();
  EXPECT_TRUE(port_.calls.empty());
}

TEST_F(SessionTest, WithALogEveryCallIsWrittenDownInTheTracesWords) {
  Write("data/ranking.pkm", "0\r\n");
  CallLog log;
  Session session = MakeSession(&log);
  session.Start();
  session.Tick(0);  // from start-up to the title: the tune starts, nothing is drawn
  EXPECT_EQ(CallLog::Items(log.draw()), Lines{});
  EXPECT_EQ(CallLog::Items(log.sound()), Lines{});
  EXPECT_EQ(CallLog::Items(log.music()),
            (Lines{R"(["open","pakumo_title.mid"])", R"(["play"])", R"(["notify",true])"}));

  log.Clear();
  session.Tick(0);  // the title: lime ground, the title and the prompt
  EXPECT_EQ(CallLog::Items(log.draw()),
            (Lines{R"(["fill",0,255,0])", R"(["pic",9,0,0,50])", R"(["pic",10,0,0,250])"}));
  EXPECT_EQ(CallLog::Items(log.music()), Lines{});

  log.Clear();
  session.Tick(InputButton1);
  EXPECT_EQ(CallLog::Items(log.sound()), Lines{"5"});  // the fall
  EXPECT_EQ(CallLog::Items(log.music()),
            (Lines{R"(["notify",false])", R"(["stop"])", R"(["close"])"}));
}

}  // namespace
}  // namespace pakumo
