// When the open tune plays, holds and ends, on a clock set by hand: every
// case is exact and instant, and no sound font or audio device is needed.
#include "app/tune_clock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/recording_sound.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::RecordingSound;

using Calls = std::vector<std::string>;

// One note held for 240 ticks of 96 a beat at 120 beats a minute: 1250 ms.
std::string TuneOf1250Ms() {
  return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) +
         std::string("MTrk\0\0\0\x0d\0\x90\x3c\x64\x81\x70\x80\x3c\0\0\xff\x2f\0", 21);
}

class TuneClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteAll(Path("tune.mid"), TuneOf1250Ms());
    tunes_.set_device(&sound_);
  }
  std::string Path(const std::string& name) const { return (scratch_.path() / name).string(); }
  // The time moves on to `ms`; the notices the session hears of then.
  int At(std::uint32_t ms) {
    clock_.now = ms;
    int notices = 0;
    while (tunes_.TakeNotice()) ++notices;
    return notices;
  }
  void OpenAndPlay(bool notice) {
    ASSERT_TRUE(tunes_.Open(Path("tune.mid").c_str()));
    tunes_.Play(notice);
  }

  testing::ScratchFolder scratch_{"pakumo-tune-clock"};
  SetClock clock_{0};
  RecordingSound sound_;
  TuneClock tunes_{clock_};
};

TEST_F(TuneClockTest, APlayEndsAfterTheTunesLengthWithOneNoticeAndTheNextPlayRewinds) {
  OpenAndPlay(true);
  EXPECT_EQ(sound_.Calls("load"), Calls{"load tune.mid"});
  EXPECT_EQ(tunes_.MsUntilEnd(), 1250u);
  EXPECT_EQ(At(1249), 0);
  EXPECT_EQ(tunes_.MsUntilEnd(), 1u);
  EXPECT_EQ(At(1250), 1);
  EXPECT_FALSE(tunes_.playing());
  EXPECT_EQ(At(5000), 0) << "one notice only";
  tunes_.Play(false);  // from the end: from the beginning again
  EXPECT_EQ(At(6249), 0);
  EXPECT_EQ(At(6250), 0) << "it ends, but asked for no notice";
  EXPECT_EQ(sound_.Calls("tune"), (Calls{"tune start", "tune halt", "tune start", "tune halt"}));
}

// A stop keeps the place and stops the clock; a play goes on from there.
// A stop or close that interrupts a play asking for a notice brings it.
TEST_F(TuneClockTest, AStopKeepsThePlaceAndAnInterruptedPlayIsNoticed) {
  OpenAndPlay(true);
  At(400);
  tunes_.Stop();
  EXPECT_EQ(At(400), 1) << "the interrupted play's notice";
  EXPECT_EQ(tunes_.MsUntilEnd(), UINT32_MAX);
  At(3000);
  tunes_.Play(true);
  EXPECT_EQ(tunes_.MsUntilEnd(), 850u) << "the stopped time was not counted";
  tunes_.Close();
  EXPECT_EQ(At(3000), 1);
  EXPECT_EQ(sound_.Calls("tune"),
            (Calls{"tune start", "tune pause", "tune resume 400", "tune halt"}));
  tunes_.Play(true);  // closed: nothing
  EXPECT_FALSE(tunes_.playing());
}

TEST_F(TuneClockTest, AHeldTuneKeepsItsPlaceAndItsEndClockStands) {
  OpenAndPlay(true);
  At(400);
  tunes_.Hold();
  tunes_.Hold();  // again: nothing more
  EXPECT_TRUE(tunes_.held());
  EXPECT_TRUE(tunes_.playing()) << "the game's play goes on, held";
  EXPECT_EQ(tunes_.MsUntilEnd(), UINT32_MAX) << "a held tune has no end to wake for";
  EXPECT_EQ(At(5000), 0) << "held past its length, it must not end";
  tunes_.Release();
  tunes_.Release();
  EXPECT_EQ(tunes_.MsUntilEnd(), 850u) << "the held time was not counted";
  EXPECT_EQ(At(5849), 0);
  EXPECT_EQ(At(5850), 1);
  EXPECT_EQ(sound_.Calls("tune"),
            (Calls{"tune start", "tune pause", "tune resume 400", "tune halt"}));
}

// What the game does while the tune is held still happens; what it stopped
// or closed stays so at the release.
struct WhileHeld {
  const char* name;
  void (*game)(TuneClock&, const std::string& tune);
  int notices;  // from the game's call; none from the hold itself
  bool playing;
  Calls after_hold;  // what the device was asked from the hold on
};

class HeldTune : public TuneClockTest, public ::testing::WithParamInterface<WhileHeld> {};

TEST_P(HeldTune, TheGamesOwnCallsStillWork) {
  OpenAndPlay(true);
  At(400);
  tunes_.Hold();
  sound_.calls.clear();
  GetParam().game(tunes_, Path("tune.mid"));
  EXPECT_EQ(At(600), GetParam().notices);
  tunes_.Release();
  EXPECT_EQ(tunes_.playing(), GetParam().playing);
  EXPECT_EQ(sound_.Calls("tune"), GetParam().after_hold);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldTune,
    ::testing::Values(
        WhileHeld{"Nothing", [](TuneClock&, const std::string&) {}, 0, true, {"tune resume 400"}},
        WhileHeld{"Stop", [](TuneClock& clock, const std::string&) { clock.Stop(); }, 1, false, {}},
        WhileHeld{"Close",
                  [](TuneClock& clock, const std::string&) { clock.Close(); },
                  1,
                  false,
                  {"tune halt"}},
        WhileHeld{"StopThenPlay",
                  [](TuneClock& clock, const std::string&) {
                    clock.Stop();
                    clock.Play(false);
                  },
                  1,
                  true,
                  {"tune resume 400"}},
        // A play begun while held starts from the beginning at the release.
        WhileHeld{"AnotherTune",
                  [](TuneClock& clock, const std::string& tune) {
                    clock.Close();
                    ASSERT_TRUE(clock.Open(tune.c_str()));
                    clock.Play(false);
                  },
                  1,
                  true,
                  {"tune halt", "tune start"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(TuneClockTest, HoldingWhileNothingPlaysIsHarmless) {
  tunes_.Hold();
  tunes_.Release();
  ASSERT_TRUE(tunes_.Open(Path("tune.mid").c_str()));
  tunes_.Hold();
  tunes_.Release();
  EXPECT_EQ(sound_.Calls("tune"), Calls{}) << "the release started a tune nobody played";
  EXPECT_EQ(At(2000), 0);
}

// ---- tunes that can't be played --------------------------------------------

struct BadTune {
  const char* name;
  std::string bytes;  // written as the tune, unless empty
  const char* told;   // in the line on standard error
};

class UnplayableTune : public TuneClockTest, public ::testing::WithParamInterface<BadTune> {};

TEST_P(UnplayableTune, DoesNotOpenAndIsToldOnceARun) {
  const std::string path = Path("bad.mid");
  if (!GetParam().bytes.empty()) testing::WriteAll(path, GetParam().bytes);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tunes_.Open(path.c_str()));
  EXPECT_FALSE(tunes_.Open(path.c_str()));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told.find('\n'), told.size() - 1) << "one line, once: " << told;
  EXPECT_NE(told.find(GetParam().told), std::string::npos) << told;
  EXPECT_NE(told.find(path), std::string::npos) << "names the file: " << told;
  tunes_.Play(true);
  tunes_.Stop();
  tunes_.Close();
  EXPECT_EQ(At(2000), 0);
  EXPECT_EQ(sound_.calls, Calls{}) << "the device heard of it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnplayableTune,
    ::testing::Values(
        BadTune{"Missing", "", "not found"},
        BadTune{"Damaged", std::string("MThd\xff\xff\x01\x02\x03", 9), "damaged"},
        // A blip of a few milliseconds: looping it would bring notices as
        // fast as they could be handled.
        BadTune{"TooShort",
                std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) +
                    std::string("MTrk\0\0\0\x0c\0\x90\x3c\x64\x04\x80\x3c\0\0\xff\x2f\0", 20),
                "too short"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A folder or a pipe of the tune's name is refused as it is opened, never
// waited on.
TEST_F(TuneClockTest, AFolderOrAPipeIsNoTune) {
  fs::create_directory(Path("folder.mid"));
  ASSERT_EQ(::mkfifo(Path("pipe.mid").c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tunes_.Open(Path("folder.mid").c_str()));
  TuneClock again{clock_};  // each kind of trouble is told once a clock
  again.set_device(&sound_);
  EXPECT_FALSE(again.Open(Path("pipe.mid").c_str()));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("folder.mid can't be read"), std::string::npos) << told;
  EXPECT_NE(told.find("pipe.mid can't be read"), std::string::npos) << told;
  EXPECT_EQ(sound_.calls, Calls{});
}

// A tune the game's folder lacks (or whose link there leads nowhere) is
// read from the folder PAKUMO_TUNE_DIR names: the launcher names the
// installed tunes there, for a player's folder it can't link them into. A
// tune in the game's folder still comes first, and a relative name is no
// folder.
TEST_F(TuneClockTest, ATuneTheFolderLacksIsReadWhereTheLauncherSays) {
  struct Case {
    const char* name;
    const char* in_folder;   // "tune": a tune of 1250 ms; "link": one leading nowhere; "": none
    const char* variable;    // "abs": the installed folder's full path
    std::uint32_t plays_ms;  // 0: doesn't open
  };
  const Case cases[] = {{"missing", "", "abs", 2500},
                        {"link_leading_nowhere", "link", "abs", 2500},
                        {"the_folders_own", "tune", "abs", 1250},
                        {"relative_variable", "", "installed", 0},
                        {"no_variable", "", nullptr, 0}};
  fs::create_directories(Path("installed"));
  // The installed tune: one note held twice as long.
  std::string longer = TuneOf1250Ms();
  longer[26] = '\x83';
  longer[27] = '\x60';  // 480 ticks: 2500 ms
  testing::WriteAll(Path("installed/title.mid"), longer);
  for (const Case& c : cases) {
    fs::remove(Path("title.mid"));
    if (std::string(c.in_folder) == "tune") testing::WriteAll(Path("title.mid"), TuneOf1250Ms());
    if (std::string(c.in_folder) == "link") fs::create_symlink("gone/title.mid", Path("title.mid"));
    if (c.variable == nullptr) {
      ::unsetenv("PAKUMO_TUNE_DIR");
    } else {
      const std::string folder = std::string(c.variable) == "abs" ? Path("installed") : c.variable;
      ::setenv("PAKUMO_TUNE_DIR", folder.c_str(), 1);
    }
    TuneClock tunes{clock_};
    tunes.set_device(&sound_);
    ::testing::internal::CaptureStderr();
    const bool opened = tunes.Open(Path("title.mid").c_str());
    const std::string told = ::testing::internal::GetCapturedStderr();
    ::unsetenv("PAKUMO_TUNE_DIR");
    EXPECT_EQ(opened, c.plays_ms != 0) << c.name;
    if (!opened) {
      EXPECT_NE(told.find(Path("title.mid") + " not found"), std::string::npos) << c.name << told;
      continue;
    }
    clock_.now = 0;
    tunes.Play(false);
    EXPECT_EQ(tunes.MsUntilEnd(), c.plays_ms) << c.name;
    EXPECT_EQ(told, "") << c.name;
  }
}

TEST_F(TuneClockTest, ADeviceThatCantPlayTunesReadsNoFile) {
  sound_.plays_tunes = false;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tunes_.Open(Path("nowhere.mid").c_str()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing to tell: no music anyway";
  sound_.plays_tunes = true;
  sound_.loads = false;
  EXPECT_FALSE(tunes_.Open(Path("tune.mid").c_str()));
  tunes_.Play(true);
  EXPECT_EQ(sound_.Calls("tune"), Calls{});
}

// A device with its tunes built in hands over their bytes: nothing is read
// from the tune's path, and the built-in copy is checked as a file would be.
TEST_F(TuneClockTest, ABuiltInTuneNeedsNoFileAndIsCheckedAsOne) {
  sound_.built_in = TuneOf1250Ms();
  ASSERT_TRUE(tunes_.Open(Path("nowhere.mid").c_str()));
  EXPECT_EQ(sound_.loaded_length_ms, 1250u);
  tunes_.Play(true);
  EXPECT_EQ(At(1250), 1);

  // What the device read of its tune when it was made decides: the bytes
  // are not read again.
  MidiFileInfo read_before;
  read_before.length_ms = 3000;
  sound_.built_in_info = &read_before;
  ASSERT_TRUE(tunes_.Open(Path("nowhere.mid").c_str()));
  EXPECT_EQ(sound_.loaded_length_ms, 3000u);
  read_before.length_ms = 100;  // too short to play, as any tune
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tunes_.Open(Path("nowhere.mid").c_str()));
  ::testing::internal::GetCapturedStderr();
  sound_.built_in_info = nullptr;

  sound_.built_in = "MThd";  // damaged as it was built in
  TuneClock fresh{clock_};   // each kind of trouble is told once a clock
  fresh.set_device(&sound_);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(fresh.Open(Path("tune.mid").c_str())) << "the good file beside it is not read";
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("tune.mid is damaged"), std::string::npos) << told;
}

// With no device, as in a run nobody hears, every tune opens and no play
// ever ends.
TEST_F(TuneClockTest, WithoutADeviceEverythingSucceedsSilently) {
  TuneClock silent{clock_};
  EXPECT_TRUE(silent.Open(Path("nowhere.mid").c_str()));
  silent.Play(true);
  silent.Hold();
  silent.Release();
  clock_.now = 100000;
  EXPECT_FALSE(silent.TakeNotice());
  silent.Stop();
  silent.Close();
  EXPECT_FALSE(silent.TakeNotice());
  EXPECT_EQ(silent.MsUntilEnd(), UINT32_MAX);
}

}  // namespace
}  // namespace pakumo
