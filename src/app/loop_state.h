// What a moment of a player's loop holds, for a frontend that saves it to
// come back to it later (a libretro core's save states, its rewind and
// run-ahead): everything the next ticks and the sound depend on. The game's
// state with its random generator, the surface the next tick draws over and
// the canvas's brush and pen, the session's tune requests, the tune clock,
// the loop's clock of ticks, its latched input, its pause (or its wait for a
// key after the focus came back), and where a watched replay stands. The player's own settings
// (volume, mute, keys) and the notices of the moment stay as they are: loading a moment is no
// reason to hear it louder.
//
// Each class names its fields here, in one place; the writer and the reader
// of engine/state_bytes.h both go through these visits. A reader refuses a
// value no run could have left (a scene that does not exist, a replay place
// past its end), so a state that is not right is never played on.
#pragma once

#include <cstdint>

#include "app/player_loop.h"
#include "app/session.h"
#include "app/tune_clock.h"
#include "app/tune_player.h"
#include "engine/surface.h"
#include "game/core/game_state.h"

namespace pakumo {

namespace loop_state {

template <typename Fields, typename T>
void GameField(Fields& fields, T& field) {
  fields(field);
}
template <typename Fields, typename T, int N>
void GameField(Fields& fields, Slots<T, N>& slots) {
  fields(slots.items);
}
template <typename Fields>
void GameField(Fields& fields, ShortString& text) {
  fields(text.length);
  fields(text.chars);
  fields.Check(text.length <= text.chars.size());
}

}  // namespace loop_state

// The game's state, every field the trace lists and the generator's word.
template <typename Fields>
void VisitGameState(GameState& s, Fields& fields) {
  VisitFields(s, [&fields](const char*, auto& field) { loop_state::GameField(fields, field); });
  fields(s.Seed);
  fields.Check(s.Scene <= SceneEnding && s.Transition <= TransitionIris);
}

// The surface keeps what the last tick drew, and its canvas the brush and
// pen the next one draws with.
template <typename Fields>
void VisitSurface(Surface& surface, Fields& fields) {
  fields.Words({surface.pixels(), static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight});
  std::uint32_t brush = surface.canvas().brush().packed();
  std::uint32_t pen = surface.canvas().pen().packed();
  fields(brush);
  fields(pen);
  fields.Check(brush <= 0xFFFFFF && pen <= 0xFFFFFF);
  surface.canvas().SetBrush(Rgb::FromPacked(brush));
  surface.canvas().SetPen(Rgb::FromPacked(pen));
}

template <typename Fields>
void InputLatch::VisitState(Fields& fields) {
  fields(held_);
  fields(ignored_);
  fields(ignore_next_);
  fields(pressed_);
  fields(active_);
}

template <typename Fields>
void TunePlayer::VisitState(Fields& fields) {
  fields(open_);
  fields(notify_);
  fields(notify_marked_);
}

template <typename Fields>
void TuneClock::VisitState(Fields& fields) {
  fields(state_);
  fields(want_notice_);
  fields(held_);
  fields(unstarted_);
  fields(notices_);
  fields(play_started_);
  fields(stopped_at_);
  fields(length_ms_);
  // A play's notices come one at a time; a handful is already more than any
  // run leaves waiting.
  fields.Check(state_ >= State::Closed && state_ <= State::AtEnd && notices_ >= 0 &&
               notices_ <= 16);
}

template <typename Fields>
void Session::VisitState(Fields& fields) {
  VisitGameState(game_.s, fields);
  VisitSurface(game_.surface, fields);
  tunes_.VisitState(fields);
  fields(closed_);
}

template <typename Fields>
void PlayerLoop::VisitState(Fields& fields) {
  timer_.VisitState(fields);
  tunes_.VisitState(fields);
  session_.VisitState(fields);
  latch_.VisitState(fields);
  std::int64_t ticks = ticks_;
  fields(ticks);
  fields.Check(ticks >= 0);
  ticks_ = static_cast<long>(ticks);
  fields(paused_);
  fields(waiting_);
  fields(on_title_);
  if (replay_ != nullptr) replay_->VisitState(fields);
}

}  // namespace pakumo
