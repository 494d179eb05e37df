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

enum Scene : std::uint8_t {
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

enum Transition : std::uint8_t {
  TransitionNone = 0,
  TransitionShutter = 1,
  TransitionIris = 2,
};

constexpr int FruitSlots = 50;
constexpr int StuckSlots = 4;
constexpr int ParkedY = -15;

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
  std::uint8_t Scene = 0;
  std::uint8_t Transition = 0;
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

// Signed 32-bit products and sums that wrap instead of overflowing.
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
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
