// The count of allocations the counting allocator (counting_allocator.h)
// keeps. Any source file of a test program may include this one; exactly one
// includes counting_allocator.h, which makes the count.
#pragma once

#include <array>
#include <cstddef>

namespace pakumo::testing {

struct AllocationCounter {
  bool counting = false;
  long count = 0;
  std::array<std::size_t, 8> first_sizes{};

  void Start() {
    count = 0;
    counting = true;
  }
  void Stop() { counting = false; }
  void Note(std::size_t size) {
    if (!counting) return;
    if (count < static_cast<long>(first_sizes.size()))
      first_sizes[static_cast<std::size_t>(count)] = size;
    ++count;
  }
};

inline AllocationCounter allocations;

}  // namespace pakumo::testing
