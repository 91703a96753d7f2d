#pragma once
// What the back-ends share besides the start-up (app/game_session.h): the advert SDK, the round
// report, the script host that lets adverts settle, and the headless run.

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "ads/offline_ad_sdk.h"
#include "app/options.h"
#include "engine/runtime.h"
#include "engine/script/runner.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"

namespace tav {

// The advert SDK for a run: our offline one, as --ads and --ad-delay say (unset: adverts fill
// after a second in the window, and never fill without one). Attach it to the Runtime, and shut
// it down before the Runtime goes. Without `loaderThreads` (a page) loads are frame-loop steps.
std::unique_ptr<OfflineAdSdk> MakeAdSdk(const Options& options, bool window, bool loaderThreads = true);
// A script host whose frames start once the advert loads that are due have reported, so that a
// script with --ad-delay 0 plays the same every time, and once the score service's requests
// sent so far have their answers posted (a script meets them in the next frame).
class AdSettledHost final : public ScriptHost {
 public:
  AdSettledHost(ScriptHost& inner, OfflineAdSdk& ads, WebClient* web = nullptr) : inner_(inner), ads_(ads), web_(web) {}
  void StepFrame(float dt) override {
    ads_.WaitForDueLoads();
    if (web_) web_->Settle();
    inner_.StepFrame(dt);
  }
  ManualClock* manualClock() override { return inner_.manualClock(); }
  bool Screenshot(const std::string& file, std::string& error) override { return inner_.Screenshot(file, error); }

 private:
  ScriptHost& inner_;
  OfflineAdSdk& ads_;
  WebClient* web_;
};
// The round lines of --report-rounds, one per line on `out`, flushed at once so that a tool
// reading them sees each round as it ends. A line that cannot be written (the reader has gone,
// the disk is full) never costs the player anything: the report stops there, says so once on
// `err`, and the game plays and saves on.
class StreamRoundReport final : public RoundReport {
 public:
  StreamRoundReport(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void Round(const RoundLine& line) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool stopped_ = false;
};
// A closed pipe or a file size limit makes a write fail instead of ending the game (SIGPIPE and
// SIGXFSZ ignored), so every write can say what went wrong and nothing is lost.
void IgnoreWriteSignals();

// Whether `name` is one of the scenes this build has (for --scene, checked before anything is
// written).
bool SceneIsBuilt(const std::string& name);
// Runs the game without a window: --script is required. Returns the process exit status.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tav
