// The program's memcpy. Emscripten 3.1.6's own hands every block of 512
// bytes or more to JavaScript (copyWithin): a call out of WebAssembly for
// each row of a picture the game draws, which cost the page more than the
// copying itself. This one stays inside, 16 bytes a step.
#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

extern "C" __attribute__((no_builtin("memcpy"))) void* memcpy(void* __restrict to,
                                                              const void* __restrict from,
                                                              std::size_t n) {
  auto* d = static_cast<std::uint8_t*>(to);
  const auto* s = static_cast<const std::uint8_t*>(from);
  for (; n >= 64; n -= 64, d += 64, s += 64) {
    const v128_t a = wasm_v128_load(s), b = wasm_v128_load(s + 16);
    const v128_t c = wasm_v128_load(s + 32), e = wasm_v128_load(s + 48);
    wasm_v128_store(d, a);
    wasm_v128_store(d + 16, b);
    wasm_v128_store(d + 32, c);
    wasm_v128_store(d + 48, e);
  }
  for (; n >= 16; n -= 16, d += 16, s += 16) wasm_v128_store(d, wasm_v128_load(s));
  for (; n > 0; --n) *d++ = *s++;
  return to;
}
