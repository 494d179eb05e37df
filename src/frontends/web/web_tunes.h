// The tunes in the page: which one is open, whether it plays, and when a play
// ends. The page's script only renders the sound (a tune rendered at build
// time, started, held and stopped where it is); a play ends when the tune's
// MIDI length has passed by the game's clock, as in the window, so a looping
// tune comes round exactly as it does there, whatever the encoder added.
#pragma once

#include <cstdint>

namespace pakumo {

class WebTunes {
 public:
  // `clock` is the loop's clock in milliseconds; `audible`: the page plays
  // sound (a fast replay does not, and opens every tune silently, as the
  // headless run does, with no notice ever).
  WebTunes(const std::uint32_t& clock, bool audible) : clock_(clock), audible_(audible) {}

  bool Open(const char* path);
  void Play(bool want_notice);
  void Stop();
  void Close();
  // Standing still: the tune falls silent where it is and its clock stops.
  void Hold();
  void Release();

  // Ends a play that has reached the tune's length; true when the session
  // must hear of an end (this one, or a stop or close since the last call).
  bool TakeNotice();

 private:
  enum class State { Closed, Opened, Playing, Paused, AtEnd };
  std::uint32_t Played() const;
  void Notice() { ++notices_; }

  const std::uint32_t& clock_;
  bool audible_;
  State state_ = State::Closed;
  int tune_ = -1;  // 0: the title's, 1: the stage's
  bool want_notice_ = false;
  bool held_ = false;
  int notices_ = 0;
  std::uint32_t play_started_ = 0;
  std::uint32_t stopped_at_ = 0;
  std::uint32_t length_ms_ = 0;
};

}  // namespace pakumo
