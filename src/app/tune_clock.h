// When the open tune plays, holds and ends, the same on every frontend: the
// game's open, play, stop and close, the player's loop's hold while the game
// stands still, and the end of a play by the clock, after the tune's length,
// so a looping tune comes round exactly on time whatever the synthesiser or
// the encoder added at its end. The sound itself is the device's.
//
// Without a device the tunes are silent, as in a run nobody hears: every
// operation succeeds and no play ever ends.
#pragma once

#include <cstdint>

#include "app/clock.h"
#include "app/sound_device.h"

namespace pakumo {

class TuneClock {
 public:
  // A real tune plays for seconds. A shorter one would be played again as
  // fast as its notices came, so it is not played at all.
  static constexpr std::uint32_t ShortestPlayMs = 250;

  explicit TuneClock(const Clock& clock) : clock_(clock) {}
  // The sound joins (or leaves, with nullptr) between two operations.
  void set_device(SoundDevice* device) { device_ = device; }

  // As the port's tune calls. Open reads the file (bounded, never waiting
  // on it) and checks it; a tune missing, unreadable, damaged or too short
  // is told in one line, once a run for each kind of trouble, and does not
  // open.
  bool Open(const char* path);
  // Plays from where the tune stands, from its start after it ended.
  void Play(bool want_notice);
  void Stop();
  void Close();

  // Standing still: the tune falls silent where it is and its clock stops,
  // without a notice; Release goes on from there. The game's own calls still
  // work while held (a play it starts waits for the release; one it stops or
  // closes stays so). Repeating either does nothing more.
  void Hold();
  void Release();

  // Ends a play that has reached the tune's length; true while an end is
  // left for the session to hear of (this one, or a stop or close that
  // interrupted a play that asked for a notice). Between ticks.
  bool TakeNotice();
  // Milliseconds until the playing tune reaches its end; UINT32_MAX when
  // nothing plays or the tune is held.
  std::uint32_t MsUntilEnd() const;

  bool playing() const { return state_ == State::Playing; }
  bool held() const { return held_; }
  // Saved and read back with the rest of a moment (app/loop_state.h).
  template <typename Fields>
  void VisitState(Fields& fields);

 private:
  enum class State { Closed, Opened, Playing, Paused, AtEnd };
  // Milliseconds of the current play so far.
  std::uint32_t Played() const;
  // The device sounds the play from where the clock stands.
  void GoOn();

  const Clock& clock_;
  SoundDevice* device_ = nullptr;
  State state_ = State::Closed;
  bool want_notice_ = false;
  bool held_ = false;
  bool unstarted_ = false;  // the play began while held: the device has not started it
  int notices_ = 0;
  std::uint32_t play_started_ = 0;  // moved on by every stop and hold
  std::uint32_t stopped_at_ = 0;    // when the clock stopped: a game's stop or a hold
  std::uint32_t length_ms_ = 0;     // the open tune's
  bool told_missing_ = false;
  bool told_bad_ = false;
};

}  // namespace pakumo
