// The game's one record: the random generator, the start values, the reset,
// the fields' wrap-around and the list of fields the trace writes.
#include "game/core/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pakumo {
namespace {

TEST(Random, FirstValuesFromProgramStart) {
  const std::int32_t by100[] = {0, 3, 86, 20, 27, 67};
  const std::int32_t by375[] = {0, 11, 322, 75, 102, 251};
  const std::uint32_t seeds[] = {1u, 134775814u, 3698175007u, 870078620u, 1172187917u, 2884733762u};
  GameState a, b;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Random(a, 100), by100[i]) << i;
    EXPECT_EQ(Random(b, 375), by375[i]) << i;
    EXPECT_EQ(a.Seed, seeds[i]) << i;
  }
}

TEST(GameState, StartValues) {
  GameState s;
  ApplyStartValues(s);
  EXPECT_EQ(s.Scene, SceneToTitle);
  EXPECT_EQ(s.Transition, TransitionNone);
  EXPECT_EQ(s.Lives, 3);
  EXPECT_EQ(s.Stamina, 100);
  EXPECT_EQ(s.StaminaMax, 100);
  EXPECT_EQ(s.PlayerX, 180);
  EXPECT_EQ(s.PlayerY, -40);
  EXPECT_EQ(s.ExtraLifeX, 190);
  for (int i = 1; i <= FruitSlots; ++i) {
    EXPECT_EQ(s.FruitY[i], ParkedY);
    EXPECT_EQ(s.FruitActive[i], 0);
  }
  EXPECT_EQ(s.BonusY, ParkedY);
  EXPECT_EQ(s.ExtraLifeY, ParkedY);
  EXPECT_EQ(s.Score, 0);
}

TEST(GameState, ResetKeepsWhatTheNextStageWritesFirst) {
  GameState s;
  ApplyStartValues(s);
  s.HighScore = 77;
  s.Jumping = 1;
  s.JumpSpeed = 9;
  s.PlayerPattern = 6;
  s.FruitX[3] = 123;
  s.ActorX = 55;
  s.Score = 999;
  s.StuckActive[2] = 1;
  ResetGameState(s);
  EXPECT_EQ(s.HighScore, 77);
  EXPECT_EQ(s.Jumping, 1);
  EXPECT_EQ(s.JumpSpeed, 9);
  EXPECT_EQ(s.PlayerPattern, 6);
  EXPECT_EQ(s.FruitX[3], 123);
  EXPECT_EQ(s.ActorX, 55);
  EXPECT_EQ(s.Score, 0);
  EXPECT_EQ(s.StuckActive[2], 0);
}

TEST(Arithmetic, FieldsWrapAndDivisionTruncates) {
  std::int16_t tick = 32767;
  Add(tick, 1);
  EXPECT_EQ(tick, -32768);
  std::int8_t lives = 0;
  Add(lives, -1);
  EXPECT_EQ(lives, -1);
  std::int32_t score = 2147483647;
  Add(score, 1);
  EXPECT_EQ(score, -2147483647 - 1);
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_EQ(Mod(-3, 2), -1);
}

TEST(DecimalText, SignedValues) {
  ShortString text;
  DecimalText(0, text);
  EXPECT_EQ(text.view(), "0");
  DecimalText(-2147483647 - 1, text);
  EXPECT_EQ(text.view(), "-2147483648");
  DecimalText(12345, text);
  EXPECT_EQ(text.view(), "12345");
}

// The trace writes the fields under these names in this order; a name
// changed or a field moved would change every trace file.
TEST(VisitFields, ListsTheFieldsByTheirTraceNamesInTheTraceOrder) {
  const GameState s;
  std::vector<std::string> names;
  VisitFields(s, [&names](const char* name, const auto&) { names.emplace_back(name); });
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "PlayerX",        "PlayerY",     "PlayerPattern", "Jumping",         "FacingLeft",
                "Stamina",        "StaminaMax",  "SceneTick",     "PhaseCursor",     "JumpSpeed",
                "Exhausted",      "FruitX",      "FruitY",        "ReleaseTick",     "FruitActive",
                "BonusX",         "BonusY",      "ExtraLifeX",    "ExtraLifeY",      "ActorX",
                "ActorY",         "EatenCount",  "BonusActive",   "ExtraLifeActive", "Lives",
                "TransitionTick", "ShutterStep", "Scene",         "Transition",      "StuckCount",
                "Score",          "HighScore",   "ScoreDigits",   "HighScoreDigits", "StuckDX",
                "StuckDY",        "StuckAge",    "StuckActive",   "ShowFps"}));
}

// GameState declares its fields in the trace's order, so each name reaching
// its own field shows as fields visited one after another in memory, each
// once, all before the seed (which the trace writes on its own). Two names
// swapped or one field visited twice break the order.
TEST(VisitFields, EachNameReachesItsOwnField) {
  GameState s;
  std::vector<std::uintptr_t> at;
  VisitFields(s, [&at](const char*, auto& field) {
    at.push_back(reinterpret_cast<std::uintptr_t>(std::addressof(field)));
  });
  ASSERT_FALSE(at.empty());
  EXPECT_EQ(at.front(), reinterpret_cast<std::uintptr_t>(&s.PlayerX));
  EXPECT_EQ(at.back(), reinterpret_cast<std::uintptr_t>(&s.ShowFps));
  EXPECT_TRUE(std::adjacent_find(at.begin(), at.end(), std::greater_equal<>()) == at.end())
      << "a field visited out of its place or twice";
  EXPECT_LT(at.back(), reinterpret_cast<std::uintptr_t>(&s.Seed));
}

}  // namespace
}  // namespace pakumo
