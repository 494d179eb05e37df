/*
 * Decides from elapsed milliseconds when a tick fires, and counts firings to measure their rate.
 */
#include "engine/frame_timer.h"

namespace pakumo {

bool FrameTimer::Poll(std::uint32_t now_ms) {
  // Unsigned subtraction survives the clock's wrap: 10 - 4294967290 gives 16.
  const std::uint32_t elapsed = now_ms - last_fire_;
  if (elapsed < Interval) return false;
  last_fire_ = now_ms;  // no catch-up: a stall gives one tick
  ++count_;
  const std::uint32_t span = now_ms - last_measure_;
  if (span >= 1000) {
    // Half the span rounds to nearest: 19 firings in 1020 ms give 19, not 18.
    frame_rate_ = static_cast<int>((static_cast<std::uint64_t>(count_) * 1000 + span / 2) / span);
    count_ = 0;
    last_measure_ = now_ms;
  }
  return true;
}

std::uint32_t FrameTimer::MsUntilDue(std::uint32_t now_ms) const {
  const std::uint32_t elapsed = now_ms - last_fire_;
  return elapsed >= Interval ? 0 : Interval - elapsed;
}

}  // namespace pakumo
