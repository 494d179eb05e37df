/*
 * Replaces the global operator new and delete with malloc and free, counting requests; a caller
 * compares the count before and after some work.
 */
#include "frontends/web/web_allocations.h"

#include <cstdlib>
#include <new>

namespace {
std::uint64_t allocations = 0;
}

namespace pakumo {
std::uint64_t AllocationCount() { return allocations; }
}  // namespace pakumo

// Every C++ allocation of the program passes here (one thread runs it all).
void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would pass for a failure here, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
// Counted once, by the form it calls.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Freeing leaves the count alone: it totals requests, not live blocks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
