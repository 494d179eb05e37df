// The 50 ms frame timer, driven from the idle loop by a millisecond clock:
// fires once whenever at least 50 ms have passed since the previous firing
// (never catching up after a stall) and measures its firings per second over
// spans of at least 1000 ms.
#pragma once

#include <cstdint>

namespace pakumo {

class FrameTimer {
 public:
  static constexpr std::uint32_t Interval = 50;

  explicit FrameTimer(std::uint32_t now_ms) : last_fire_(now_ms), last_measure_(now_ms) {}

  // True when a tick is due at now_ms; the caller then runs exactly one tick.
  bool Poll(std::uint32_t now_ms);
  // Milliseconds until the next tick is due (0 when it is due now).
  std::uint32_t MsUntilDue(std::uint32_t now_ms) const;
  int FrameRate() const { return frame_rate_; }

  // Saved and read back with the rest of a moment (engine/state_bytes.h).
  template <typename Fields>
  void VisitState(Fields& fields) {
    fields(last_fire_);
    fields(last_measure_);
    fields(count_);
    fields(frame_rate_);
    fields.Check(count_ >= 0 && frame_rate_ >= 0);
  }

 private:
  std::uint32_t last_fire_;
  std::uint32_t last_measure_;
  int count_ = 0;
  int frame_rate_ = 0;
};

}  // namespace pakumo
