/* A reaction bot: plays "Level2" and "Level18" in a virtual X display and measures what the game
 * adds to a reaction time.
 *
 * It starts the game with --report-rounds, watches only the pixels where the stimulus appears
 * (XShmGetImage of one pixel per watched field, with short sleeps between looks), and presses as
 * soon as it sees the change (XTest). Per round it keeps its own time from seeing the change to
 * pressing, and compares it with the unrounded time the game printed for that round: the
 * difference is what the game added (the frame that showed the change, the way to the screen,
 * the wait for the press to be read), plus at most one polling interval.
 *
 * It answers like a person would, after a reaction time of its own drawn from 150 to 300 ms,
 * so that the game's clock runs through many frames before the press, as it does in play.
 *
 * Usage: reaction-bot GAME SAVE_TOOL ROUNDS_PER_LEVEL PNG_OUT
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "png.h"

enum { kWidth = 540, kHeight = 960, kMaxRounds = 1000, kRoundsPerAttempt = 20 };

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* The bot's own reaction times: a fixed sequence, so runs compare. */
static double NextReaction(void) {
  static uint32_t state = 12345;
  state = state * 1664525u + 1013904223u;
  return 0.150 + 0.150 * (double)(state >> 8) / (double)(1u << 24);
}

static void Sleep(double seconds) {
  struct timespec ts = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

/* Where a level's stimulus appears, in window pixels, and how to tell it has come. */
typedef struct {
  const char* scene;
  int points;
  int x[4], y[4];
  int (*changed)(unsigned r, unsigned g, unsigned b);
} Level;

/* Level2's frame turns from light grey to pure red. */
static int Red(unsigned r, unsigned g, unsigned b) { return r > 200 && g < 80 && b < 80; }
/* One of Level18's fields turns from light grey to blue-grey (0.3, 0.3, 0.5). */
static int BlueGrey(unsigned r, unsigned g, unsigned b) { return b > r + 30 && b > g + 30 && r < 140; }

typedef struct {
  double botSeconds; /* from seeing the change to the press, its own reaction time included */
  double gameSeconds;
  int result;
  int interrupted;
} Round;

typedef struct {
  Display* display;
  Window window;
  XShmSegmentInfo shm;
  XImage* image;
  double pollSum;
  long polls;
} Eyes;

static Window FindWindow(Display* d, Window w, const char* title) {
  char* name = NULL;
  if (XFetchName(d, w, &name) && name) {
    int found = strcmp(name, title) == 0;
    XFree(name);
    if (found) return w;
  }
  Window root, parent, *children = NULL;
  unsigned n = 0;
  Window result = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !result; ++i) result = FindWindow(d, children[i], title);
    if (children) XFree(children);
  }
  return result;
}

static int Look(Eyes* e, int x, int y, unsigned* r, unsigned* g, unsigned* b) {
  if (!XShmGetImage(e->display, e->window, e->image, x, y, AllPlanes)) return 0;
  unsigned long p = XGetPixel(e->image, 0, 0);
  *r = (unsigned)((p >> 16) & 0xff);
  *g = (unsigned)((p >> 8) & 0xff);
  *b = (unsigned)(p & 0xff);
  return 1;
}

static void Click(Eyes* e, int x, int y) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(e->display, e->window, DefaultRootWindow(e->display), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(e->display, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(e->display, 1, True, CurrentTime);
  XFlush(e->display);
}

static void Release(Eyes* e) {
  XTestFakeButtonEvent(e->display, 1, False, CurrentTime);
  XFlush(e->display);
}

static void Key(Display* d, KeySym sym) {
  KeyCode code = XKeysymToKeycode(d, sym);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
}

/* Reads one round line from the game's standard output, waiting up to `timeout` seconds. */
static int ReadRoundLine(FILE* in, int fd, double timeout, Round* round) {
  double end = Now() + timeout;
  char line[256];
  while (Now() < end) {
    if (fgets(line, sizeof line, in)) {
      int level, n, result, interrupted;
      double seconds;
      if (sscanf(line, "round level=%d n=%d result=%d seconds=%lf interrupted=%d", &level, &n, &result, &seconds,
                 &interrupted) == 5) {
        round->gameSeconds = seconds;
        round->result = result;
        round->interrupted = interrupted;
        return 1;
      }
      continue;
    }
    clearerr(in);
    (void)fd;
    Sleep(0.001);
  }
  return 0;
}

static pid_t StartGame(const char* game, const char* scene, const char* dataDir, int* outFd) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(game, game, "--scene", scene, "--report-rounds", "--data-dir", dataDir, "--size", "540x960", "--ads",
          "nofill", (char*)NULL);
    _exit(127);
  }
  close(pipefd[1]);
  fcntl(pipefd[0], F_SETFL, fcntl(pipefd[0], F_GETFL) | O_NONBLOCK);
  *outFd = pipefd[0];
  return pid;
}

static void StopGame(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, NULL, WNOHANG) == pid) return;
    Sleep(0.01);
  }
  kill(pid, SIGKILL);
  waitpid(pid, NULL, 0);
}

/* Plays attempts at one level until `wanted` rounds are measured. Returns the rounds kept. */
static int PlayLevel(Display* d, const char* game, const char* dataDir, const Level* level, int wanted, Round* out,
                     double* pollInterval) {
  int kept = 0;
  Eyes e = {0};
  e.display = d;
  while (kept < wanted) {
    int fd;
    pid_t pid = StartGame(game, level->scene, dataDir, &fd);
    if (pid < 0) return kept;
    FILE* in = fdopen(fd, "r");
    /* The window, then the start panel drawn. */
    double deadline = Now() + 15;
    while (!(e.window = FindWindow(d, DefaultRootWindow(d), "Tavrindo")) && Now() < deadline) Sleep(0.05);
    if (!e.window) {
      fprintf(stderr, "reaction-bot: the game's window did not appear\n");
      StopGame(pid);
      return kept;
    }
    XWindowAttributes wa;
    XGetWindowAttributes(d, e.window, &wa);
    if (!e.image) {
      e.image = XShmCreateImage(d, wa.visual, (unsigned)wa.depth, ZPixmap, NULL, &e.shm, 1, 1);
      e.shm.shmid = shmget(IPC_PRIVATE, (size_t)e.image->bytes_per_line * (size_t)e.image->height, IPC_CREAT | 0600);
      e.shm.shmaddr = e.image->data = shmat(e.shm.shmid, NULL, 0);
      e.shm.readOnly = False;
      XShmAttach(d, &e.shm);
      shmctl(e.shm.shmid, IPC_RMID, NULL);
    }
    Sleep(1.5);
    Key(d, XK_Return); /* starts the attempt from the start panel */

    for (int r = 0; r < kRoundsPerAttempt && kept < wanted; ++r) {
      /* Wait for the change. */
      int seen = -1;
      double last = Now(), seenAt = 0;
      double giveUp = last + 10;
      while (seen < 0 && Now() < giveUp) {
        for (int i = 0; i < level->points && seen < 0; ++i) {
          unsigned cr, cg, cb;
          if (Look(&e, level->x[i], level->y[i], &cr, &cg, &cb) && level->changed(cr, cg, cb)) {
            seen = i;
            seenAt = Now();
          }
        }
        if (seen >= 0) break;
        double t = Now();
        e.pollSum += t - last;
        e.polls++;
        last = t;
        Sleep(0.0003);
      }
      if (seen < 0) {
        fprintf(stderr, "reaction-bot: no change seen in %s\n", level->scene);
        break;
      }
      double reactAt = seenAt + NextReaction();
      while (Now() < reactAt) Sleep(0.0002);
      Click(&e, level->x[seen], level->y[seen]);
      double pressedAt = Now();
      Round round = {pressedAt - seenAt, 0, 0, 0};
      Sleep(0.02);
      Release(&e);
      if (!ReadRoundLine(in, fd, 3, &round)) {
        fprintf(stderr, "reaction-bot: the game printed no round line\n");
        break;
      }
      out[kept++] = round;
      /* Until the stimulus has gone again (the next round has begun). */
      double until = Now() + 3;
      for (;;) {
        unsigned cr, cg, cb;
        int still = Look(&e, level->x[seen], level->y[seen], &cr, &cg, &cb) && level->changed(cr, cg, cb);
        if (!still || Now() > until) break;
        Sleep(0.001);
      }
    }
    fclose(in);
    StopGame(pid);
  }
  if (e.image) {
    XShmDetach(d, &e.shm);
    XDestroyImage(e.image);
    shmdt(e.shm.shmaddr);
  }
  *pollInterval = e.polls ? e.pollSum / (double)e.polls : 0;
  return kept;
}

static int Compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* The game's added time per round, in milliseconds, sorted. */
static void AddedMs(const Round* rounds, int n, double* ms) {
  for (int i = 0; i < n; ++i) ms[i] = (rounds[i].gameSeconds - rounds[i].botSeconds) * 1000.0;
  qsort(ms, (size_t)n, sizeof(double), Compare);
}

static double Percentile(const double* sorted, int n, double p) {
  if (n == 0) return 0;
  int i = (int)ceil(p * n) - 1;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return sorted[i];
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s GAME SAVE_TOOL ROUNDS_PER_LEVEL PNG_OUT\n", argv[0]);
    return 2;
  }
  const char* game = argv[1];
  const char* save = argv[2];
  int wanted = atoi(argv[3]);
  if (wanted < 1 || wanted > kMaxRounds) {
    fprintf(stderr, "reaction-bot: rounds per level is 1 to %d\n", kMaxRounds);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "reaction-bot: no X display (run it under xvfb-run)\n");
    return 2;
  }
  int major, minor, ev, err;
  Bool pixmaps;
  if (!XShmQueryVersion(d, &major, &minor, &pixmaps) || !XTestQueryExtension(d, &ev, &err, &major, &minor)) {
    fprintf(stderr, "reaction-bot: the display lacks MIT-SHM or XTEST\n");
    return 2;
  }

  char dataDir[] = "/tmp/reaction-bot-XXXXXX";
  if (!mkdtemp(dataDir)) return 1;
  /* Twenty rounds an attempt and no countdown, so rounds follow each other at once. */
  char cmd[1024];
  snprintf(cmd, sizeof cmd,
           "echo '{\"class\":\"SettingData\",\"repeatTraining\":20,\"countdown\":false,\"language\":\"en\"}' | "
           "'%s' write '%s/setting.data'",
           save, dataDir);
  if (system(cmd) != 0) {
    fprintf(stderr, "reaction-bot: could not write the settings record\n");
    return 1;
  }

  /* Level2's frame covers the middle of the play area; Level18's four fields sit 480 canvas
   * units apart around its middle (the window shows the canvas at half size). */
  const int playMiddleY = (170 + (1920 - 170) / 2) / 2;
  Level levels[2] = {
      {"Level2", 1, {kWidth / 2}, {playMiddleY}, Red},
      {"Level18", 4, {kWidth / 2 - 120, kWidth / 2 + 120, kWidth / 2 - 120, kWidth / 2 + 120},
       {playMiddleY - 120, playMiddleY - 120, playMiddleY + 120, playMiddleY + 120}, BlueGrey},
  };
  static Round rounds[2][kMaxRounds];
  static double ms[2][kMaxRounds];
  int counts[2];
  double polls[2];
  int status = 0;
  const double frameMs = 1000.0 / 60.0;
  for (int l = 0; l < 2; ++l) {
    counts[l] = PlayLevel(d, game, dataDir, &levels[l], wanted, rounds[l], &polls[l]);
    AddedMs(rounds[l], counts[l], ms[l]);
    int interrupted = 0;
    for (int i = 0; i < counts[l]; ++i) interrupted += rounds[l][i].interrupted;
    double p95 = Percentile(ms[l], counts[l], 0.95);
    printf("%s: %d rounds, polling every %.2f ms; the game added median %.1f ms, 95%% %.1f ms, worst %.1f ms, "
           "least %.1f ms; %d interrupted\n",
           levels[l].scene, counts[l], polls[l] * 1000, Percentile(ms[l], counts[l], 0.5), p95,
           counts[l] ? ms[l][counts[l] - 1] : 0.0, counts[l] ? ms[l][0] : 0.0, interrupted);
    if (counts[l] < wanted) status = 1;
    if (counts[l] && (p95 > frameMs || ms[l][0] < -frameMs)) {
      printf("%s: more than one frame (%.1f ms) added\n", levels[l].scene, frameMs);
      status = 1;
    }
  }
  if (WritePngHistogram(argv[4], ms[0], counts[0], ms[1], counts[1], frameMs) != 0) {
    fprintf(stderr, "reaction-bot: could not write %s\n", argv[4]);
    status = 1;
  }
  snprintf(cmd, sizeof cmd, "rm -rf '%s'", dataDir);
  if (system(cmd) != 0) status = status ? status : 1;
  XCloseDisplay(d);
  return status;
}
