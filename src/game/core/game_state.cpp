/*
 * Resets the shared game state, steps its random seed and formats numbers, all in place on the
 * caller's objects.
 */
#include "game/core/game_state.h"

#include <algorithm>
#include <charconv>

namespace pakumo {

void ShortString::assign(std::string_view text) {
  // Longer text is cut to 12; bytes past the new length stay, and == compares them too.
  length = static_cast<std::uint8_t>(std::min(text.size(), chars.size()));
  std::copy_n(text.begin(), length, chars.begin());
}

// HighScore and Seed are left alone, so they carry over between games.
void ResetGameState(GameState& s) {
  s.PlayerX = PlayerRestX;
  s.PlayerY = PlayerRestY;
  s.FacingLeft = 0;
  s.StaminaMax = 100;
  s.Stamina = s.StaminaMax;
  s.Exhausted = 0;
  for (int i = 1; i <= FruitSlots; ++i) {
    s.FruitY[i] = ParkedY;
    s.FruitActive[i] = 0;
  }
  s.BonusY = ParkedY;
  s.BonusActive = 0;
  s.ExtraLifeX = 190;
  s.ExtraLifeY = ParkedY;
  s.ExtraLifeActive = 0;
  s.Lives = 3;
  s.SceneTick = 0;
  for (int k = 1; k <= StuckSlots; ++k) s.StuckActive[k] = 0;
  s.Score = 0;
  s.EatenCount = 0;
}

void ApplyStartValues(GameState& s) {
  ResetGameState(s);
  s.Scene = SceneToTitle;
  s.Transition = TransitionNone;
}

std::int32_t Random(GameState& s, std::int32_t n) {
  s.Seed = s.Seed * 134775813u + 1u;
  // The product's high word lies in 0..n-1: from Seed 0 with n = 100, the first two calls give 0,
  // then 3.
  const std::uint64_t product = std::uint64_t{s.Seed} * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

void DecimalText(std::int32_t value, ShortString& out) {
  // The longest value, -2147483648, needs 11 characters, so nothing is cut.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.assign(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace pakumo
