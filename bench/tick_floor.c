/* The least a tick of the game could cost: fill the 400 x 440 surface, then
 * copy a 400 x 400 backdrop over it, once a tick. The whole-game benchmark
 * (bench/headless_speed.sh) runs this for as many ticks as the game plays
 * and reports the game's time as a multiple of it.
 *
 *   pakumo_tick_floor TICKS */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/wide_loops.h"

enum { Width = 400, Height = 440, BackdropHeight = 400 };

/* The same loop the game fills with, compiled the same way. */
PAKUMO_WIDE_LOOPS
static void Fill(uint32_t* pixels, size_t count, uint32_t colour) {
  for (size_t i = 0; i < count; ++i) pixels[i] = colour;
}

int main(int argc, char** argv) {
  const long ticks = argc > 1 ? atol(argv[1]) : 0;
  uint32_t* surface = malloc(sizeof(uint32_t) * Width * Height);
  uint32_t* backdrop = malloc(sizeof(uint32_t) * Width * BackdropHeight);
  if (!surface || !backdrop) return 1;
  for (size_t i = 0; i < (size_t)Width * BackdropHeight; ++i)
    backdrop[i] = (uint32_t)i * 2654435761u;
  uint32_t sum = 0;
  for (long t = 0; t < ticks; ++t) {
    Fill(surface, (size_t)Width * Height, (uint32_t)t);
    memcpy(surface, backdrop, sizeof(uint32_t) * Width * BackdropHeight);
    sum += surface[(size_t)(t % Height) * Width + (size_t)(t % Width)];
  }
  /* Printed so that no tick can be left out. */
  printf("%u\n", (unsigned)sum);
  free(backdrop);
  free(surface);
  return 0;
}
