// The game in a browser page: the SDL back-end on the page's canvas, the frame loop as the
// browser's animation frame, the records in the browser's storage, and adverts that load as
// timed steps of the frame loop (a page has no threads).

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/web/web_services.h"
#include "scenes/registry.h"

extern "C" void tav_page_keep();

namespace tav::web {
namespace {

// clang-format off
EM_JS(int, PageWasAway, (), {
  var away = Module.tavAway ? 1 : 0;
  Module.tavAway = false;
  return away;
});

EM_JS(void, PageReady, (const char* renderer), {
  if (Module.tavReady) Module.tavReady(UTF8ToString(renderer));
});

EM_JS(void, PageFailed, (const char* message), {
  if (Module.tavFailed) Module.tavFailed(UTF8ToString(message));
});
// clang-format on

// Everything the page keeps for its whole life; the frame loop gets it as its argument.
struct PageGame {
  Options options;
  sdl::SdlPlatform platform;
  std::unique_ptr<OfflineAdSdk> ads;
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<PageVibration> vibration;
  std::unique_ptr<PageShare> share;
  RecordsSync records{kRecordsDir};
  sdl::FrameTimer timer{static_cast<double>(SDL_GetPerformanceFrequency())};
};

void Frame(void* arg) {
  PageGame& g = *static_cast<PageGame*>(arg);
  // The time the page spent hidden is not a frame.
  if (PageWasAway()) g.timer.Away();
  // Advert loads whose delay has passed report now, on this thread, before the frame.
  g.ads->WaitForDueLoads();
  g.platform.PumpEvents(*g.rt, true);
  g.platform.StepAndDraw(*g.rt, g.timer.Next(SDL_GetPerformanceCounter()));
  // A record saved in this frame goes to the browser's storage before the next one.
  g.records.AfterFrame();
}

int Fail(const std::string& message) {
  std::cerr << "tavrindo: " << message << "\n";
  PageFailed(message.c_str());
  return 1;
}

}  // namespace
}  // namespace tav::web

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
  services.ads = g->ads.get();
  g->rt = std::make_unique<Runtime>(services);
  g->ads->Attach(*g->rt);
  g->records.Begin();
  if (!PrepareData(g->options, *g->rt, error)) return Fail(error);
  RegisterScenes(*g->rt);
  std::string first = g->options.scene.value_or("Menu");
  if (!g->rt->IsBuilt(first)) return Fail("scene \"" + first + "\" is not built");
  g->rt->LoadScene(first);
  g->rt->Step(0);
  PageReady(g->platform.rendererName().c_str());
  // The browser calls the frame at its display's rate; main returns into the page at once.
  emscripten_set_main_loop_arg(Frame, g, 0, 0);
  return 0;
}
