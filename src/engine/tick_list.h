// A list of ticks such as "1,70,100-120": single ticks and ranges, in any
// order, as the frames of a run are asked for.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace pakumo {

class TickList {
 public:
  // Reads the list; false, leaving it empty, when it is malformed (nothing
  // but digits, '-' between the ends of a range and ',' between items; a
  // range never runs backwards; nine digits at most).
  bool Parse(std::string_view text);
  bool Contains(long tick) const;
  bool empty() const { return ranges_.empty(); }
  // How many ticks the list names, counting a tick named twice twice.
  long long size() const;
  // First and last tick of each item, in the list's order.
  const std::vector<std::pair<long, long>>& ranges() const { return ranges_; }

 private:
  std::vector<std::pair<long, long>> ranges_;
};

}  // namespace pakumo
