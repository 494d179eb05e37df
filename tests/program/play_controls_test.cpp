// What the player does around the game in the real window: pausing, the
// sound keys, the settings kept from one run to the next and the sound
// options. None of it may change the game: the pictures that reach the
// window are still the headless ones of their ticks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program/xvfb.h"

namespace pakumo::window_test {
namespace {

constexpr int Z = 0x10;  // the eat button's bit in a replay file

// The settings file the game keeps in the folder the prelude gives it.
fs::path SettingsFile(const fs::path& dir) { return dir / "config" / "pakumo" / "pakumo.conf"; }

void WriteSettings(const fs::path& dir, const std::string& text) {
  fs::create_directories(SettingsFile(dir).parent_path());
  WriteAll(SettingsFile(dir), text);
}

// The value of one setting in the file, as written.
std::string Setting(const fs::path& dir, const std::string& name) {
  const std::string text = ReadAll(SettingsFile(dir));
  const std::string head = "\n" + name + " = ";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return "(missing)";
  const std::size_t from = at + head.size();
  return text.substr(from, text.find('\n', from) - from);
}

// Paused, no tick runs: the recording of a replay played across a pause is
// the replay, tick for tick; the pictures of later ticks are still the
// headless ones; two screenshots taken a second apart while paused are the
// same picture, without the notice (the game's surface is left as it was);
// and the pause lasts as long as the player wants.
TEST_F(RealWindow, PausedNoTickRunsAndTheGameGoesOnWhereItStood) {
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {159, 0}});
  HeadlessFrames(replay, "20,100,150", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=20,100,150 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt --record rec.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "start=$(now_ms)\n"
      "sleep 2; xdotool key p\n"
      "sleep 1; xdotool key F12; sleep 1; xdotool key F12\n"
      "sleep 2; xdotool key Pause\n"
      "wait $pid || exit 4\n"
      "echo $(( $(now_ms) - start )) > elapsed.txt\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(ReadAll(dir_ / "rec.txt"), "pakumo-replay 1\n40 00\n1 10\n159 00\nend 200\n");
  ExpectShown("frames", 20, 1);
  ExpectShown("frames", 100, 1);
  ExpectShown("frames", 150, 1);

  const std::string out = ReadAll(dir_ / "out.txt");
  const std::size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos) << out;
  const std::string first = out.substr(0, newline);
  const std::string second = out.substr(newline + 1, out.find('\n', newline + 1) - newline - 1);
  const Picture one = LoadPng(dir_ / first), two = LoadPng(dir_ / second);
  ASSERT_TRUE(one.ok() && two.ok()) << out;
  EXPECT_EQ(one.rgb, two.rgb) << "the surface changed while paused";
  HeadlessFrames(replay, "20-60", "around");
  bool found = false;  // the picture of the tick the game stood at, as the game drew it
  for (long tick = 20; tick <= 60 && !found; ++tick)
    found = CompareScaled(HeadlessFrame("around", tick), one, 1).empty();
  EXPECT_TRUE(found) << "the paused screenshot is none of the game's ticks 20 to 60";

  // 160 ticks take 8 s; the 4 s paused come on top.
  const std::string elapsed_text = ReadAll(dir_ / "elapsed.txt");
  const long elapsed = elapsed_text.empty() ? 0 : std::stol(elapsed_text);
  EXPECT_GE(elapsed, 8000 + 3000) << "the game went on while paused";
}

// - and = step the volume by 10 %, M mutes; what the player set is kept in
// the settings file at the end, and the rest of the file as it was.
TEST_F(RealWindow, TheSoundKeysStepTheVolumeAndTheSettingsKeepIt) {
  WriteSettings(dir_, "# mine\nvolume = 50\nkey.dash = C\n");
  Replay("r.txt", {{100, 0}});
  const RunResult r = RunScript(
      "\"$game\" --window --scale 1 --replay r.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "sleep 1; xdotool key equal; xdotool key equal; xdotool key minus; xdotool key KP_Add\n"
      "xdotool key m\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(Setting(dir_, "volume"), "70");
  EXPECT_EQ(Setting(dir_, "mute"), "yes");
  EXPECT_EQ(Setting(dir_, "fullscreen"), "yes") << "the command line's --window is not kept";
  const std::string text = ReadAll(SettingsFile(dir_));
  EXPECT_NE(text.find("key.dash = C\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("key.dash = X"), std::string::npos) << text;
}

// The settings file says full-screen; --window --scale 1 wins for this run
// only; and a first run without a file writes one, so the player finds it.
TEST_F(RealWindow, TheCommandLineWinsOverTheSettingsForOneRun) {
  WriteSettings(dir_, "fullscreen = yes\nscale = 2\n");
  Replay("r.txt", {{60, 0}});
  const RunResult r = RunScript(
      "\"$game\" --window --scale 1 --replay r.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "sleep 1; xdotool getwindowgeometry --shell \"$wid\" > geometry.txt\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  const std::string geometry = ReadAll(dir_ / "geometry.txt");
  EXPECT_NE(geometry.find("WIDTH=400\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=440\n"), std::string::npos) << geometry;
  EXPECT_EQ(ReadAll(SettingsFile(dir_)), "fullscreen = yes\nscale = 2\n")
      << "nothing changed in the game, so the file is left as it was";

  fs::remove_all(dir_ / "config");
  const RunResult again = RunScript("\"$game\" --window --scale 1 --replay r.txt\n");
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(Setting(dir_, "volume"), "100");
  EXPECT_EQ(Setting(dir_, "key.eat"), "Z");
}

// A window the player made bigger opens that big next time: the largest
// whole scale its size holds is kept.
TEST_F(RealWindow, AWindowThePlayerResizedKeepsItsScale) {
  WriteSettings(dir_, "fullscreen = no\nscale = 1\n");
  Replay("r.txt", {{60, 0}});
  const RunResult r = RunScript(
      "\"$game\" --replay r.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || exit 3\n"
      "sleep 1; xdotool windowsize \"$wid\" 1000 900\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(Setting(dir_, "scale"), "2") << "1000 x 900 holds 800 x 880";
  EXPECT_EQ(Setting(dir_, "fullscreen"), "no");
}

// A damaged settings file: one line for each bad line, naming the file and
// the line, and the game plays on with the defaults for what was bad.
TEST_F(RealWindow, ABadSettingsFileIsToldAndTheGamePlays) {
  WriteSettings(dir_, "volume = loud\nkey.eat = NoSuchKey\nmute = no\n");
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {39, 0}});
  HeadlessFrames(replay, "80", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=80 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt 2>err.txt\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");
  ExpectShown("frames", 80, 1);
  const std::string err = ReadAll(dir_ / "err.txt");
  const std::string file = SettingsFile(dir_).string();
  EXPECT_NE(err.find("pakumo: " + file + ":1: "), std::string::npos) << err;
  EXPECT_NE(err.find("pakumo: " + file + ":2: unknown key name \"NoSuchKey\""), std::string::npos)
      << err;
}

// Without sound, music or effects the game plays all the same.
struct SoundOption {
  const char* name;
  const char* option;
};

void PrintTo(const SoundOption& o, std::ostream* os) { *os << o.option; }

class SoundOff : public RealWindow, public ::testing::WithParamInterface<SoundOption> {};

TEST_P(SoundOff, TheGamePlaysAllTheSame) {
  const fs::path replay = Replay("r.txt", {{40, 0}, {1, Z}, {39, 0}});
  HeadlessFrames(replay, "80", "frames");
  fs::create_directories(dir_ / "cap");
  const RunResult r = RunScript(
      "PAKUMO_WINDOW_CAPTURE_TICKS=80 PAKUMO_WINDOW_CAPTURE_DIR=cap \\\n"
      "  \"$game\" --window --scale 1 --replay r.txt " +
      std::string(GetParam().option) + "\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectShown("frames", 80, 1);
  EXPECT_EQ(ReadAll(dir_ / "data" / "ranking.pkm"), "0\r\n") << "closed as usual";
}

INSTANTIATE_TEST_SUITE_P(Options, SoundOff,
                         ::testing::Values(SoundOption{"NoSound", "--nosound"},
                                           SoundOption{"NoMusic", "--nomusic"},
                                           SoundOption{"NoEffects", "--nosfx"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pakumo::window_test
