/*
 * Builds a fixed table of named moments and finds each one by replaying recorded inputs through a
 * fresh game until its predicate accepts the state. A replay file is first expanded to one input
 * per tick, then a plan is picked by name or from the table, and the two are handed to the
 * capture. Predicates see the state before a tick runs, and a plan's change touches only the
 * captured copy, never the game being replayed.
 */
#include "bench_states.h"

#include <cstdio>
#include <string>

#include "engine/replay_file.h"
#include "game/assets/assets.h"

namespace pakumo::bench {

// The timer is declared ahead of g, so it is already constructed when g receives its address; keep
// that order.
Rig::Rig() : g(LoadPictureList(), &timer) { ApplyStartValues(g.s); }

namespace {

std::function<bool(const GameState&)> IrisAt(int step) {
  return [step](const GameState& s) {
    // Step counts the tick about to run, so IrisAt(23) accepts a state whose TransitionTick is
    // still 22.
    return s.Scene == SceneStart && s.Transition == TransitionIris && s.TransitionTick == step - 1;
  };
}

std::function<bool(const GameState&)> ShutterAt(std::uint8_t scene, int step) {
  return [scene, step](const GameState& s) {
    return s.Scene == scene && s.Transition == TransitionShutter && s.TransitionTick == step - 1;
  };
}

// The rain near its end, with the full 300-column bar, every fruit slot in
// flight, the orange and the extra-life apple falling and four fruit stuck.
void LoadStage(Moment& m) {
  GameState& s = m.state;
  s.StaminaMax = 300;
  s.Stamina = 300;
  for (int i = 1; i <= FruitSlots; ++i) {
    s.FruitActive[i] = 1;
    // Spreads the fruit without randomness, so every run draws the same picture: x stays within 5
    // to 379 and y within -10 to 359. Slot 1 lands at (42, -3).
    s.FruitX[i] = static_cast<std::int16_t>(5 + (i * 37) % 375);
    s.FruitY[i] = static_cast<std::int16_t>((i * 7) % 370 - 10);
  }
  s.BonusActive = 1;
  s.BonusX = 120;
  s.BonusY = 100;
  s.ExtraLifeActive = 1;
  s.ExtraLifeX = 260;
  s.ExtraLifeY = 150;
  for (int k = 1; k <= StuckSlots; ++k) {
    s.StuckActive[k] = 1;
    s.StuckAge[k] = 10;
    // Offsets run -15, -5, 5, 15 for slots 1 to 4, evenly about zero.
    s.StuckDX[k] = 10 * k - 25;
    s.StuckDY[k] = 12;
  }
  // Must agree with the number of StuckActive flags set above.
  s.StuckCount = StuckSlots;
  s.Lives = 3;
}

std::vector<MomentPlan> MakePlans() {
  std::vector<MomentPlan> plans;
  // The prompt shows on this tick.
  plans.push_back(
      {"title", [](const GameState& s) { return s.Scene == SceneTitle && s.SceneTick == 19; }, {}});
  for (const int step : {23, 30, 45, 69}) {
    plans.push_back({"iris_closing/step:" + std::to_string(step), IrisAt(step), {}});
  }
  for (const int step : {71, 100, 119}) {
    plans.push_back({"iris_opening/step:" + std::to_string(step), IrisAt(step), {}});
  }
  plans.push_back({"play/bar:300_fruit:50",
                   [](const GameState& s) { return s.Scene == ScenePlay && s.SceneTick == 989; },
                   LoadStage});
  for (const int step : {57, 70}) {
    plans.push_back(
        {"shutter_to_results/step:" + std::to_string(step), ShutterAt(SceneClear, step), {}});
    plans.push_back(
        {"shutter_to_ending/step:" + std::to_string(step), ShutterAt(SceneToEnding, step), {}});
  }
  plans.push_back(
      {"results",
       [](const GameState& s) { return s.Scene == SceneClearResults && s.SceneTick == 50; },
       [](Moment& m) { m.input = 0; }});  // stay on the results
  // The view rises: the tall backdrop, the pair and the heart.
  plans.push_back({"ending/rising",
                   [](const GameState& s) { return s.Scene == SceneEnding && s.SceneTick == 119; },
                   {}});
  return plans;
}

}  // namespace

const std::vector<MomentPlan>& HeaviestTicks() {
  // Built on the first call and kept until exit, so pointers from FindMoment stay valid.
  static const std::vector<MomentPlan> plans = MakePlans();
  return plans;
}

const MomentPlan* FindMoment(std::string_view name) {
  for (const MomentPlan& plan : HeaviestTicks()) {
    if (plan.name == name) return &plan;
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> ReadReplayInputs(const std::string& path) {
  const ReplayParseResult parsed = LoadReplayFile(path);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return std::nullopt;
  }
  std::vector<std::uint8_t> inputs;
  // A run of count 3 becomes three equal entries, which makes the index the tick number.
  for (const ReplayRun& run : parsed.runs) inputs.insert(inputs.end(), run.count, run.input);
  return inputs;
}

std::optional<Moment> Capture(std::span<const std::uint8_t> inputs, const MomentPlan& plan) {
  Rig rig;
  for (const std::uint8_t input : inputs) {
    // Tested before the tick, so the input kept is the one not yet played. A state reached only
    // after the last input is not found.
    if (plan.reached(rig.g.s)) {
      Moment m{rig.g.s, input};
      if (plan.change) plan.change(m);
      return m;
    }
    rig.Tick(input);
  }
  std::fprintf(stderr, "the replay never reaches %s\n", plan.name.c_str());
  return std::nullopt;
}

}  // namespace pakumo::bench
