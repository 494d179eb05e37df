// What the page's tests read of the program (site/test_hooks.js, loaded only
// with the tests' parameters): the scene, the ticks run, the input the last
// tick read, the best score, whether the loop stands still, the game's
// surface, how many
// allocations the ticks have made, and the window's mix finisher to hold
// the page's worklet against.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "app/player_loop.h"
#include "engine/mix_finisher.h"
#include "frontends/web/web_frontend.h"

namespace {

const pakumo::PlayerLoop* Loop() {
  return pakumo::Page() != nullptr ? pakumo::Page()->loop() : nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int pakumo_test_scene() {
  return Loop() ? static_cast<int>(Loop()->session().game().s.Scene) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_ticks() {
  return Loop() ? static_cast<int>(Loop()->ticks()) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_input() {
  return Loop() ? static_cast<int>(Loop()->session().game().input) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_high_score() {
  return Loop() ? static_cast<int>(Loop()->session().game().s.HighScore) : -1;
}
EMSCRIPTEN_KEEPALIVE int pakumo_test_standing_still() {
  return Loop() && Loop()->standing_still() ? 1 : 0;
}
// A best score reached in a live game, without playing one: what the page
// must keep whatever ends it.
EMSCRIPTEN_KEEPALIVE void pakumo_test_set_high_score(int score) {
  if (pakumo::Page() != nullptr) pakumo::Page()->SetHighScoreForTests(score);
}
// Where the game's surface is in the program's memory: 0x00RRGGBB words.
EMSCRIPTEN_KEEPALIVE int pakumo_test_surface() {
  return Loop() ? static_cast<int>(reinterpret_cast<std::uintptr_t>(Loop()->surface().pixels()))
                : 0;
}
// Over interleaved stereo samples.
EMSCRIPTEN_KEEPALIVE void pakumo_test_mix(float* samples, int frames, int rate, float gain) {
  pakumo::MixFinisher finisher(rate, 2);
  finisher.SetGain(gain);
  finisher.Process({samples, static_cast<std::size_t>(frames) * 2});
}
EMSCRIPTEN_KEEPALIVE double pakumo_test_tick_allocations() {
  return pakumo::Page() ? static_cast<double>(pakumo::Page()->tick_allocations()) : -1;
}

}  // extern "C"
