// A game with placeholder pictures, at the state a stage starts in, and the
// one recorder on it: a test runs a step and looks at what it drew, played
// and asked of the tune player, in the trace's own words.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/catalogue.h"
#include "game/core/game.h"
#include "game/core/game_state.h"
#include "support/placeholder_pictures.h"
#include "support/recorder.h"

namespace pakumo::stage_test {

using pakumo::testing::PicCall;
using pakumo::testing::PlaceholderPictures;
using pakumo::testing::Recorder;
using ::testing::ElementsAre;

// The state play begins with: a fresh game whose iris has set the creature
// on the ground, and the start step's JumpSpeed and clock.
inline void StartOfStage(GameState& s) {
  ApplyStartValues(s);
  s.Scene = ScenePlay;
  s.PlayerY = 360;
  s.JumpSpeed = 0;
  s.SceneTick = 0;
}

class StageTest : public ::testing::Test {
 protected:
  StageTest() { StartOfStage(g.s); }

  Game g{PlaceholderPictures()};
  Recorder rec{g};
};

}  // namespace pakumo::stage_test
