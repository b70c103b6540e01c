/* frame_count_shim.so, preloaded into the windowed game by window_fight.sh: counts the frames
 * the game hands to the screen (its calls of SDL_GL_SwapWindow) and the process's CPU time, and
 * once BB_FIGHT_TO seconds have passed since the first frame writes one line to BB_FIGHT_OUT:
 *
 *   frames seconds cpu_seconds
 *
 * counted from the first frame shown BB_FIGHT_FROM seconds after the first one (start-up and
 * the scene's loading left out) to the first one shown after BB_FIGHT_TO seconds. Nothing of the
 * game is changed: the call goes on to SDL as it was. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void SDL_GL_SwapWindow(void* window) {
  static void (*next)(void*);
  static double first = -1, fromWall, fromCpu, from = -1, to = -1;
  static long frames = -1;
  static int done;
  if (!next) {
    next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* f = getenv("BB_FIGHT_FROM");
    const char* t = getenv("BB_FIGHT_TO");
    from = f ? atof(f) : 3.0;
    to = t ? atof(t) : 13.0;
  }
  next(window);
  if (done) return;
  double now = Seconds(CLOCK_MONOTONIC);
  if (first < 0) first = now;
  if (frames < 0) {
    if (now - first < from) return;
    frames = 0;
    fromWall = now;
    fromCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    return;
  }
  ++frames;
  if (now - first < to) return;
  done = 1;
  const char* out = getenv("BB_FIGHT_OUT");
  FILE* file = out ? fopen(out, "a") : NULL;
  if (!file) return;
  fprintf(file, "%ld %.3f %.3f\n", frames, now - fromWall, Seconds(CLOCK_PROCESS_CPUTIME_ID) - fromCpu);
  fclose(file);
}
