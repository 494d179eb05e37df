/*
 * Drives the game's form from start-up to close against a pretend desktop and real files, checking
 * what it shows, saves and deletes. MakeForm hands the form pointers to the fixture's own parts,
 * so a test reads the outcome from desktop_, from form.game() or from the files under data. A test
 * writes its score and switch files before FormCreate, which acts on them; the score goes back to
 * disk at the close. The file names are relative, so the current directory decides which files are
 * used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/catalogue.h"
#include "app/form.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// Keeps what the form last asked for and counts the pictures presented; errors holds the boxes in
// the order they came, so a test can tell a start-up error from one at the close.
class FakeDesktop : public Desktop {
 public:
  int ScreenWidth() const override { return width; }
  int ScreenHeight() const override { return height; }
  void PlaceWindow(int l, int t) override {
    left = l;
    top = t;
  }
  void SetApplicationTitle(std::string_view t) override { title = t; }
  std::string_view ApplicationTitle() const override { return title; }
  void HideCursor() override { cursor_hidden = true; }
  void HideWindow() override { hidden = true; }
  void ShowErrorBox(std::string_view message) override { errors.emplace_back(message); }
  void Present(const Surface&) override { ++presents; }

  int width = 1024, height = 768;
  int left = 0, top = 0;
  std::string title = "pakumo";
  bool cursor_hidden = false, hidden = false;
  std::vector<std::string> errors;
  int presents = 0;
};

class NoInput : public InputDevice {
 public:
  InputStates Read() override { return states; }
  InputStates states = 0;
};

// Runs each test in a fresh current directory holding a data folder.
class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("pakumo-form-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // A parameterised test's name, such as CentresOn400By420/0, holds a slash and adds a folder
    // level, so all levels must be made.
    fs::create_directories(dir_ / "data");
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the folder before removing it, or the next SetUp would ask for a current directory
    // that is gone.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  TForm1 MakeForm() {
    return TForm1(Components{&desktop_, &surface_, &player_, &list_, &timer_, &wave_, &input_});
  }
  // Binary here and in Read, so that "\r\n" is compared as the bytes on disk.
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path old_, dir_;
  FakeDesktop desktop_;
  Surface surface_;
  ImageList list_;
  WaveList wave_{nullptr, SoundCount};
  Player player_{nullptr};
  FrameTimer timer_{0};
  NoInput input_;
};

// A missing score file gives one error box, yet the game goes on to the title with a best score of
// 0, and closing creates the file.
TEST_F(FormTest, FirstRunWithoutScoreFile) {
  TForm1 form = MakeForm();
  form.FormCreate();
  ASSERT_EQ(desktop_.errors.size(), 1u);
  EXPECT_NE(desktop_.errors[0].find("File not found"), std::string::npos);
  EXPECT_EQ(form.game().s.HighScore, 0);
  EXPECT_FALSE(desktop_.cursor_hidden);
  EXPECT_EQ(desktop_.title, "pakumo");
  EXPECT_EQ(form.game().s.Scene, SceneToTitle);
  form.game().s.HighScore = 4321;
  std::uint16_t esc = 27;
  form.FormKeyDown(esc);
  EXPECT_TRUE(form.closed());
  EXPECT_TRUE(desktop_.hidden);
  EXPECT_EQ(Read("data/ranking.pkm"), "4321\r\n");
}

TEST_F(FormTest, GoodScoreFileSetsTitleAndHidesCursor) {
  // Blanks around the number are allowed.
  Write("data/ranking.pkm", "  12345  \r\n");
  TForm1 form = MakeForm();
  form.FormCreate();
  EXPECT_TRUE(desktop_.errors.empty());
  EXPECT_EQ(form.game().s.HighScore, 12345);
  EXPECT_EQ(desktop_.title, Caption);
  EXPECT_TRUE(desktop_.cursor_hidden);
}

TEST_F(FormTest, NotANumberEndsStartUpWithBestScoreZero) {
  Write("data/ranking.pkm", "lots of fruit\r\n");
  TForm1 form = MakeForm();
  form.FormCreate();
  ASSERT_EQ(desktop_.errors.size(), 1u);
  // 106 is the number shown for file_error::NotANumber.
  EXPECT_NE(desktop_.errors[0].find("106"), std::string::npos);
  EXPECT_EQ(form.game().s.HighScore, 0);
  EXPECT_FALSE(desktop_.cursor_hidden);
}

// The read in FormCreate gives the first error, the write in FormClose the second; saving must not
// create the folder.
TEST_F(FormTest, MissingDataFolderIsPathNotFoundBothWays) {
  fs::remove_all("data");
  TForm1 form = MakeForm();
  form.FormCreate();
  form.FormClose();
  ASSERT_EQ(desktop_.errors.size(), 2u);
  EXPECT_NE(desktop_.errors[0].find("Path not found"), std::string::npos);
  EXPECT_NE(desktop_.errors[1].find("Path not found"), std::string::npos);
  EXPECT_FALSE(fs::exists("data"));
}

TEST_F(FormTest, OtherKeysDoNotClose) {
  TForm1 form = MakeForm();
  form.FormCreate();
  for (std::uint16_t key : std::initializer_list<std::uint16_t>{13, 90, 32, 112}) {
    std::uint16_t copy = key;
    form.FormKeyDown(copy);
    // A key that does not close the form must come back unchanged.
    EXPECT_EQ(copy, key);
  }
  EXPECT_FALSE(form.closed());
}

TEST_F(FormTest, FpsSwitchHoldsForOneRun) {
  Write("data/ranking.pkm", "0\r\n");
  // An empty file is enough: its presence turns ShowFps on, and closing deletes it.
  Write("data/fps.txt", "");
  {
    TForm1 form = MakeForm();
    form.FormCreate();
    EXPECT_EQ(form.game().s.ShowFps, 1);
    form.FormClose();
  }
  EXPECT_FALSE(fs::exists("data/fps.txt"));
  TForm1 form = MakeForm();
  form.FormCreate();
  EXPECT_EQ(form.game().s.ShowFps, 0);
  EXPECT_TRUE(desktop_.errors.empty());
}

TEST_F(FormTest, SwitchFileGoneAtCloseStillSavesTheScore) {
  Write("data/ranking.pkm", "10\r\n");
  Write("data/fps.txt", "");
  TForm1 form = MakeForm();
  form.FormCreate();
  // The close still tries to delete the switch file seen at start-up; that error must not stop the
  // save of 20.
  fs::remove("data/fps.txt");
  form.game().s.HighScore = 20;
  form.FormClose();
  ASSERT_EQ(desktop_.errors.size(), 1u);
  EXPECT_NE(desktop_.errors[0].find("File not found"), std::string::npos);
  EXPECT_EQ(Read("data/ranking.pkm"), "20\r\n");
}

struct Placement {
  int width, height, left, top;
};

class PlacementTest : public FormTest, public testing::WithParamInterface<Placement> {};

// Left is (width - 400) / 2 and top (height - 420) / 2: 1024 by 768 gives 312 and 174. A smaller
// screen gives negative places, 398 by 400 giving -1 and -10, and an odd rest loses its half, 401
// by 421 giving 0 and 0.
TEST_P(PlacementTest, CentresOn400By420) {
  desktop_.width = GetParam().width;
  desktop_.height = GetParam().height;
  TForm1 form = MakeForm();
  form.FormCreate();
  EXPECT_EQ(desktop_.left, GetParam().left);
  EXPECT_EQ(desktop_.top, GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         testing::Values(Placement{1024, 768, 312, 174}, Placement{640, 480, 120, 30},
                                         Placement{398, 400, -1, -10}, Placement{1920, 1080, 760, 330},
                                         Placement{401, 421, 0, 0}));

// Five ticks give five pictures, so FormCreate itself presents none; the ticks also take the scene
// from SceneToTitle to SceneTitle.
TEST_F(FormTest, EveryTickPresentsOnce) {
  TForm1 form = MakeForm();
  form.FormCreate();
  for (int i = 0; i < 5; ++i) form.TimerTimer();
  EXPECT_EQ(desktop_.presents, 5);
  EXPECT_EQ(form.game().s.Scene, SceneTitle);
}

}  // namespace
}  // namespace pakumo
