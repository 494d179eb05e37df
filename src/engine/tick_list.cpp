/*
 * Reads a text list of ticks into inclusive first-last pairs and answers questions by scanning
 * them. Parse keeps either the whole list or nothing, so a malformed tail also discards the good
 * items before it.
 */
#include "engine/tick_list.h"

namespace pakumo {
namespace {

bool ParseNumber(std::string_view text, std::size_t& pos, long& value) {
  const std::size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // Tested before multiplying, so value stays at or below 1000000009 and fits even a 32-bit
    // long.
    if (value > 100000000) return false;
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

}  // namespace

bool TickList::Parse(std::string_view text) {
  ranges_.clear();
  std::size_t pos = 0;
  while (true) {
    long first = 0, last = 0;
    if (!ParseNumber(text, pos, first)) break;
    last = first;
    if (pos < text.size() && text[pos] == '-') {
      ++pos;
      if (!ParseNumber(text, pos, last) || last < first) break;
    }
    ranges_.emplace_back(first, last);
    if (pos == text.size()) return true;
    // A comma promises another item: "1,70," fails at the next ParseNumber, which finds no digit.
    if (text[pos] != ',') break;
    ++pos;
  }
  ranges_.clear();
  return false;
}

long long TickList::size() const {
  long long count = 0;
  // Both ends count: 100-120 adds 21, a single tick adds 1.
  for (const auto& [first, last] : ranges_) count += last - first + 1;
  return count;
}

bool TickList::Contains(long tick) const {
  for (const auto& [first, last] : ranges_)
    if (tick >= first && tick <= last) return true;
  return false;
}

}  // namespace pakumo
