/* first_frame_probe HOLD CMD...: runs CMD under the current DISPLAY (a fresh X server with
 * nothing else on it) and watches the screen until a frame shows: 32 or more colours on the
 * root window. Then lets CMD idle until HOLD seconds after its start and prints one line:
 *
 *   first_frame_ms peak_rss_kb idle_cores
 *
 * idle_cores is CPU time over wall time from one second after the first frame to HOLD: what
 * the running game costs with nothing happening, start-up left out. -1 fields: not measured. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Distinct colours on the image, counting up to `enough`. */
static int Colours(XImage* im, int enough) {
  unsigned long seen[64];
  int n = 0;
  for (int y = 0; y < im->height; y += 2)
    for (int x = 0; x < im->width; x += 2) {
      unsigned long p = XGetPixel(im, x, y) & 0xffffff;
      int k = 0;
      while (k < n && seen[k] != p) ++k;
      if (k == n) {
        seen[n++] = p;
        if (n >= enough) return n;
      }
    }
  return n;
}

static long PeakRssKb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  long kb = -1;
  if (!f) return -1;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, "VmHWM:", 6)) kb = atol(line + 6);
  fclose(f);
  return kb;
}

/* User plus system CPU seconds of the process (all its threads). */
static double CpuSeconds(pid_t pid) {
  char path[64], buf[4096];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = strrchr(buf, ')'); /* the command name may hold spaces */
  if (!p) return -1;
  unsigned long user = 0, sys = 0;
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &sys) != 2) return -1;
  return (user + sys) / (double)sysconf(_SC_CLK_TCK);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_frame_probe HOLD_SECONDS CMD...\n");
    return 2;
  }
  double holdMs = atof(argv[1]) * 1e3;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame_probe: no display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  XWindowAttributes wa;
  XGetWindowAttributes(d, root, &wa);
  double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double firstFrame = -1;
  int status;
  while (NowMs() - start < 15000 && firstFrame < 0) {
    XImage* im = XGetImage(d, root, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    if (im) {
      if (Colours(im, 32) >= 32) firstFrame = NowMs() - start;
      XDestroyImage(im);
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "first_frame_probe: %s exited before a frame showed\n", argv[2]);
      return 1;
    }
    usleep(1000);
  }
  double idleFrom = (firstFrame < 0 ? 0 : firstFrame) + 1000;
  while (NowMs() - start < idleFrom) usleep(10000);
  double cpu0 = CpuSeconds(pid), wall0 = NowMs();
  while (NowMs() - start < holdMs) usleep(10000);
  double cpu1 = CpuSeconds(pid), wall1 = NowMs();
  long peak = PeakRssKb(pid);
  double idle = (cpu0 >= 0 && cpu1 >= 0 && wall1 > wall0) ? (cpu1 - cpu0) / ((wall1 - wall0) / 1e3) : -1;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) != pid; ++i) usleep(20000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  printf("%.0f %ld %.2f\n", firstFrame, peak, idle);
  return 0;
}
