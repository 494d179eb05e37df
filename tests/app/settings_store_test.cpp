// The one rule for what the settings keep: what the player changed while
// playing, never what the command line asked for this run alone; written
// only when that changes anything, or to make the file on the first run.
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace pakumo {
namespace {

// A place that holds one value and counts the writes.
class PlaceInMemory : public SettingsPlace {
 public:
  std::optional<Settings> held;
  std::vector<std::string> warnings;
  int writes = 0;
  bool writable = true;

  SettingsRead Read() override { return {held.value_or(Settings{}), warnings}; }
  bool Holds() override { return held.has_value(); }
  bool Write(const Settings& settings) override {
    ++writes;
    if (writable) held = settings;
    return writable;
  }
};

Settings With(void (*change)(Settings&)) {
  Settings s;
  change(s);
  return s;
}

struct KeepCase {
  const char* name;
  void (*kept)(Settings&);     // what the place holds at start
  void (*asked)(Settings&);    // the command line's change, for this run alone
  void (*played)(Settings&);   // what the player changed while playing
  void (*written)(Settings&);  // what the place holds afterwards
  int writes;
};

void Nothing(Settings&) {}
void Whole(Settings& s) { s.scaling = Scaling::Whole; }
void Fill(Settings& s) { s.scaling = Scaling::Fill; }
void Volume70(Settings& s) { s.volume = 70; }
void WholeAtVolume70(Settings& s) {
  Whole(s);
  Volume70(s);
}

class KeepingSettings : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepingSettings, KeepsWhatThePlayerChanged) {
  const KeepCase& c = GetParam();
  PlaceInMemory place;
  place.held = With(c.kept);
  SettingsStore store(place);
  Settings asked = store.kept();
  c.asked(asked);
  store.Start(asked);
  Settings now = asked;
  c.played(now);
  EXPECT_TRUE(store.Keep(now, true));
  EXPECT_EQ(place.writes, c.writes);
  EXPECT_TRUE(SameSettings(*place.held, With(c.written)));
  EXPECT_TRUE(SameSettings(store.kept(), With(c.written)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeepingSettings,
    ::testing::Values(KeepCase{"NothingChanged", Nothing, Nothing, Nothing, Nothing, 0},
                      KeepCase{"TheVolume", Nothing, Nothing, [](Settings& s) { s.volume = 40; },
                               [](Settings& s) { s.volume = 40; }, 1},
                      KeepCase{"MuteAndFullScreen", Nothing, Nothing,
                               [](Settings& s) {
                                 s.muted = true;
                                 s.fullscreen = false;
                               },
                               [](Settings& s) {
                                 s.muted = true;
                                 s.fullscreen = false;
                               },
                               1},
                      // --window for one run: the file keeps full-screen.
                      KeepCase{"AskedForOnce", Nothing, [](Settings& s) { s.fullscreen = false; },
                               Nothing, Nothing, 0},
                      KeepCase{"AskedScaleIsNotKept", Nothing, [](Settings& s) { s.scale = 3; },
                               [](Settings& s) { s.volume = 70; },
                               [](Settings& s) { s.volume = 70; }, 1},
                      // The player resized a window the command line scaled: that is theirs.
                      KeepCase{"AskedThenResized", Nothing, [](Settings& s) { s.scale = 3; },
                               [](Settings& s) { s.scale = 2; }, [](Settings& s) { s.scale = 2; },
                               1},
                      // --scaling fill for one run: the file keeps whole multiples.
                      KeepCase{"AskedScalingIsNotKept", Whole, Fill, Volume70, WholeAtVolume70, 1},
                      KeepCase{"ScalingChangedInPlay", Nothing, Nothing, Whole, Whole, 1},
                      KeepCase{"TheKeys", Nothing, Nothing,
                               [](Settings& s) {
                                 s.keys[4] = {{"C", 0}};
                               },
                               [](Settings& s) {
                                 s.keys[4] = {{"C", 0}};
                               },
                               1},
                      KeepCase{"KeptValuesStay", [](Settings& s) { s.volume = 30; }, Nothing,
                               [](Settings& s) { s.muted = true; },
                               [](Settings& s) {
                                 s.volume = 30;
                                 s.muted = true;
                               },
                               1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SettingsStore, MakesTheFirstFileOnlyWhenAskedAndKeepsAcrossManyKeeps) {
  PlaceInMemory place;
  SettingsStore store(place);
  store.Start(store.kept());
  EXPECT_TRUE(store.Keep(store.kept()));
  EXPECT_EQ(place.writes, 0) << "nothing changed, and no first file asked for";
  EXPECT_TRUE(store.Keep(store.kept(), true));
  EXPECT_EQ(place.writes, 1) << "the first run makes the file";
  EXPECT_TRUE(store.Keep(store.kept(), true));
  EXPECT_EQ(place.writes, 1) << "once";

  // The page keeps at every change: down to 90, then back up to 100.
  Settings now = store.kept();
  now.volume = 90;
  store.Keep(now);
  now.volume = 100;
  store.Keep(now);
  EXPECT_EQ(place.writes, 3);
  EXPECT_EQ(place.held->volume, 100);
}

TEST(SettingsStore, AFailedWriteIsToldToTheCaller) {
  PlaceInMemory place;
  place.writable = false;
  SettingsStore store(place);
  Settings now = store.kept();
  now.volume = 10;
  EXPECT_FALSE(store.Keep(now));
}

TEST(SettingsStore, KeepsWhatWasWrongForTheFrontendToTell) {
  PlaceInMemory place;
  place.warnings = {"pakumo: a.conf:2: bad", "pakumo: a.conf:5: worse"};
  ::testing::internal::CaptureStderr();
  SettingsStore store(place);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "told twice, or out of order";
  EXPECT_EQ(store.warnings(), place.warnings);
}

// The settings file as the place: a missing file is the defaults, and
// Holds says whether the player has one yet.
TEST(SettingsFile, ReadsHoldsAndWritesTheFile) {
  testing::ScratchFolder scratch("pakumo-settings-store");
  SettingsFile file((scratch.path() / "pakumo" / "pakumo.conf").string());
  EXPECT_FALSE(file.Holds());
  EXPECT_TRUE(SameSettings(file.Read().settings, Settings{}));
  Settings quiet;
  quiet.volume = 20;
  ASSERT_TRUE(file.Write(quiet));
  EXPECT_TRUE(file.Holds());
  EXPECT_EQ(file.Read().settings.volume, 20);

  SettingsFile nowhere("");
  EXPECT_FALSE(nowhere.Holds());
  EXPECT_FALSE(nowhere.Write(quiet));
}

}  // namespace
}  // namespace pakumo
