/* Counts the frames a program presents, seen from outside it: preloaded
 * (LD_PRELOAD), it passes every SDL_RenderPresent on and, when the program
 * exits, appends one line to the file named by PAKUMO_PRESENT_LOG:
 *   presents N first_ns F last_ns L
 * with F and L the CLOCK_REALTIME of the first and the last present. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

static long long presents;
static long long first_ns;
static long long last_ns;

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*next)(SDL_Renderer*);
  if (next == NULL) {
    void* found = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    memcpy(&next, &found, sizeof next);
  }
  next(renderer);
  last_ns = now_ns();
  if (presents == 0) first_ns = last_ns;
  ++presents;
}

__attribute__((destructor)) static void report(void) {
  const char* path = getenv("PAKUMO_PRESENT_LOG");
  if (path == NULL) return;
  FILE* f = fopen(path, "a");
  if (f == NULL) return;
  fprintf(f, "presents %lld first_ns %lld last_ns %lld\n", presents, first_ns, last_ns);
  fclose(f);
}
