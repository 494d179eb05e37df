// The core's clock is the frontend's frames: 60 a second, a frame 50/3 ms,
// counted in whole milliseconds from the first frame. Every third frame is
// then exactly 50 ms after the one three before it, so the player's loop
// runs a tick on every third frame and never between, and a frame's sound
// is 22050 / 60 samples, 367 and 368 in turn.
//
// 60 frames a second is what RetroArch's default setup runs at on a 60 Hz
// display (vsync, with audio sync bending the sound's rate a little to
// match): the ticks stay 50 ms of the game's time, the picture changes on
// every third refresh, and the pad is read three times a tick, so a tap
// shorter than a tick still counts.
#pragma once

#include <cstdint>

#include "app/clock.h"

namespace pakumo {

class FrameClock : public Clock {
 public:
  static constexpr int FramesPerSecond = 60;
  static constexpr int SampleRate = 22050;

  std::uint32_t NowMs() const override {
    return static_cast<std::uint32_t>(frames_ * 1000 / FramesPerSecond);
  }
  // The next frame.
  void Step() { ++frames_; }
  std::uint64_t frames() const { return frames_; }
  // The sound of the frame now: the samples from its start to the next's.
  std::uint32_t SamplesThisFrame() const {
    return static_cast<std::uint32_t>(SamplesBefore(frames_ + 1) - SamplesBefore(frames_));
  }

  template <typename Fields>
  void VisitState(Fields& fields) {
    fields(frames_);
  }

 private:
  static std::uint64_t SamplesBefore(std::uint64_t frame) {
    return frame * SampleRate / FramesPerSecond;
  }
  std::uint64_t frames_ = 0;
};

}  // namespace pakumo
