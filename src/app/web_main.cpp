// The game in a browser page: the SDL back-end on the page's canvas, the frame loop as the
// browser's animation frame, the records in the browser's storage, and adverts that load as
// timed steps of the frame loop (a page has no threads).

#include <SDL.h>
#include <emscripten.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/web_phone.h"
#include "engine/layout.h"
#include "engine/script/runner.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/web/page_rest.h"
#include "platform/web/page_screen.h"
#include "i18n/page_texts.h"
#include "net/web_client.h"
#include "platform/web/web_services.h"
#include "i18n/language.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "settings/records_texts.h"
#include "common/profile.h"

extern "C" void tav_page_keep();

namespace tav::web {
namespace {

// clang-format off
EM_JS(int, PageWasAway, (), {
  var away = Module.tavAway ? 1 : 0;
  Module.tavAway = false;
  return away;
});

// The browser resized the page: SDL has set the canvas's size again, which clears it, and says
// nothing when the size stayed the same.
EM_JS(int, PageWasResized, (), {
  var resized = Module.tavResized ? 1 : 0;
  Module.tavResized = false;
  return resized;
});

EM_JS(void, PageReady, (const char* renderer), {
  if (Module.tavReady) Module.tavReady(UTF8ToString(renderer));
});

EM_JS(void, PageFailed, (const char* message), {
  if (Module.tavFailed) Module.tavFailed(UTF8ToString(message));
});

// A script has played to its end or to its first failure: what it printed, and its status.
EM_JS(void, PagePlayed, (int status, const char* text), {
  Module.tavPlayText = UTF8ToString(text);
  Module.tavPlayStatus = status;
  Module.tavPlayed = true;
  if (Module.tavScriptPlayed) Module.tavScriptPlayed(status);
});
// The score service the page's address names (?scores=https://...), or "": its length in bytes,
// written into `out` as far as `size` allows.
EM_JS(int, PageScoresUrl, (char* out, int size), {
  var url = String(Module.tavScoresUrl || "");
  stringToUTF8(url, out, size);
  return lengthBytesUTF8(url);
});
// clang-format on

// A score service named by the page's address is the player's to confirm (page_pre.js asks
// before the first request goes); an address that is no service's is left unused, and said so.
void TakeScoresUrl(Options& options) {
  char raw[1024];
  const int length = PageScoresUrl(raw, sizeof raw);
  if (length <= 0) return;
  // Longer than any address the check takes: it says so.
  std::string text = length < static_cast<int>(sizeof raw) ? std::string(raw) : std::string(raw) + "...";
  std::string error;
  if (std::optional<std::string> url = net::CheckScoresUrl(text, error)) options.scoresUrl = *url;
  else std::cerr << "tavrindo: the address's scores= is left unused: " << error << "\n";
}

// A script file played on the page's frame loop, as --script plays it in the window: the same
// commands, the game's frames stepped by the script, drawn once for each of the browser's
// frames. Its lines go a browser frame's worth at a time, so the page stays responsive.
struct PagePlay {
  PagePlay(sdl::SdlPlatform& platform, Runtime& rt, OfflineAdSdk& ads)
      : window(platform, rt), host(window, ads), runner(rt, host, out, out) {
    window.drawEveryFrame = false;
  }
  sdl::WindowScriptHost window;
  AdSettledHost host;
  std::ostringstream out;
  ScriptRunner runner;
  std::vector<ScriptCommand> commands;
  size_t next = 0;
};

// Everything the page keeps for its whole life; the frame loop gets it as its argument.
struct PageGame {
  Options options;
  sdl::SdlPlatform platform;
  std::unique_ptr<OfflineAdSdk> ads;
  std::unique_ptr<GameSession> session;
  Runtime* rt = nullptr;  // the session's
  std::unique_ptr<PageVibration> vibration;
  std::unique_ptr<PageShare> share;
  RecordsSync records{kRecordsDir};
  PageRecords transfer{records};
  PageClipboard clipboard;
  PageInstall install;
  PageUrlOpener urls{platform.log()};
  sdl::FrameTimer timer{1e9};  // nanoseconds of sdl::MonotonicSeconds(), the presses' clock
  std::unique_ptr<PagePlay> play;
  PageRest rest;
  int hintLanguage = -1;  // the language the page's own texts are in
};

// The page's own texts follow the player's language.
void KeepPageTexts(PageGame& g) {
  int lang = Profile::LanguageOrEnglish();
  if (lang == g.hintLanguage) return;
  g.hintLanguage = lang;
  SetTurnHint(pagetext::kTurnPhone[lang]);
  SetScoresTexts(pagetext::kScoresAsk[lang], pagetext::kScoresSend[lang], pagetext::kScoresKeep[lang]);
}

// How soon the game needs its next frame if nothing happens: what the scene asks for, the next
// advert load, a notice or a shake on screen.
std::optional<double> FrameNeededWithin(PageGame& g) {
  std::optional<double> within = g.rt->frameNeededWithin();
  auto sooner = [&within](std::optional<double> s) {
    if (s && (!within || *s < *within)) within = s;
  };
  sooner(g.ads->SecondsToNextLoad());
  const sdl::ScreenEffects& fx = g.platform.effects();
  if (fx.toastTime > 0 || fx.shakeTime > 0) sooner(0.0);
  return within;
}

// The script's lines for about half of a 60 Hz frame, then the frame as it stands. When
// the script ends, however it ends, the page plays on as a player's would.
void PlayScriptLines(PageGame& g) {
  PagePlay& p = *g.play;
  double until = emscripten_get_now() + 8;
  int status = 0;
  while (p.next < p.commands.size() && status == 0 && emscripten_get_now() < until) status = p.runner.Execute(p.commands[p.next++]);
  g.platform.Render(*g.rt);
  if (status == 0 && p.next < p.commands.size()) return;
  std::string text = p.out.str();
  g.play.reset();
  g.timer.Away();
  g.platform.LoseMoments();
  PagePlayed(status, text.c_str());
}

// The tab that saved has closed and this one has read the records it stored: the banner goes, a
// notice says this tab saves now, and the menu is built again from those records (a level or
// the daily test plays on, and reads them when it next needs them).
void TookOverRecords(PageGame& g) {
  if (g.records.readOnly()) return;  // the records could not be read: the tab stays as it was
  g.session->TakeOverRoundLog();
  EM_ASM({ if (Module.tavBanner) Module.tavBanner(""); });
  int lang = Profile::LanguageOrEnglish();
  g.platform.effects().toast = std::string(recordstext::kNowStored[lang]);
  g.platform.effects().toastTime = sdl::kToastSeconds;
  if (!g.play && g.rt->activeSceneName() == "Menu") g.rt->LoadScene("Menu");
}

void Frame(void* arg) {
  PageGame& g = *static_cast<PageGame*>(arg);
  // When the first frame began, for the start's figures (its end is Module.tavStart.firstFrame).
  EM_ASM({ if (!Module.tavStart.frameStart) Module.tavStart.frameStart = performance.now(); });
  // The time the page spent hidden is not a frame, nor is the time the loop rested.
  if (PageWasAway() || g.rest.TakeWoken()) {
    g.timer.Away();
    g.platform.LoseMoments();
  }
  switch (g.records.StepHandover()) {
    case RecordsSync::Handover::Reading:  // the records are on their way: the wait is no frame
      g.timer.Away();
      g.platform.LoseMoments();
      return;
    case RecordsSync::Handover::Done: TookOverRecords(g); break;
    case RecordsSync::Handover::None: break;
  }
  if (g.play) {
    PlayScriptLines(g);
    g.records.AfterFrame();
    return;
  }
  // Advert loads whose delay has passed report now, on this thread, before the frame.
  g.ads->WaitForDueLoads();
  g.platform.PumpEvents(*g.rt, true);
  TakeSafeInsets(g.platform);
  // A finger's tap gives its tick before the frame it lands in steps (and may start a round).
  TickForTap(*g.rt);
  // The frame steps at its animation frame's moment; the browser's stamps put each press in it.
  double now = sdl::MonotonicSeconds();
  std::optional<FrameMoments> moments = g.platform.MomentsAt(now);
  bool drew = g.platform.StepAndDraw(*g.rt, g.timer.Next(static_cast<std::uint64_t>(now * 1e9)), moments);
  if (PageWasResized() && !drew) g.platform.Render(*g.rt, true);
  // A record saved in this frame goes to the browser's storage before the next one.
  g.records.AfterFrame();
  KeepPhoneState(*g.rt);
  if (drew) KeepPageTexts(g);  // the language changes only on a page that draws anew
  g.rest.AfterFrame(drew, FrameNeededWithin(g));
}

// Frames in the page are the browser's: a check that would step them is refused.
class PageCheckHost final : public ScriptHost {
 public:
  void StepFrame(float) override {}
  ManualClock* manualClock() override { return nullptr; }
};

int Fail(const std::string& message) {
  std::cerr << "tavrindo: " << message << "\n";
  PageFailed(message.c_str());
  return 1;
}

}  // namespace
}  // namespace tav::web

// What the page's tests (and a curious player's console) may ask the running game, without
// touching it: a script line that only reads (expect, print, scene, tree), and where an object's
// centre is on the page, in CSS pixels, for a real pointer or finger to go there.
extern "C" {

EMSCRIPTEN_KEEPALIVE int tav_web_check(void* game, const char* line) {
  auto& g = *static_cast<tav::web::PageGame*>(game);
  std::vector<std::string> args;
  if (!tav::SplitScriptLine(line, args) || args.empty()) return 2;
  const std::string& cmd = args[0];
  if (cmd != "expect" && cmd != "print" && cmd != "scene" && cmd != "tree") return 2;
  std::ostringstream out, err;
  tav::web::PageCheckHost host;
  tav::ScriptRunner runner(*g.rt, host, out, err);
  int rc = runner.RunLine(line, 1);
  std::string text = out.str() + err.str();
  EM_ASM({ Module.tavCheckText = UTF8ToString($0); }, text.c_str());
  return rc;
}

// The page has something for the game (input, a resize, a timer's moment): the resting loop runs again.
EMSCRIPTEN_KEEPALIVE void tav_web_wake(void* game) { static_cast<tav::web::PageGame*>(game)->rest.Woken(); }

// The player pressed back while the game had something for it to do: Escape in the next frame.
EMSCRIPTEN_KEEPALIVE void tav_web_back(void* game) {
  auto& g = *static_cast<tav::web::PageGame*>(game);
  if (!g.play) tav::web::PressBack();
  g.rest.Woken();
}

EMSCRIPTEN_KEEPALIVE int tav_web_where(void* game, const char* path) {
  auto& g = *static_cast<tav::web::PageGame*>(game);
  std::string error;
  tav::Object* o = tav::FindScriptObject(*g.rt, path, error);
  if (!o || !o->ShownInHierarchy()) return 0;
  tav::Vec2 px = g.platform.letterbox().ToPixel(tav::CanvasCentre(*o));
  int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
  SDL_GetWindowSize(g.platform.window(), &windowW, &windowH);
  SDL_GetRendererOutputSize(g.platform.sdlRenderer(), &pixelW, &pixelH);
  double sx = pixelW > 0 ? static_cast<double>(windowW) / pixelW : 1, sy = pixelH > 0 ? static_cast<double>(windowH) / pixelH : 1;
  EM_ASM({ Module.tavWhereX = $0; Module.tavWhereY = $1; }, px.x * sx, px.y * sy);
  return 1;
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace tav;
  using namespace tav::web;
  tav_page_keep();  // SDL's sound and input code calls page helpers by name
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> options = ParseOptions(args, error);
  if (!options) return Fail(error);
  // The page lives as long as the tab: its game is never freed.
  auto* g = new PageGame;
  g->options = *options;
  g->options.dataDir = kRecordsDir;
  TakeScoresUrl(g->options);

  sdl::WindowConfig config;
  config.width = g->options.width;
  config.height = g->options.height;
  config.seed = g->options.seed;
  if (g->options.now) {
    UtcTime now;
    if (!ParseIsoUtc(*g->options.now, now)) return Fail("now= needs an ISO-8601 UTC time such as 2026-12-23T10:00:00Z");
    config.now = now;
  }
  if (!g->platform.Init(config, error)) return Fail(error);

  // No threads in a page: advert loads are timed steps of the frame loop.
  g->ads = MakeAdSdk(g->options, true, /*loaderThreads=*/false);

  Services services = g->platform.services();
  g->vibration = std::make_unique<PageVibration>(g->platform.effects());
  g->share = std::make_unique<PageShare>(g->platform.effects());
  services.vibration = g->vibration.get();
  services.share = g->share.get();
  services.clipboard = &g->clipboard;
  services.urls = &g->urls;
  // A phone has no keys to tell the player about.
  services.keyboard = PageHasKeyboard();
  services.records = &g->transfer;
  services.install = &g->install;
  // The page has no standard output for round lines.
  g->options.reportRounds = false;
  g->session = std::make_unique<GameSession>(g->options, services, *g->ads, std::cout, std::cerr);
  g->rt = &g->session->rt();
  g->transfer.Attach(*g->rt);
  g->records.Begin();
  // The round log, kept with the records: only the tab that stores them opens it.
  if (!g->session->Start(error, /*roundLog=*/!g->records.readOnly())) return Fail(error);
  if (g->records.readOnly()) {
    // A second tab of the game: it says so for as long as it is open.
    int lang = Profile::LanguageOrEnglish();
    std::string text(recordstext::kNotStored[lang]);
    EM_ASM({ if (Module.tavBanner) Module.tavBanner(UTF8ToString($0)); }, text.c_str());
  }
  g->rt->Step(0);
  if (g->options.script) {
    // Read and checked whole before its first line plays, as in the window.
    g->play = std::make_unique<PagePlay>(g->platform, *g->rt, *g->ads);
    std::vector<std::string> lines;
    for (std::string line; std::getline(g->session->script(), line);) lines.push_back(line);
    if (int status = g->play->runner.Parse(lines, g->play->commands); status != 0) {
      std::string text = g->play->out.str();
      g->play.reset();
      PagePlayed(status, text.c_str());
    }
  }
  KeepPageTexts(*g);
  EM_ASM({ Module.tavGame = $0; }, g);
  PageReady(g->platform.rendererName().c_str());
  // The browser calls the frame at its display's rate; main returns into the page at once.
  emscripten_set_main_loop_arg(Frame, g, 0, 0);
  return 0;
}
