// The one record that holds every game variable, with the widths the rules
// depend on. Fields wrap on store; arithmetic is done in int32_t.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pakumo {

// A slot array numbered from 1, as the game numbers fruit and stuck slots.
template <typename T, int N>
struct Slots {
  std::array<T, N> items{};
  T& operator[](int i) { return items[static_cast<std::size_t>(i - 1)]; }
  const T& operator[](int i) const { return items[static_cast<std::size_t>(i - 1)]; }
  static constexpr int size() { return N; }
  bool operator==(const Slots&) const = default;
};

// A short string that keeps its length, at most 12 one-byte characters.
struct ShortString {
  std::uint8_t length = 0;
  std::array<char, 12> chars{};
  std::string_view view() const { return {chars.data(), length}; }
  void assign(std::string_view text);
  bool operator==(const ShortString&) const = default;
};

// The scene machine's states; the field holding one keeps its 8 bits.
enum SceneId : std::uint8_t {
  SceneTitle = 0,
  ScenePlay = 1,
  SceneClear = 2,
  SceneGameOver = 3,
  SceneClearResults = 4,
  SceneGameOverResults = 5,
  SceneStart = 6,
  SceneToTitle = 7,
  SceneToEnding = 8,
  SceneEnding = 9,
};

enum TransitionKind : std::uint8_t {
  TransitionNone = 0,
  TransitionShutter = 1,
  TransitionIris = 2,
};

constexpr int FruitSlots = 50;
constexpr int StuckSlots = 4;
constexpr int ParkedY = -15;
// Where packen waits between games, above the field: the iris drops it in.
constexpr int PlayerRestX = 180;
constexpr int PlayerRestY = -40;
// packen's y standing on the ground, on the stage and in the ending.
constexpr int GroundY = 360;

struct GameState {
  std::int16_t PlayerX = 0;
  std::int16_t PlayerY = 0;
  std::int16_t PlayerPattern = 0;
  std::int16_t Jumping = 0;
  std::int16_t FacingLeft = 0;
  std::int16_t Stamina = 0;
  std::int16_t StaminaMax = 0;
  std::int16_t SceneTick = 0;
  std::int16_t PhaseCursor = 0;
  std::int16_t JumpSpeed = 0;
  std::uint8_t Exhausted = 0;
  Slots<std::int16_t, FruitSlots> FruitX;
  Slots<std::int16_t, FruitSlots> FruitY;
  Slots<std::int16_t, FruitSlots> ReleaseTick;
  Slots<std::uint8_t, FruitSlots> FruitActive;
  std::int16_t BonusX = 0;
  std::int16_t BonusY = 0;
  std::int16_t ExtraLifeX = 0;
  std::int16_t ExtraLifeY = 0;
  std::int16_t ActorX = 0;
  std::int16_t ActorY = 0;
  std::int16_t EatenCount = 0;
  std::uint8_t BonusActive = 0;
  std::uint8_t ExtraLifeActive = 0;
  std::int8_t Lives = 0;
  std::int8_t TransitionTick = 0;
  std::int8_t ShutterStep = 0;
  SceneId Scene = SceneTitle;
  TransitionKind Transition = TransitionNone;
  std::uint8_t StuckCount = 0;
  std::int32_t Score = 0;
  std::int32_t HighScore = 0;
  ShortString ScoreDigits;
  ShortString HighScoreDigits;
  Slots<std::int32_t, StuckSlots> StuckDX;
  Slots<std::int32_t, StuckSlots> StuckDY;
  Slots<std::int32_t, StuckSlots> StuckAge;
  Slots<std::uint8_t, StuckSlots> StuckActive;
  std::uint8_t ShowFps = 0;

  // The random generator's one word; 0 at every program start.
  std::uint32_t Seed = 0;

  bool operator==(const GameState&) const = default;
};

// Every field of the state with its name, in the order the trace lists
// them (the generator's seed is the trace's own entry, not a state field).
template <typename State, typename Visitor>
constexpr void VisitFields(State& s, Visitor&& visit) {
  visit("PlayerX", s.PlayerX);
  visit("PlayerY", s.PlayerY);
  visit("PlayerPattern", s.PlayerPattern);
  visit("Jumping", s.Jumping);
  visit("FacingLeft", s.FacingLeft);
  visit("Stamina", s.Stamina);
  visit("StaminaMax", s.StaminaMax);
  visit("SceneTick", s.SceneTick);
  visit("PhaseCursor", s.PhaseCursor);
  visit("JumpSpeed", s.JumpSpeed);
  visit("Exhausted", s.Exhausted);
  visit("FruitX", s.FruitX);
  visit("FruitY", s.FruitY);
  visit("ReleaseTick", s.ReleaseTick);
  visit("FruitActive", s.FruitActive);
  visit("BonusX", s.BonusX);
  visit("BonusY", s.BonusY);
  visit("ExtraLifeX", s.ExtraLifeX);
  visit("ExtraLifeY", s.ExtraLifeY);
  visit("ActorX", s.ActorX);
  visit("ActorY", s.ActorY);
  visit("EatenCount", s.EatenCount);
  visit("BonusActive", s.BonusActive);
  visit("ExtraLifeActive", s.ExtraLifeActive);
  visit("Lives", s.Lives);
  visit("TransitionTick", s.TransitionTick);
  visit("ShutterStep", s.ShutterStep);
  visit("Scene", s.Scene);
  visit("Transition", s.Transition);
  visit("StuckCount", s.StuckCount);
  visit("Score", s.Score);
  visit("HighScore", s.HighScore);
  visit("ScoreDigits", s.ScoreDigits);
  visit("HighScoreDigits", s.HighScoreDigits);
  visit("StuckDX", s.StuckDX);
  visit("StuckDY", s.StuckDY);
  visit("StuckAge", s.StuckAge);
  visit("StuckActive", s.StuckActive);
  visit("ShowFps", s.ShowFps);
}

namespace field_count {

// Stands for any one field when a GameState is brace-initialised.
struct AnyField {
  template <typename T>
  constexpr operator T() const;  // never called: only asked whether it fits
};

// The number of fields of an aggregate: the most initialisers it takes.
template <typename T, typename... Fields>
constexpr int Of() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
    return Of<T, Fields..., AnyField>();
  } else {
    return static_cast<int>(sizeof...(Fields));
  }
}

constexpr int Visited() {
  GameState s;
  int count = 0;
  VisitFields(s, [&count](const char*, const auto&) { ++count; });
  return count;
}

}  // namespace field_count

// A field added to GameState but not to VisitFields would be missing from
// the trace: the build stops here instead.
static_assert(field_count::Visited() + 1 == field_count::Of<GameState>(),
              "every GameState field but Seed must be listed in VisitFields");

// Integer helpers: division truncating toward zero and the remainder with
// the dividend's sign. C++ already behaves this way; these name the intent.
constexpr std::int32_t Div(std::int32_t a, std::int32_t b) { return a / b; }
constexpr std::int32_t Mod(std::int32_t a, std::int32_t b) { return a % b; }

// Stores a 32-bit result into a narrower field, keeping its low bits.
template <typename Field>
constexpr Field Wrap(std::int32_t value) {
  return static_cast<Field>(static_cast<std::uint32_t>(value));
}

// Adds to a field in place with the field's wrap-around.
template <typename Field>
constexpr void Add(Field& field, std::int32_t delta) {
  field = static_cast<Field>(static_cast<std::uint32_t>(static_cast<std::int32_t>(field)) +
                             static_cast<std::uint32_t>(delta));
}

// Signed 32-bit products, sums and differences that wrap instead of
// overflowing.
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The game reset, run at start-up and whenever the results are left.
void ResetGameState(GameState& s);

// The start values: reset, then the title scene with no transition.
void ApplyStartValues(GameState& s);

// The game's random generator: an integer in 0..n-1.
std::int32_t Random(GameState& s, std::int32_t n);

// Decimal text of a signed 32-bit value, no separators.
void DecimalText(std::int32_t value, ShortString& out);

}  // namespace pakumo
