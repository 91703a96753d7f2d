/* A reaction bot: plays "Level2" and "Level18" in a virtual X display and measures what the game
 * adds to a reaction time.
 *
 * It starts the game with --report-rounds, watches only the pixels where the stimulus appears
 * (XShmGetImage of one pixel per watched field, with short sleeps between looks), and presses
 * through XTest once it has seen the change. Per round it keeps its own time from seeing the
 * change to pressing, and compares it with the unrounded time the game printed for that round:
 * the difference is what the game added (the way of the stimulus frame to the screen against the
 * bot's look, the press's way into the game), plus at most one polling interval.
 *
 * It plays under five conditions, one after the other:
 *   quiet        the window at 540x960, a reaction time of its own from 150 to 300 ms
 *   large        the same at 1080x1920 (presenting a frame of 8 MB)
 *   early        presses 0 to 10 ms after the change is seen
 *   stall        the game stopped (SIGSTOP) right after the change is seen and let go (SIGCONT)
 *                200 ms later, the press made during the stop, 9 to 150 ms after the change
 *   load         a busy loop on every core (the bot's own children, ended by their ids)
 * and fails when the game's time is shorter than its own by more than 2 ms in any of them (the
 * X server's clock counts whole milliseconds), when a round across a stall is not marked
 * interrupted, or when on a quiet machine (quiet, large, early) the 95th percentile of what the
 * game added exceeds one 60 Hz frame or its median 5 ms.
 *
 * Usage: reaction-bot GAME SAVE_TOOL ROUNDS PNG_OUT [CONDITION...]
 * ROUNDS is per level in the quiet and large conditions, half of it in the others.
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
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include "png.h"

enum { kMaxRounds = 1000, kRoundsPerAttempt = 20, kConditions = 5 };

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static uint32_t rngState = 12345;
static double Uniform(void) {
  rngState = rngState * 1664525u + 1013904223u;
  return (double)(rngState >> 8) / (double)(1u << 24);
}

static void Sleep(double seconds) {
  if (seconds <= 0) return;
  struct timespec ts = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

static void SleepUntil(double t) {
  for (double now = Now(); now < t; now = Now()) Sleep(t - now > 0.002 ? t - now - 0.001 : 0.0001);
}

/* Where a level's stimulus appears, in canvas units (1080 x 1920, y down), and how to tell it
 * has come. */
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

typedef enum { kHuman, kEarly, kStall } Press;

typedef struct {
  const char* name;
  const char* what;
  int width, height;
  Press press;
  int load;   /* a busy loop on every core */
  int quiet;  /* held to the quiet machine's goals */
  int share;  /* its rounds, in halves of ROUNDS: 2 for all of them */
} Condition;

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

/* The game's window by its name, once it is on screen: the name can be set on a window before
 * it is mapped, and a look at an unmapped window fails. */
static Window FindWindow(Display* d, Window w, const char* title) {
  char* name = NULL;
  if (XFetchName(d, w, &name) && name) {
    int found = strcmp(name, title) == 0;
    XFree(name);
    XWindowAttributes wa;
    if (found && XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable) return w;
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

/* A coarse picture of the window: a grid of pixels, enough to tell one screen from another. */
enum { kGrid = 8 };
static int Glance(Eyes* e, int w, int h, unsigned grid[kGrid * kGrid]) {
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      unsigned r, g, b;
      if (!Look(e, (2 * i + 1) * w / (2 * kGrid), (2 * j + 1) * h / (2 * kGrid), &r, &g, &b)) return 0;
      grid[j * kGrid + i] = r << 16 | g << 8 | b;
    }
  return 1;
}

static int Differs(const unsigned* a, const unsigned* b) {
  int n = 0;
  for (int i = 0; i < kGrid * kGrid; ++i) n += a[i] != b[i];
  return n >= 4;
}

/* Starts the attempt from the start panel the way a player does: once the panel stands still
 * (drawn and faded in), the window focused and Return; pressed again if the panel is still
 * there, since on a busy machine the first frames can come late and a dialog takes no key in
 * its first moments. */
static int StartAttempt(Eyes* e, int w, int h) {
  unsigned before[kGrid * kGrid], now[kGrid * kGrid];
  double deadline = Now() + 20; /* an animated panel never stands still: then go anyway */
  int steady = 0, seen = 0;
  /* The window can be found by its name before it is mapped, when no look at it succeeds yet. */
  while (steady < 5 && Now() < deadline) {
    Sleep(0.1);
    if (!Glance(e, w, h, now)) {
      steady = seen = 0;
      continue;
    }
    steady = seen && !Differs(before, now) ? steady + 1 : 0;
    seen = 1;
    memcpy(before, now, sizeof now);
  }
  for (int tries = 0; tries < 10; ++tries) {
    /* No window manager gives the new window the keyboard: the bot does, as a player's click
     * on the window would. */
    XSetInputFocus(e->display, e->window, RevertToParent, CurrentTime);
    Key(e->display, XK_Return);
    for (double until = Now() + 1.0; Now() < until;) {
      Sleep(0.01);
      if (Glance(e, w, h, now) && Differs(before, now)) return 1;
    }
  }
  return 0;
}

/* What the window showed when the bot gave up, for REACTION_BOT_DUMP=PNG. */
static void DumpWindow(Display* d, Window w, int width, int height) {
  const char* path = getenv("REACTION_BOT_DUMP");
  if (!path) return;
  XImage* image = XGetImage(d, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!image) {
    fprintf(stderr, "reaction-bot: the window could not be read\n");
    return;
  }
  unsigned char* rgb = malloc((size_t)width * (size_t)height * 3);
  for (int y = 0; rgb && y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char* o = rgb + ((size_t)y * (size_t)width + (size_t)x) * 3;
      o[0] = (unsigned char)(p >> 16);
      o[1] = (unsigned char)(p >> 8);
      o[2] = (unsigned char)p;
    }
  if (rgb) WritePng(path, rgb, width, height);
  free(rgb);
  XDestroyImage(image);
}

/* Reads one round line from the game's standard output, waiting up to `timeout` seconds. */
static int ReadRoundLine(FILE* in, double timeout, Round* round) {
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
    Sleep(0.001);
  }
  return 0;
}

static pid_t StartGame(const char* game, const char* scene, const char* dataDir, int w, int h, int* outFd) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  char size[32];
  snprintf(size, sizeof size, "%dx%d", w, h);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(game, game, "--scene", scene, "--report-rounds", "--data-dir", dataDir, "--size", size, "--ads", "nofill",
          (char*)NULL);
    _exit(127);
  }
  close(pipefd[1]);
  fcntl(pipefd[0], F_SETFL, fcntl(pipefd[0], F_GETFL) | O_NONBLOCK);
  *outFd = pipefd[0];
  return pid;
}

static void StopGame(pid_t pid) {
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, NULL, WNOHANG) == pid) return;
    Sleep(0.01);
  }
  kill(pid, SIGKILL);
  waitpid(pid, NULL, 0);
}

/* The busy loops of the load condition: one child per core, each ended by its id. */
static pid_t busy[256];
static int busyCount = 0;

static void StartLoad(void) {
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  if (cores < 1) cores = 1;
  if (cores > 256) cores = 256;
  for (long i = 0; i < cores; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL); /* never outlives the bot */
      volatile unsigned long spin = 0;
      for (;;) ++spin;
    }
    if (pid > 0) busy[busyCount++] = pid;
  }
}

static void EndLoad(void) {
  for (int i = 0; i < busyCount; ++i) kill(busy[i], SIGKILL);
  for (int i = 0; i < busyCount; ++i) waitpid(busy[i], NULL, 0);
  busyCount = 0;
}

/* The bot's time from seeing the change to pressing, for the condition's kind of press. */
static double ReactionFor(Press press, int round) {
  static const double stallDelays[] = {0.009, 0.020, 0.035, 0.050, 0.075, 0.100, 0.125, 0.150};
  switch (press) {
    case kEarly: return 0.010 * Uniform();
    case kStall: return stallDelays[round % 8];
    default: return 0.150 + 0.150 * Uniform();
  }
}

/* Plays attempts at one level until `wanted` rounds are measured. Returns the rounds kept. */
static int PlayLevel(Display* d, const char* game, const char* dataDir, const Level* level, const Condition* c,
                     int wanted, Round* out, double* pollInterval) {
  int kept = 0, failures = 0;
  Eyes e = {0};
  e.display = d;
  const double scale = (double)c->width / 1080.0;
  while (kept < wanted && failures < 3) {
    int fd;
    pid_t pid = StartGame(game, level->scene, dataDir, c->width, c->height, &fd);
    if (pid < 0) return kept;
    FILE* in = fdopen(fd, "r");
    /* The window, then the start panel drawn. */
    double deadline = Now() + 60;
    while (!(e.window = FindWindow(d, DefaultRootWindow(d), "Tavrindo")) && Now() < deadline) Sleep(0.05);
    if (!e.window) {
      fprintf(stderr, "reaction-bot: the game's window did not appear\n");
      fclose(in);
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
    if (!StartAttempt(&e, wa.width, wa.height)) {
      fprintf(stderr, "reaction-bot: the start panel did not take Return in %s\n", level->scene);
      DumpWindow(d, e.window, wa.width, wa.height);
      ++failures;
      fclose(in);
      StopGame(pid);
      e.window = 0;
      continue;
    }

    int px[4], py[4];
    for (int i = 0; i < level->points; ++i) {
      px[i] = (int)(level->x[i] * scale);
      py[i] = (int)(level->y[i] * scale);
    }
    for (int r = 0; r < kRoundsPerAttempt && kept < wanted; ++r) {
      /* Wait for the change. */
      int seen = -1;
      double last = Now(), seenAt = 0;
      double giveUp = last + 10;
      while (seen < 0 && Now() < giveUp) {
        for (int i = 0; i < level->points && seen < 0; ++i) {
          unsigned cr, cg, cb;
          if (Look(&e, px[i], py[i], &cr, &cg, &cb) && level->changed(cr, cg, cb)) {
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
        ++failures;
        break;
      }
      double stoppedAt = 0;
      if (c->press == kStall) {
        kill(pid, SIGSTOP);
        stoppedAt = Now();
      }
      SleepUntil(seenAt + ReactionFor(c->press, kept));
      /* The press's time is taken before it is sent: the game cannot have it any earlier, so a
       * bot held up by the machine after sending never makes an honest game look too short. */
      double pressedAt = Now();
      Click(&e, px[seen], py[seen]);
      Round round = {pressedAt - seenAt, 0, 0, 0};
      if (c->press == kStall) {
        SleepUntil(stoppedAt + 0.200);
        kill(pid, SIGCONT);
      }
      Sleep(0.02);
      Release(&e);
      if (!ReadRoundLine(in, 3, &round)) {
        fprintf(stderr, "reaction-bot: the game printed no round line\n");
        ++failures;
        break;
      }
      if (getenv("REACTION_BOT_VERBOSE"))
        fprintf(stderr, "%s %s round %d: bot %.4f s, game %.6f s, result %d, interrupted %d\n", c->name, level->scene,
                kept + 1, round.botSeconds, round.gameSeconds, round.result, round.interrupted);
      out[kept++] = round;
      /* Until the stimulus has gone again (the next round has begun). */
      double until = Now() + 3;
      for (;;) {
        unsigned cr, cg, cb;
        int still = Look(&e, px[seen], py[seen], &cr, &cg, &cb) && level->changed(cr, cg, cb);
        if (!still || Now() > until) break;
        Sleep(0.001);
      }
    }
    fclose(in);
    StopGame(pid);
    e.window = 0;
  }
  if (e.image) {
    XShmDetach(d, &e.shm);
    XDestroyImage(e.image);
    shmdt(e.shm.shmaddr);
  }
  *pollInterval = e.polls ? e.pollSum / (double)e.polls : 0;
  return kept;
}

/* A window that went away between two looks is a failed look, not the bot's end. */
static int IgnoreXError(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static int Compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Percentile(const double* sorted, int n, double p) {
  if (n == 0) return 0;
  int i = (int)ceil(p * n) - 1;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return sorted[i];
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s GAME SAVE_TOOL ROUNDS PNG_OUT [CONDITION...]\n", argv[0]);
    return 2;
  }
  const char* game = argv[1];
  const char* save = argv[2];
  int wanted = atoi(argv[3]);
  if (wanted < 2 || wanted > kMaxRounds) {
    fprintf(stderr, "reaction-bot: rounds per level is 2 to %d\n", kMaxRounds);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "reaction-bot: no X display (run it under xvfb-run)\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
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

  /* Level2's frame covers the middle of the play area; Level18's four fields sit 240 canvas
   * units either side of its middle. */
  const int mid = 170 + (1920 - 170) / 2;
  Level levels[2] = {
      {"Level2", 1, {540}, {mid}, Red},
      {"Level18", 4, {300, 780, 300, 780}, {mid - 240, mid - 240, mid + 240, mid + 240}, BlueGrey},
  };
  Condition all[kConditions] = {
      {"quiet", "540x960, quiet machine", 540, 960, kHuman, 0, 1, 2},
      {"large", "1080x1920, quiet machine", 1080, 1920, kHuman, 0, 1, 2},
      {"early", "presses 0-10 ms after the change", 540, 960, kEarly, 0, 1, 1},
      {"stall", "200 ms SIGSTOP, press during it", 540, 960, kStall, 0, 0, 1},
      {"load", "busy loop on every core", 540, 960, kHuman, 1, 0, 1},
  };
  static Round rounds[kConditions][2][kMaxRounds];
  static double ms[kConditions][2 * kMaxRounds];
  int counts[kConditions] = {0};
  int status = 0;
  const double frameMs = 1000.0 / 60.0;
  const double granularityMs = 2.0;
  printf("| condition | rounds | median added | 95 %% | worst | least | within a frame | interrupted |\n");
  printf("|---|---|---|---|---|---|---|---|\n");
  fflush(stdout);
  for (int k = 0; k < kConditions; ++k) {
    const Condition* c = &all[k];
    int chosen = argc == 5;
    for (int a = 5; a < argc; ++a) chosen = chosen || strcmp(argv[a], c->name) == 0;
    if (!chosen) continue;
    int perLevel = wanted * c->share / 2;
    if (c->load) StartLoad();
    int n = 0, interrupted = 0, short_ = 0;
    for (int l = 0; l < 2; ++l) {
      double poll = 0;
      int got = PlayLevel(d, game, dataDir, &levels[l], c, perLevel, rounds[k][l], &poll);
      if (got < perLevel) {
        fprintf(stderr, "reaction-bot: %s: %s measured %d of %d rounds\n", c->name, levels[l].scene, got, perLevel);
        status = 1;
      }
      for (int i = 0; i < got; ++i) {
        double added = (rounds[k][l][i].gameSeconds - rounds[k][l][i].botSeconds) * 1000.0;
        ms[k][n++] = added;
        interrupted += rounds[k][l][i].interrupted;
        if (added < -granularityMs) ++short_;
      }
    }
    if (c->load) EndLoad();
    counts[k] = n;
    qsort(ms[k], (size_t)n, sizeof(double), Compare);
    int within = 0;
    for (int i = 0; i < n; ++i) within += ms[k][i] >= -granularityMs && ms[k][i] <= frameMs;
    double median = Percentile(ms[k], n, 0.5), p95 = Percentile(ms[k], n, 0.95);
    printf("| %s (%s) | %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %d %% | %d |\n", c->name, c->what, n, median, p95,
           n ? ms[k][n - 1] : 0.0, n ? ms[k][0] : 0.0, n ? (100 * within + n / 2) / n : 0, interrupted);
    if (short_) {
      printf("%s: %d rounds shorter than the bot's own time by more than %.0f ms\n", c->name, short_, granularityMs);
      status = 1;
    }
    if (c->press == kStall && interrupted != n) {
      printf("%s: %d of %d rounds across a stall not marked interrupted\n", c->name, n - interrupted, n);
      status = 1;
    }
    if (c->press != kStall && !c->load && interrupted) {
      printf("%s: %d rounds marked interrupted on a quiet machine\n", c->name, interrupted);
      status = 1;
    }
    if (c->quiet && n && p95 > frameMs) {
      printf("%s: 95 %% of the rounds not within one frame (%.1f ms)\n", c->name, frameMs);
      status = 1;
    }
    if (c->quiet && n && median >= 5.0) {
      printf("%s: median added %.1f ms, not under 5 ms\n", c->name, median);
      status = 1;
    }
    fflush(stdout);
  }
  const char* names[kConditions];
  const double* series[kConditions];
  for (int k = 0; k < kConditions; ++k) {
    names[k] = all[k].name;
    series[k] = ms[k];
  }
  if (WritePngHistograms(argv[4], names, series, counts, kConditions, frameMs) != 0) {
    fprintf(stderr, "reaction-bot: could not write %s\n", argv[4]);
    status = 1;
  }
  snprintf(cmd, sizeof cmd, "rm -rf '%s'", dataDir);
  if (system(cmd) != 0) status = status ? status : 1;
  XCloseDisplay(d);
  return status;
}
