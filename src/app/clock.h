// The time in milliseconds as a frontend's loop counts it, given to whatever
// time decides (the ticks, the notices, the tunes' ends), so that tests set
// it by hand and a fast replay runs on a clock of its own.
#pragma once

#include <cstdint>

namespace pakumo {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wraps after 49 days; everything that compares two times allows for it.
  virtual std::uint32_t NowMs() const = 0;
};

// A clock that reads what it was last set to: tests, and virtual time.
class SetClock : public Clock {
 public:
  explicit SetClock(std::uint32_t start = 0) : now(start) {}
  std::uint32_t NowMs() const override { return now; }
  std::uint32_t now;
};

}  // namespace pakumo
