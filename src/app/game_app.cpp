#include "app/game_app.h"

#include "app/game_session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "engine/headless/headless_platform.h"
#include "engine/script/runner.h"
#include "i18n/language.h"
#include "i18n/record_notices.h"
#include "levelflow/catalogue.h"
#include "persistence/save_system.h"
#include "os/os.h"
#include "scenes/registry.h"
#include "util/printable.h"
#include "common/profile.h"
#include "util/utf8_path.h"

namespace tav {

std::unique_ptr<OfflineAdSdk> MakeAdSdk(const Options& options, bool window, bool loaderThreads) {
  OfflineAdSdk::Options ads;
  ads.loaderThreads = loaderThreads;
  std::string mode = options.ads.value_or(window ? "fill" : "nofill");
  ads.fill = mode != "nofill";
  ads.showFails = mode == "fail-show";
  ads.loadDelaySeconds = options.adDelay.value_or(1.0);
  // The SDK draws from a generator of its own: a fixed --seed fixes it too, without taking
  // anything from the game's seeds.
  ads.seed = options.seed ? static_cast<std::uint32_t>(*options.seed * 0x9e3779b9u + 0x7f4a7c15u)
                          : std::random_device{}();
  ads.language = [] { return Profile::LanguageOrEnglish(); };
  ads.levelCount = kLevelAmount;
  return std::make_unique<OfflineAdSdk>(std::move(ads));
}

namespace {
// Notices reach the screen's stand-in and standard error, where a scripted run can see them.
class EchoNotice final : public Notice {
 public:
  EchoNotice(Notice& inner, std::ostream& err) : inner_(inner), err_(err) {}
  void Show(std::string_view text) override {
    inner_.Show(text);
    err_ << "notice: " << text << "\n";
  }

 private:
  Notice& inner_;
  std::ostream& err_;
};

class HeadlessHost final : public ScriptHost {
 public:
  HeadlessHost(Runtime& rt, ManualClock& clock) : rt_(rt), clock_(clock) {}
  void StepFrame(float dt) override { rt_.Step(dt); }
  ManualClock* manualClock() override { return &clock_; }

 private:
  Runtime& rt_;
  ManualClock& clock_;
};
}  // namespace

void StreamRoundReport::Round(const RoundLine& line) {
  if (stopped_) return;
  errno = 0;
  out_ << FormatRoundLine(line) << std::endl;
  if (out_) return;
  const int err = errno;
  stopped_ = true;
  err_ << "tavrindo: cannot write the round report" << (err != 0 ? std::string(": ") + std::strerror(err) : std::string())
       << "; no more round lines, the game plays and saves on\n";
}

void IgnoreWriteSignals() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool SceneIsBuilt(const std::string& name) {
  for (const BuiltScene& s : BuiltScenes())
    if (s.scene == name) return true;
  return false;
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  if (!options.script) {
    err << "tavrindo: --headless needs --script FILE (or - for standard input)\n";
    return 2;
  }
  UtcTime now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  if (options.now && !ParseIsoUtc(*options.now, now)) {
    err << "tavrindo: " << Printable(NowError(*options.now)) << "\n";
    return 2;
  }
  std::uint64_t seed = options.seed.value_or(std::random_device{}());
  // A fixed seed starts every scene's draws afresh: a level then plays the same rounds whether
  // --scene, the menu or the level before it opened it.
  HeadlessPlatform platform(seed, now, options.seed ? Rewind::EachScene : Rewind::Never);
  platform.recorder.logSink = [&err](const std::string& line) { err << "log: " << Printable(line) << "\n"; };
  std::unique_ptr<OfflineAdSdk> sdk = MakeAdSdk(options, false);
  OfflineAdSdk& ads = *sdk;
  platform.ads = std::move(sdk);
  Services services = platform.services();
  EchoNotice notices(*services.notice, err);
  services.notice = &notices;
  GameSession session(options, services, ads, out, err);
  Runtime& rt = session.rt();
  std::string error;
  if (!session.Start(error)) {
    err << "tavrindo: " << error << "\n";
    return 2;
  }
  HeadlessHost frames(rt, platform.clock);
  AdSettledHost host(frames, ads, session.web());
  // The first scene has started before the first command, as after `load`.
  host.StepFrame(0);
  ScriptRunner runner(rt, host, out, err);
  return runner.Run(session.script());
}

}  // namespace tav
