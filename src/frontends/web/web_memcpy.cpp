// The program's memcpy and memset. Emscripten 3.1.6's memcpy hands every block of 512
// bytes or more to JavaScript (copyWithin): a call out of WebAssembly for
// each row of a picture the game draws, which cost the page more than the
// copying itself. This one is WebAssembly's own block copy (bulk memory:
// Chrome 75, Firefox 79, Safari 15). Only this function uses it: built
// with bulk memory throughout, the program would not link with Debian's
// prebuilt libraries. Its memset is a loop in WebAssembly: a surface
// cleared at start-up took longer than the fill instruction does.
#include <cstddef>

extern "C" __attribute__((target("bulk-memory"))) void* memcpy(void* __restrict to,
                                                               const void* __restrict from,
                                                               std::size_t n) {
  __builtin_memcpy(to, from, n);
  return to;
}

extern "C" __attribute__((target("bulk-memory"))) void* memset(void* to, int value, std::size_t n) {
  __builtin_memset(to, value, n);
  return to;
}
