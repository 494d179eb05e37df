// Keys pressed on a real (virtual) X keyboard while a joystick is plugged in
// and pulled out: the keyboard goes on working. The test runs itself again
// inside a virtual X server, where it has a window to type into. And the
// real game, tapped far quicker than a tick.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/input_states.h"
#include "frontends/sdl/sdl_input.h"
#include "program/xvfb.h"

namespace pakumo::window_test {
namespace {

constexpr const char* Inner = "PAKUMO_WINDOW_TEST_INNER";

// Hands the queue's events to the input as the main loop does, for `ms`.
void Pump(SdlInput& input, int ms = 150) {
  const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
  SDL_Event event;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), until)) {
    while (SDL_PollEvent(&event) != 0) input.HandleEvent(event);
    SDL_Delay(5);
  }
}

// Waits up to two seconds for the states to read `want`.
InputStates PumpUntil(SdlInput& input, InputStates want) {
  InputStates now = (input.KeysHeld() | input.PadHeld());
  for (int i = 0; i < 40 && now != want; ++i) {
    Pump(input, 50);
    now = (input.KeysHeld() | input.PadHeld());
  }
  return now;
}

void Xdotool(const std::string& args) { ASSERT_EQ(Shell("xdotool " + args).status, 0) << args; }

TEST(KeyboardAndJoystick, UnpluggingTheStickMidGameLeavesTheKeyboardWorking) {
  if (std::getenv(Inner) == nullptr) {
    const std::string missing = MissingXTools();
    if (!missing.empty()) GTEST_SKIP() << "no virtual X server: " << missing;
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // X and SDL keep caches until exit that LeakSanitizer would call leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options =
        (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) +
        "detect_leaks=0";
    const RunResult r =
        RunUnderXvfb(std::string("env ") + Inner +
                     "=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=" + Quote(asan_options) + " " +
                     Quote(self) + " --gtest_filter=KeyboardAndJoystick.*");
    EXPECT_EQ(r.status, 0) << r.out;
    return;
  }

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("pakumo keys", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    SdlInput input;
    for (int i = 0; i < 40 && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0; ++i) {
      SDL_SetWindowInputFocus(window);
      Pump(input, 50);
    }
    ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS, 0u) << "no keyboard focus";

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump(input);
    ASSERT_TRUE(input.has_joystick());
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, 0, 30000);          // right
    SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);  // dash
    Xdotool("keydown z");                                 // eat, held through it all
    EXPECT_EQ(PumpUntil(input, InputRight | InputButton1 | InputButton2),
              InputRight | InputButton1 | InputButton2);

    // Pulled out mid-game: its states go, the held key stays.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump(input);
    EXPECT_EQ(PumpUntil(input, InputButton1), InputButton1);
    EXPECT_FALSE(input.has_joystick());

    Xdotool("keydown Left");
    EXPECT_EQ(PumpUntil(input, InputButton1 | InputLeft), InputButton1 | InputLeft);
    Xdotool("keyup Left keyup z");
    EXPECT_EQ(PumpUntil(input, 0), InputStates{0});
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// A tap of Z on the title, a few milliseconds from press to release, starts
// a game: the press reaches the next tick though the key is up before it.
using QuickTap = RealWindow;

TEST_F(QuickTap, ATapOfZOnTheTitleStartsAGame) {
  const RunResult r = RunScript(
      "\"$game\" --window --scale 1 --record rec.txt >out.txt 2>err.txt &\n"
      "pid=$!\n"
      "find_window || { kill $pid; exit 3; }\n"
      "sleep 2; xdotool key --delay 4 z\n"
      "sleep 2; xdotool key Escape\n"
      "wait $pid\n");
  ASSERT_EQ(r.status, 0) << r.out << ReadAll(dir_ / "err.txt");

  // One tick had the eat button (two on a machine so busy that the release
  // reached the game only after the next tick)...
  const std::string recorded = ReadAll(dir_ / "rec.txt");
  EXPECT_TRUE(recorded.find("\n1 10\n") != std::string::npos ||
              recorded.find("\n2 10\n") != std::string::npos)
      << recorded;
  // ...and the replay of what was recorded leaves the title for a game
  // (scene 6, the start of one).
  const RunResult replay = Shell("cd " + Quote(dir_.string()) + " && " + Quote(PAKUMO_BINARY) +
                                 " --headless --replay rec.txt --trace trace.jsonl");
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_NE(ReadAll(dir_ / "trace.jsonl").find("\"Scene\":6,"), std::string::npos)
      << "no game began";
}

}  // namespace
}  // namespace pakumo::window_test
