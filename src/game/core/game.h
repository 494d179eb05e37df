// What every step of the game works on: the one GameState, the input of the
// tick, the surface it draws on with its pictures, the frame timer it shows
// the rate of, and the sounds and tune operations it asks for. The game never
// knows what platform stands behind it.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/call_log.h"
#include "engine/frame_timer.h"
#include "engine/image_list.h"
#include "engine/input_states.h"
#include "engine/surface.h"
#include "game/core/game_state.h"

namespace pakumo {

// One tune operation: Open names the tune's file in the current directory,
// Notify carries its value.
struct TuneRequest {
  MusicOp op = MusicOp::Play;
  std::string_view tune;
  bool notify = false;
  bool operator==(const TuneRequest&) const = default;
};

// The sound effects and tune operations a tick asked for, in order. Whoever
// runs the game carries them out once the tick is over, and empties them.
struct AudioRequests {
  std::vector<int> sounds;
  std::vector<TuneRequest> tunes;

  // Room for the busiest tick, so asking never allocates.
  AudioRequests() {
    sounds.reserve(64);
    tunes.reserve(16);
  }
  void Clear() {
    sounds.clear();
    tunes.clear();
  }
};

struct Game {
  // The one place a game is put together: the tests, the benchmarks, the
  // replay bot and the session all make theirs here. Without pictures every
  // draw is still recorded but leaves the surface as it is.
  explicit Game(ImageList loaded = {}, const FrameTimer* frame_timer = nullptr)
      : pictures(std::move(loaded)), timer(frame_timer) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameState s;
  InputStates input = 0;  // this tick's input
  Surface surface;
  ImageList pictures;
  const FrameTimer* timer;  // for the frame-rate text; may be null
  AudioRequests audio;

  bool Held(InputStates state) const { return (input & state) != 0; }

  // Pattern `pattern` of picture `index` at (x, y).
  void Draw(int index, int pattern, int x, int y) { pictures.Draw(surface, index, pattern, x, y); }
};

}  // namespace pakumo
