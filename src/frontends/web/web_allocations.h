// Counts the program's allocations, so the page's budget check can show that
// a tick allocates nothing (the same rule the desktop's test checks).
#pragma once

#include <cstdint>

namespace pakumo {

std::uint64_t AllocationCount();

}  // namespace pakumo
