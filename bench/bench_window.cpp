// The window's figures, each beside a reference measured in the same run on the same machine
// (shared machines are noisy, so the ratio is what counts):
//   idle CPU on the menu         vs a bare SDL loop that presents at 60 Hz
//   drawing a 1080x1920 frame    vs a clear and a fill of the same surface
//   the history page (10,000)    vs a menu frame
//   the statistics and the skill profile opened with 1,000,000 rounds   vs a menu frame
//   start to the first frame     vs a bare SDL window, renderer and first present
//   peak memory                  vs the bare SDL window
// The software renderer under the offscreen video driver throughout. Start, memory and idle run
// in fresh processes of this program (`--child MODE`). Records go to a temporary folder.
//
//   bench_window [--idle-seconds N] [--starts N]
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "levelflow/catalogue.h"
#include "big_round_log.h"
#include "menu/menu.h"
#include "menu/stats_page.h"
#include "persistence/save_system.h"
#include "persistence/achievements_data.h"
#include "persistence/menu_data.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/registry.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kWindowW = 540, kWindowH = 960;  // the game's own window

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// This process's own peak resident memory (the kernel's rusage would also count the parent's,
// which this process was spawned from).
long PeakKiB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
  std::fclose(f);
  return kib;
}

void Drivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A temporary data folder for the game's records, removed at the end.
struct DataDir {
  DataDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("tavrindo-bench-window-" + std::to_string(rd()));
    fs::create_directories(path);
    tav::SaveSystem::ResetForTests(path.string());
  }
  explicit DataDir(const std::string& existing) : path(existing), owned(false) {
    tav::SaveSystem::ResetForTests(path.string());
  }
  ~DataDir() {
    std::error_code ec;
    if (owned) fs::remove_all(path, ec);
  }
  fs::path path;
  bool owned = true;
};

tav::sdl::WindowConfig GameConfig(int w, int h) {
  tav::sdl::WindowConfig c;
  c.width = w;
  c.height = h;
  c.offscreen = true;
  c.seed = 1;
  c.renderDriver = "software";
  return c;
}

// ---- Children ----------------------------------------------------------------------------------

struct BareWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool quit = true;  // SDL ends with it (not when it shares the process with the game)
  bool Open(int w, int h) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr;
  }
  void Frame() {
    SDL_SetRenderDrawColor(renderer, 244, 246, 250, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  ~BareWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (quit) SDL_Quit();
  }
};

int ChildBareStart() {
  BareWindow bare;
  if (!bare.Open(kWindowW, kWindowH)) return 1;
  bare.Frame();
  double shown = Now();
  for (int i = 0; i < 60; ++i) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    bare.Frame();
  }
  std::printf("shown=%.9f peak=%ld\n", shown, PeakKiB());
  return 0;
}

int ChildGameStart(const std::string& dir) {
  DataDir data(dir);
  tav::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.Init(GameConfig(kWindowW, kWindowH), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  tav::Runtime rt(platform.services());
  tav::RegisterScenes(rt);
  rt.LoadScene("Menu");
  platform.StepAndDraw(rt, 0);
  double shown = Now();
  // A second of the menu after it, for the memory a running menu holds.
  for (int i = 0; i < 60; ++i) {
    platform.PumpEvents(rt, true);
    platform.StepAndDraw(rt, 1.0f / 60);
  }
  std::printf("shown=%.9f peak=%ld\n", shown, PeakKiB());
  return 0;
}

int ChildBareIdle(double seconds) {
  BareWindow bare;
  if (!bare.Open(kWindowW, kWindowH)) return 1;
  double cpu0 = CpuSeconds(), t0 = Now(), next = t0;
  while (Now() - t0 < seconds) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    bare.Frame();
    next += 1.0 / 60;
    double wait = next - Now();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  std::printf("cpu=%.6f\n", (CpuSeconds() - cpu0) / (Now() - t0));
  return 0;
}

Uint32 PushQuit(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

int ChildGameIdle(const std::string& dir, double seconds) {
  DataDir data(dir);
  tav::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.Init(GameConfig(kWindowW, kWindowH), error) || SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return 1;
  tav::Runtime rt(platform.services());
  tav::RegisterScenes(rt);
  rt.LoadScene("Menu");
  rt.Step(0);
  SDL_AddTimer(static_cast<Uint32>(seconds * 1000), PushQuit, nullptr);
  double cpu0 = CpuSeconds(), t0 = Now();
  platform.Play(rt);
  std::printf("cpu=%.6f frames=%ld\n", (CpuSeconds() - cpu0) / (Now() - t0), platform.framesPresented());
  return 0;
}

// ---- Running children --------------------------------------------------------------------------

struct ChildResult {
  std::map<std::string, double> values;
  double spawned = 0;
  bool ok = false;
};

// Starts this program as a child, reads its "key=value" words.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  double spawned = 0;
};

Child Spawn(const std::vector<std::string>& args) {
  Child c;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return c;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  std::string self = fs::read_symlink("/proc/self/exe").string();
  argv.push_back(self.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  c.spawned = Now();
  if (posix_spawn(&c.pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  c.fd = pipeFds[0];
  return c;
}

ChildResult Finish(Child c) {
  ChildResult r;
  r.spawned = c.spawned;
  if (c.pid < 0) return r;
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(c.fd);
  int status = 0;
  waitpid(c.pid, &status, 0);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  for (std::size_t i = 0; i < out.size();) {
    std::size_t end = out.find_first_of(" \n", i);
    if (end == std::string::npos) end = out.size();
    std::string word = out.substr(i, end - i);
    if (auto eq = word.find('='); eq != std::string::npos) r.values[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
    i = end + 1;
  }
  return r;
}

ChildResult RunChild(const std::vector<std::string>& args) { return Finish(Spawn(args)); }

// ---- In-process frame timing -------------------------------------------------------------------

// Draws and presents, then reads a pixel back: the frame is really on the surface then.
double TimeFrame(const std::function<void()>& frame, SDL_Renderer* renderer) {
  double t0 = Now();
  frame();
  SDL_Rect one{0, 0, 1, 1};
  Uint32 px = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  return Now() - t0;
}

// The reference: a clear and a fill of a bare 1080x1920 window, presented.
struct ReferenceFrame {
  BareWindow bare;
  bool Open() {
    bare.quit = false;
    return bare.Open(1080, 1920);
  }
  double Time() {
    return TimeFrame(
        [&] {
          SDL_SetRenderDrawColor(bare.renderer, 14, 16, 22, 255);
          SDL_RenderClear(bare.renderer);
          SDL_SetRenderDrawColor(bare.renderer, 244, 246, 250, 255);
          SDL_Rect all{0, 0, 1080, 1920};
          SDL_RenderFillRect(bare.renderer, &all);
          SDL_RenderPresent(bare.renderer);
        },
        bare.renderer);
  }
};

// A figure and its reference, frame for frame in turn, so that the machine's load falls on both.
struct Pair {
  double ours = 0, reference = 0;
  double ratio() const { return reference > 0 ? ours / reference : 0; }
};
Pair TimeInTurn(const std::function<double()>& ours, const std::function<double()>& reference, int count) {
  std::vector<double> a, b;
  for (int i = 0; i < count + 3; ++i) {
    double x = ours(), y = reference();
    if (i >= 3) {
      a.push_back(x);
      b.push_back(y);
    }
  }
  return {Median(a), Median(b)};
}

struct SceneFrames {
  std::vector<std::pair<std::string, Pair>> scenes;
  Pair history;  // against a menu frame
  Pair stats, profile;  // opening each with 1,000,000 rounds in the log, against a menu frame
  Pair statsNext, profileNext;  // the frame after, which reads the figures
};

SceneFrames GameFrames() {
  SceneFrames out;
  DataDir data;
  // A level with 10,000 results in its history, a few of another level between them.
  tav::AchievementsData history;
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> value(30, 400);
  for (int i = 0; i < 10000; ++i) {
    int v = value(gen);
    history.achievementsTexts.push_back(tav::ResultText(v));
    history.achievementsSortingIds.push_back(v);
    history.levelIds.push_back(i % 10 == 0 ? 2 : 1);
  }
  tav::SaveSystem::SaveAchievementsData(history);
  tav::SaveSystem::SaveMenuData({{0, 1, 2}, {0}});

  tav::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.Init(GameConfig(1080, 1920), error)) {
    std::fprintf(stderr, "bench_window: %s\n", error.c_str());
    return out;
  }
  ReferenceFrame reference;
  if (!reference.Open()) return out;
  tav::Runtime rt(platform.services());
  tav::RegisterScenes(rt);
  auto frame = [&] { return TimeFrame([&] { platform.Render(rt, true); }, platform.sdlRenderer()); };
  auto settle = [&] {
    for (int i = 0; i < 30; ++i) platform.StepAndDraw(rt, 1.0f / 60);  // past the scene's fade
  };
  for (const std::string& name : rt.buildList()) {
    if (!rt.IsBuilt(name)) continue;
    rt.LoadScene(name);
    settle();
    out.scenes.push_back({name, TimeInTurn(frame, [&] { return reference.Time(); }, 30)});
  }
  // The history page against the menu under it, in turn.
  rt.LoadScene("Menu");
  settle();
  auto* menu = rt.activeScene()->FindComponent<tav::Menu>();
  if (!menu) return out;
  auto menuFrame = [&] {
    menu->CloseHistoryPage();
    rt.Step(0);
    return frame();
  };
  auto historyFrame = [&] {
    menu->OpenHistoryPage(1);
    rt.Step(0);
    return frame();
  };
  // Opened once before, so the page's own first build is not what is timed.
  historyFrame();
  settle();
  out.history = TimeInTurn(historyFrame, menuFrame, 40);

  // The statistics page and the skill profile, each opened and drawn, against the menu's frame.
  menu->CloseHistoryPage();
  auto* page = rt.activeScene()->FindComponent<tav::StatsPage>();
  if (!page || !tav::bench::WriteBigRoundLog(data.path.string())) return out;
  page->logPath = (data.path / tav::RoundLog::kFileName).string();
  int level = 0;
  auto plainMenu = [&] {
    page->Close();
    rt.Step(0);
    return frame();
  };
  // A page shows in the frame it opens in and reads the log in the next one: the first is the
  // figure, the next is timed beside it.
  std::vector<double> statsNext, profileNext;
  auto nextFrame = [&](std::vector<double>& into) {
    into.push_back(TimeFrame(
        [&] {
          rt.Step(0);
          platform.Render(rt, true);
        },
        platform.sdlRenderer()));
  };
  auto statsFrame = [&] {
    level = (level + 7) % tav::kLevelAmount;  // another level each time: nothing drawn before helps
    page->Close();
    const double t = TimeFrame(
        [&] {
          page->Open(level);
          rt.Step(0);
          platform.Render(rt, true);
        },
        platform.sdlRenderer());
    nextFrame(statsNext);
    return t;
  };
  auto profileFrame = [&] {
    page->CloseProfile();
    const double t = TimeFrame(
        [&] {
          page->OpenProfile();
          rt.Step(0);
          platform.Render(rt, true);
        },
        platform.sdlRenderer());
    nextFrame(profileNext);
    return t;
  };
  statsFrame();  // the first opening opens the log
  statsNext.clear();
  out.stats = TimeInTurn(statsFrame, plainMenu, 40);
  out.profile = TimeInTurn(profileFrame, plainMenu, 40);
  out.statsNext = {Median(statsNext), out.stats.reference};
  out.profileNext = {Median(profileNext), out.profile.reference};
  return out;
}

// ---- The table ---------------------------------------------------------------------------------

void Row(const char* figure, const std::string& reference, const std::string& ours, const std::string& ratio,
         const char* goal, bool met) {
  std::printf("%-40s %-28s %-22s %-10s %-22s %s\n", figure, reference.c_str(), ours.c_str(), ratio.c_str(), goal,
              met ? "met" : "MISSED");
}

std::string Fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

int Parent(double idleSeconds, int starts) {
  DataDir data;
  std::printf("Window figures: software renderer, offscreen video driver, %dx%d window unless said\n", kWindowW,
              kWindowH);
  std::printf("%-40s %-28s %-22s %-10s %-22s %s\n", "figure", "reference (same run)", "game", "ratio", "goal", "");

  // Idle: both loops at once, so they share the machine's load.
  Child bareIdle = Spawn({"--child", "bare-idle", std::to_string(idleSeconds)});
  Child gameIdle = Spawn({"--child", "game-idle", std::to_string(idleSeconds), data.path.string()});
  ChildResult bi = Finish(bareIdle), gi = Finish(gameIdle);
  double bareCpu = bi.values["cpu"] * 100, gameCpu = gi.values["cpu"] * 100;
  Row(("CPU idle on the menu, " + Fmt("%.0f s", idleSeconds)).c_str(), "bare 60 Hz loop " + Fmt("%.1f %%", bareCpu),
      Fmt("%.1f %% of a core", gameCpu), Fmt("%.2fx", bareCpu > 0 ? gameCpu / bareCpu : 0), "<= 5 % of a core",
      bi.ok && gi.ok && gameCpu <= 5);

  SceneFrames frames = GameFrames();
  auto worst = std::max_element(frames.scenes.begin(), frames.scenes.end(),
                                [](const auto& a, const auto& b) { return a.second.ratio() < b.second.ratio(); });
  if (worst != frames.scenes.end()) {
    const Pair& p = worst->second;
    Row(("Draw a 1080x1920 frame, worst of " + std::to_string(frames.scenes.size()) + " scenes").c_str(),
        "clear + fill " + Fmt("%.2f ms", p.reference * 1000), Fmt("%.2f ms", p.ours * 1000) + " (" + worst->first + ")",
        Fmt("%.2fx", p.ratio()), "<= 2x", p.ratio() <= 2);
  }
  const Pair& h = frames.history;
  Row("History page of 10,000 entries, a frame", "menu frame " + Fmt("%.2f ms", h.reference * 1000),
      Fmt("%.2f ms", h.ours * 1000), Fmt("%.2fx", h.ratio()), "<= 1x", h.reference > 0 && h.ratio() <= 1);

  Row("Statistics page opened, 1,000,000 rounds", "menu frame " + Fmt("%.2f ms", frames.stats.reference * 1000),
      Fmt("%.2f ms", frames.stats.ours * 1000), Fmt("%.2fx", frames.stats.ratio()), "<= 1x",
      frames.stats.reference > 0 && frames.stats.ratio() <= 1);
  Row("  the next frame, with its figures", "menu frame " + Fmt("%.2f ms", frames.statsNext.reference * 1000),
      Fmt("%.2f ms", frames.statsNext.ours * 1000), Fmt("%.2fx", frames.statsNext.ratio()), "(no goal)", true);
  Row("Skill profile opened, 1,000,000 rounds", "menu frame " + Fmt("%.2f ms", frames.profile.reference * 1000),
      Fmt("%.2f ms", frames.profile.ours * 1000), Fmt("%.2fx", frames.profile.ratio()), "<= 1x",
      frames.profile.reference > 0 && frames.profile.ratio() <= 1);
  Row("  the next frame, with its figures", "menu frame " + Fmt("%.2f ms", frames.profileNext.reference * 1000),
      Fmt("%.2f ms", frames.profileNext.ours * 1000), Fmt("%.2fx", frames.profileNext.ratio()), "(no goal)", true);

  // Each start beside a bare one just before it: the ratio of each pair, so that the machine's
  // load at that moment falls on both.
  std::vector<double> bareStart, gameStart, startRatio;
  long barePeak = 0, gamePeak = 0;
  for (int i = 0; i < starts; ++i) {
    ChildResult b = RunChild({"--child", "bare-start"});
    ChildResult g = RunChild({"--child", "game-start", data.path.string()});
    if (!b.ok || !g.ok) continue;
    bareStart.push_back(b.values["shown"] - b.spawned);
    gameStart.push_back(g.values["shown"] - g.spawned);
    startRatio.push_back(gameStart.back() / bareStart.back());
    barePeak = std::max(barePeak, static_cast<long>(b.values["peak"]));
    gamePeak = std::max(gamePeak, static_cast<long>(g.values["peak"]));
  }
  double bs = Median(bareStart) * 1000, gs = Median(gameStart) * 1000, sr = Median(startRatio);
  Row("Start to the first presented frame", "bare window " + Fmt("%.1f ms", bs), Fmt("%.1f ms", gs),
      Fmt("%.2fx", sr), "<= 1.3x", bs > 0 && sr <= 1.3);
  double extra = static_cast<double>(gamePeak - barePeak) / 1024;
  Row("Peak memory with the window", "bare window " + Fmt("%.1f MiB", static_cast<double>(barePeak) / 1024),
      Fmt("%.1f MiB", static_cast<double>(gamePeak) / 1024), Fmt("%+.1f MiB", extra), "<= +12 MiB",
      barePeak > 0 && extra <= 12);

  std::printf("Frames by scene, ratio to clear + fill:");
  for (auto& [name, p] : frames.scenes) std::printf(" %s %.2fx", name.c_str(), p.ratio());
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Drivers();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--child") {
    const std::string& mode = args[1];
    std::string extra = args.size() > 2 ? args[2] : "";
    std::string dir = args.size() > 3 ? args[3] : extra;
    if (mode == "bare-start") return ChildBareStart();
    if (mode == "game-start") return ChildGameStart(dir);
    if (mode == "bare-idle") return ChildBareIdle(std::atof(extra.c_str()));
    if (mode == "game-idle") return ChildGameIdle(dir, std::atof(extra.c_str()));
    return 2;
  }
  double idle = 10;
  int starts = 11;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--idle-seconds") idle = std::atof(args[i + 1].c_str());
    if (args[i] == "--starts") starts = std::atoi(args[i + 1].c_str());
  }
  return Parent(idle, starts);
}
