// Marks a function whose loops over whole rows of pixels are worth compiling
// twice on x86-64: once for any processor and once with AVX2, picked when the
// program starts. GCC only: Clang 14 leaves a cloned member function without
// its plain symbol, so a Clang build (fuzzing, checks) gets one version.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PAKUMO_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define PAKUMO_WIDE_LOOPS
#endif
