/* Times a program's start-up from outside it: preloaded (LD_PRELOAD), it
 * passes the calls below on and appends, for the first call of each, a line
 * to the file named by PAKUMO_TIMELINE_LOG:
 *   NAME START_MS END_MS THREAD
 * counted from PAKUMO_T0_NS (the CLOCK_REALTIME at which the program was
 * started, so loading the program and its libraries counts), THREAD being
 * "main" or "other". "loaded" is the moment the libraries were all loaded;
 * "sounds" runs from the first sound effect loaded to the last.
 *
 * The tunes, from the blocks the synthesiser renders: "tune_sound" is the
 * first block that is not silent (the first note heard), "play_to_sound"
 * runs from a tune's play to its first block that is not silent, the
 * slowest over the run, and "longest_block" is the block that took longest
 * to render; the last two are written again whenever they grow. A note
 * whose instrument is still being read when it is due shows in both. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static long long t0_ns;

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void note(const char* name, long long start, long long end) {
  const char* path = getenv("PAKUMO_TIMELINE_LOG");
  if (path == NULL) return;
  FILE* f = fopen(path, "a");
  if (f == NULL) return;
  const int main_thread = syscall(SYS_gettid) == getpid();
  fprintf(f, "%s %.1f %.1f %s\n", name, (double)(start - t0_ns) / 1e6, (double)(end - t0_ns) / 1e6,
          main_thread ? "main" : "other");
  fclose(f);
}

static void* next(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == NULL) {
    fprintf(stderr, "startup_timeline: no %s\n", name);
    abort();
  }
  return found;
}

__attribute__((constructor)) static void loaded(void) {
  const char* t0 = getenv("PAKUMO_T0_NS");
  const long long now = now_ns();
  t0_ns = t0 != NULL ? atoll(t0) : now;
  note("loaded", now, now);
}

/* WRAP(NAME, RETURN, PARAMS, ARGS): times the first call of NAME. */
#define WRAP(NAME, RETURN, PARAMS, ARGS)            \
  RETURN NAME PARAMS {                              \
    static RETURN(*real) PARAMS;                    \
    static int calls;                               \
    if (real == NULL) {                             \
      void* found = next(#NAME);                    \
      memcpy(&real, &found, sizeof real);           \
    }                                               \
    const long long start = now_ns();               \
    RETURN result = real ARGS;                      \
    if (calls++ == 0) note(#NAME, start, now_ns()); \
    return result;                                  \
  }

WRAP(SDL_Init, int, (uint32_t flags), (flags))
WRAP(SDL_InitSubSystem, int, (uint32_t flags), (flags))
WRAP(SDL_CreateTexture, void*, (void* renderer, uint32_t format, int access, int w, int h),
     (renderer, format, access, w, h))
WRAP(SDL_CreateWindow, void*, (const char* title, int x, int y, int w, int h, uint32_t flags),
     (title, x, y, w, h, flags))
WRAP(SDL_CreateRenderer, void*, (void* window, int index, uint32_t flags), (window, index, flags))
WRAP(Mix_OpenAudioDevice, int,
     (int frequency, uint16_t format, int channels, int chunk, const char* device, int changes),
     (frequency, format, channels, chunk, device, changes))
WRAP(new_fluid_synth, void*, (void* settings), (settings))
WRAP(fluid_synth_sfload, int, (void* synth, const char* file, int reset), (synth, file, reset))
WRAP(fluid_player_add_mem, int, (void* player, const void* data, size_t size), (player, data, size))

/* The latest play of a tune whose first sound is still to come (0: none). */
static long long awaiting_sound;

int fluid_player_play(void* player) {
  static int (*real)(void*);
  static int calls;
  if (real == NULL) {
    void* found = next("fluid_player_play");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  const int result = real(player);
  __atomic_store_n(&awaiting_sound, start, __ATOMIC_RELAXED);
  if (calls++ == 0) note("fluid_player_play", start, now_ns());
  return result;
}

int fluid_synth_write_float(void* synth, int frames, void* left, int left_at, int left_step,
                            void* right, int right_at, int right_step) {
  static int (*real)(void*, int, void*, int, int, void*, int, int);
  static long long longest, slowest_start;
  static int sounded;
  if (real == NULL) {
    void* found = next("fluid_synth_write_float");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  const int result = real(synth, frames, left, left_at, left_step, right, right_at, right_step);
  const long long end = now_ns();
  if (end - start > longest) {
    longest = end - start;
    note("longest_block", start, end);
  }
  int silent = 1;
  for (int i = 0; i < frames && silent; ++i) {
    silent = ((const float*)left)[left_at + i * left_step] == 0.0f &&
             ((const float*)right)[right_at + i * right_step] == 0.0f;
  }
  if (!silent) {
    if (!sounded) note("tune_sound", start, end);
    sounded = 1;
    const long long played = __atomic_exchange_n(&awaiting_sound, 0, __ATOMIC_RELAXED);
    if (played != 0 && end - played > slowest_start) {
      slowest_start = end - played;
      note("play_to_sound", played, end);
    }
  }
  return result;
}

WRAP(SDL_ShowCursor, int, (int toggle), (toggle))
WRAP(SDL_GetDesktopDisplayMode, int, (int display, void* mode), (display, mode))

void SDL_SetWindowTitle(void* window, const char* title) {
  static void (*real)(void*, const char*);
  static int calls;
  if (real == NULL) {
    void* found = next("SDL_SetWindowTitle");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  real(window, title);
  if (calls++ == 0) note("SDL_SetWindowTitle", start, now_ns());
}

void SDL_SetWindowPosition(void* window, int x, int y) {
  static void (*real)(void*, int, int);
  static int calls;
  if (real == NULL) {
    void* found = next("SDL_SetWindowPosition");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  real(window, x, y);
  if (calls++ == 0) note("SDL_SetWindowPosition", start, now_ns());
}

void SDL_ShowWindow(void* window) {
  static void (*real)(void*);
  static int calls;
  if (real == NULL) {
    void* found = next("SDL_ShowWindow");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  real(window);
  if (calls++ == 0) note("SDL_ShowWindow", start, now_ns());
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  static int calls;
  if (real == NULL) {
    void* found = next("SDL_RenderPresent");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  real(renderer);
  if (calls++ == 0) note("SDL_RenderPresent", start, now_ns());
}

void* Mix_LoadWAV_RW(void* source, int free_source) {
  static void* (*real)(void*, int);
  static long long first;
  if (real == NULL) {
    void* found = next("Mix_LoadWAV_RW");
    memcpy(&real, &found, sizeof real);
  }
  const long long start = now_ns();
  if (first == 0) first = start;
  void* chunk = real(source, free_source);
  /* Every sound rewrites the line's end: the last line counts. */
  note("sounds", first, now_ns());
  return chunk;
}
