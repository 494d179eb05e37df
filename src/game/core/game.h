// What every game step works on: the one GameState, the input snapshot of the
// tick, and the components the steps draw and sound through. The game never
// knows which backend stands behind them.
#pragma once

#include "game/core/game_state.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "engine/media_player.h"
#include "engine/surface.h"
#include "engine/wave_list.h"

namespace pakumo {

struct Game {
  GameState s;
  InputStates input = 0;  // this tick's snapshot

  Surface* surface = nullptr;       // DXDraw
  const ImageList* list = nullptr;  // List
  WaveList* wave = nullptr;         // Wave
  Player* player = nullptr;         // Player
  const FrameTimer* timer = nullptr;  // Timer

  bool Held(InputStates state) const { return (input & state) != 0; }

  // Pattern `pattern` of picture `index` at (x, y).
  void Draw(int index, int pattern, int x, int y) { list->Draw(*surface, index, pattern, x, y); }
};

// One tick: input snapshot already taken into g.input by the caller.
void TimerTimer(Game& g);

}  // namespace pakumo
