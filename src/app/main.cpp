/*
 * Turns the command line into one outcome: help, version or the scene list printed, a run handed
 * to RunHeadless, or the game in a window through RunWindow. RunWindow builds the platform, the
 * adverts and the session, starts the session, then lets a script, the screenshot's frames or the
 * platform's own loop drive the Runtime. Refused arguments end with status 2, a failed platform or
 * PNG with 1.
 */
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/script/runner.h"
#include "menu/menu_texts.h"
#include "os/os.h"
#include "scenes/registry.h"
#include "util/printable.h"

#ifdef TAVRINDO_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

#ifdef TAVRINDO_HAVE_SDL
// The game in a window: played with the mouse, or driven by --script, or drawn once offscreen
// for --screenshot.
int RunWindow(tav::Options options) {
  using namespace tav;
  sdl::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  if (options.font) config.font = *options.font;
  config.offscreen = options.screenshot.has_value();
  config.seed = options.seed;
  if (options.now) {
    UtcTime now;
    if (!ParseIsoUtc(*options.now, now)) {
      std::cerr << "tavrindo: " << Printable(NowError(*options.now)) << "\n";
      return 2;
    }
    config.now = now;
  }
  // Declared before the adverts and the session, so destroyed after both: the session uses the
  // platform's services and holds a reference to the SDK.
  sdl::SdlPlatform platform;
  std::string error;
  if (!platform.Init(config, error)) {
    std::cerr << "tavrindo: " << error << "\n";
    return 1;
  }
  // Filled in before the session is built, because the session keeps its own copy of the options.
  // An explicit --data-dir wins, and an empty path leaves it unset.
  if (!options.dataDir) {
    std::string pref = sdl::SdlPlatform::PrefPath();
    if (!pref.empty()) options.dataDir = pref;
  }
  std::unique_ptr<OfflineAdSdk> ads = MakeAdSdk(options, true);
  GameSession session(options, platform.services(), *ads, std::cout, std::cerr);
  Runtime& rt = session.rt();
  if (!session.Start(error)) {
    std::cerr << "tavrindo: " << error << "\n";
    return 2;
  }
  // The first scene has started before a script's first command, as after `load`.
  rt.Step(0);

  sdl::WindowScriptHost window(platform, rt);
  // Offscreen, nobody sees the frames between screenshots.
  window.drawEveryFrame = !platform.offscreen();
  AdSettledHost host(window, *ads, session.web());
  int status = 0;
  if (options.script) {
    ScriptRunner runner(rt, host, std::cout, std::cerr);
    status = runner.Run(session.script());
  }
  // A failed script still gets its picture, and its status comes back unless saving the PNG fails.
  // Without a script, the default 30 frames of 1/60 second play half a second first; with one,
  // --frames is not used.
  if (options.screenshot) {
    if (!options.script)
      for (int i = 0; i < options.frames; ++i) rt.Step(1.0f / 60);
    platform.Draw(rt, 0);
    if (!platform.SavePng(*options.screenshot, error)) {
      std::cerr << "tavrindo: " << error << "\n";
      return 1;
    }
    return status;
  }
  if (options.script) return status;
  return platform.Play(rt);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  tav::IgnoreWriteSignals();
  std::vector<std::string> args = tav::os::Arguments(argc, argv);
  std::string error;
  auto options = tav::ParseOptions(args, error);
  if (!options) {
    std::cerr << "tavrindo: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << tav::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "tavrindo " << TAVRINDO_VERSION << "\n";
    return 0;
  }
  if (options->listScenes) {
    for (const tav::BuiltScene& s : tav::BuiltScenes()) {
      std::cout << s.scene << '\t' << s.levelId << '\t';
      // A negative levelId leaves the name empty, but the tab before it is already written, so the
      // columns keep their places.
      if (s.levelId >= 0) std::cout << (*s.name)[tav::kEn];
      std::cout << '\n';
    }
    return 0;
  }
  // Every option is checked before anything is written (--lang stores the language).
  if (options->scene && !tav::SceneIsBuilt(*options->scene)) {
    std::cerr << "tavrindo: scene \"" << tav::Printable(tav::Clipped(*options->scene))
              << "\" is not built (see --list-scenes)\n";
    return 2;
  }
  if (options->headless) return tav::RunHeadless(*options, std::cout, std::cerr);
#ifdef TAVRINDO_HAVE_SDL
  return RunWindow(*options);
#else
  std::cerr << "tavrindo: this build has no window (built without SDL); run with --headless --script FILE\n";
  return 2;
#endif
}
