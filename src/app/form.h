// The main window and its handlers. It owns the game state and is handed the
// components by whichever backend runs it.
#pragma once

#include <cstdint>

#include "game/core/game.h"
#include "app/desktop.h"
#include "engine/input_states.h"

namespace pakumo {

constexpr const char* Caption = "pakumo! Ver.2.65";

struct Components {
  Desktop* desktop = nullptr;
  Surface* draw = nullptr;       // DXDraw
  Player* player = nullptr;      // Player
  const ImageList* list = nullptr;  // List
  FrameTimer* timer = nullptr;   // Timer
  WaveList* wave = nullptr;      // Wave
  InputDevice* input = nullptr;  // Input
};

class TForm1 {
 public:
  explicit TForm1(const Components& components);

  void FormCreate();
  // Esc (27) closes the window; every other key is ignored here.
  void FormKeyDown(std::uint16_t& key);
  void FormClose();
  // One tick: input snapshot, the game's steps, present.
  void TimerTimer();
  // The media player's completion notice, between ticks.
  void PlayerNotify();

  // Set once the window has been closed; the loop then ends.
  bool closed() const { return closed_; }

  Game& game() { return game_; }
  const Game& game() const { return game_; }

 private:
  Components c_;
  Game game_;
  bool closed_ = false;
};

}  // namespace pakumo
