#pragma once
// What every back-end does the same way: the data directory, the records' first use, the
// scenes, and the scripted runner.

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

// The persistent data directory: --data-dir, or the user's data folder for the game.
std::string DefaultDataDirectory();
// Creates the directory, points the records at it, makes this process the owner of its records
// and applies --lang. False with a message on error. A second game on the same directory plays
// without saving: it says so on `err` and on screen.
bool PrepareData(const Options& options, Runtime& rt, std::ostream& err, std::string& error);
// The round log of the data directory, opened after PrepareData by the game that owns the
// directory (nullptr for another one, which writes nothing): reconciled with the history and made
// the active log. Declare it before the Runtime, so that an attempt the closing game leaves is
// written before the log closes.
std::unique_ptr<RoundLog> OpenRoundLog(const Options& options, Runtime& rt);
// Shows on screen, in the player's language, why a save did not happen.
void ShowRecordNotice(Runtime& rt, SaveSystem::SaveProblem problem);
// The advert SDK for a run: our offline one, as --ads and --ad-delay say (unset: adverts fill
// after a second in the window, and never fill without one). Attach it to the Runtime, and shut
// it down before the Runtime goes. Without `loaderThreads` (a page) loads are frame-loop steps.
std::unique_ptr<OfflineAdSdk> MakeAdSdk(const Options& options, bool window, bool loaderThreads = true);
// Stops the advert loaders before the Runtime they report to goes: declare it after the Runtime.
struct AdSdkStop {
  OfflineAdSdk& sdk;
  ~AdSdkStop() { sdk.Shutdown(); }
};
// A script host whose frames start once the advert loads that are due have reported, so that a
// script with --ad-delay 0 plays the same every time.
class AdSettledHost final : public ScriptHost {
 public:
  AdSettledHost(ScriptHost& inner, OfflineAdSdk& ads) : inner_(inner), ads_(ads) {}
  void StepFrame(float dt) override {
    ads_.WaitForDueLoads();
    inner_.StepFrame(dt);
  }
  ManualClock* manualClock() override { return inner_.manualClock(); }
  bool Screenshot(const std::string& file, std::string& error) override { return inner_.Screenshot(file, error); }

 private:
  ScriptHost& inner_;
  OfflineAdSdk& ads_;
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

// The player's time zone for a run: --tz, or the platform's own.
std::unique_ptr<TimeZone> MakeTimeZone(const Options& options);

// Whether `name` is one of the scenes this build has (for --scene, checked before anything is
// written).
bool SceneIsBuilt(const std::string& name);
// Opens the script of --script; false with one line for the player when it is no file to read
// (missing, a directory, unreadable).
bool OpenScript(const std::string& path, std::ifstream& file, std::string& error);
// Runs the game without a window: --script is required. Returns the process exit status.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tav
