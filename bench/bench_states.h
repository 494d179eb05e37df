// The states the tick benchmarks start from: each scene's heaviest moment,
// taken from a real game (the clear replay) just before the tick to measure
// and put back before every timed tick. pakumo_tick_bench measures them all;
// web_tick_bench measures some of them natively and in the page, so the two
// set the very same ticks side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_timer.h"
#include "engine/input_states.h"
#include "game/core/game.h"
#include "game/core/game_state.h"
#include "game/tick.h"

namespace pakumo::bench {

// A game as the headless run has it: the real pictures, a timer standing
// still. Tick is inline, so the timed loops run it as their own code.
struct Rig {
  FrameTimer timer{0};
  Game g;

  Rig();
  void Tick(InputStates input) {
    g.input = input;
    RunTick(g);
    g.audio.Clear();
  }
};

// The state just before the tick to measure, and that tick's input.
struct Moment {
  GameState state;
  InputStates input = 0;
};

// A moment to measure: its name, the state the game is in just before it,
// and what is then changed to load the tick further (nothing when empty).
struct MomentPlan {
  std::string name;
  std::function<bool(const GameState&)> reached;
  std::function<void(Moment&)> change;
};

// Every moment, in the order pakumo_tick_bench reports them.
const std::vector<MomentPlan>& HeaviestTicks();

// The moment of that name; nullptr when there is none.
const MomentPlan* FindMoment(std::string_view name);

// The input of every tick of a replay file; nothing, and the error on
// standard error, when the file can't be read.
std::optional<std::vector<std::uint8_t>> ReadReplayInputs(const std::string& path);

// Plays `inputs` from the start and keeps the state before the first tick
// that `plan.reached` accepts, changed as the plan says; nothing, and a line
// on standard error, when the inputs never get there.
std::optional<Moment> Capture(std::span<const std::uint8_t> inputs, const MomentPlan& plan);

}  // namespace pakumo::bench
