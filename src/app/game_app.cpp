#include "app/game_app.h"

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

std::string DefaultDataDirectory() {
  std::string dir = os::UserDataDirectory("tavrindo", "Tavrindo");
  if (!dir.empty()) return dir;
  return Utf8FromPath(std::filesystem::temp_directory_path() / "tavrindo");
}

void ShowRecordNotice(Runtime& rt, SaveSystem::SaveProblem problem) {
  Notice* notice = rt.services().notice;
  if (!notice) return;
  const int lang = Profile::LanguageOrEnglish();
  notice->Show(problem == SaveSystem::SaveProblem::NotOwner ? kRecordsInUse[lang] : kRecordsNotSaved[lang]);
}

bool PrepareData(const Options& options, Runtime& rt, std::ostream& err, std::string& error) {
  std::string dir = options.dataDir.value_or(DefaultDataDirectory());
  std::error_code ec;
  std::filesystem::create_directories(PathFromUtf8(dir), ec);
  if (!std::filesystem::is_directory(PathFromUtf8(dir))) {
    error = "cannot use the data directory \"" + dir + "\"" + (ec ? ": " + ec.message() : "");
    return false;
  }
  Log* log = rt.services().log;
  SaveSystem::Configure(dir, [log](std::string_view line) { log->Write(line); });
  SaveSystem::OnSaveProblem([&rt](SaveSystem::SaveProblem problem) { ShowRecordNotice(rt, problem); });
  // One game writes a data directory's records; a second one started on it plays without saving,
  // and so does a game that cannot hold the lock (the player hears of it at the first save).
  // A moment's wait lets a save tool that is writing a record finish first.
  const SaveSystem::Claim claim = SaveSystem::ClaimDataDirectory(std::chrono::milliseconds{500});
  if (claim.ownership != SaveSystem::Ownership::Owner) err << "tavrindo: " << Printable(claim.message) << "\n";
  if (claim.ownership == SaveSystem::Ownership::OtherOwner) ShowRecordNotice(rt, SaveSystem::SaveProblem::NotOwner);
  if (options.lang) {
    if (!LanguageIndex(*options.lang)) {
      error = "--lang is one of en, us, sp, fr, de, da, nl, pl, pt, pt-br, not \"" + *options.lang + "\"";
      return false;
    }
    Profile::SetLanguage(*options.lang);
  }
  return true;
}

std::unique_ptr<RoundLog> OpenRoundLog(const Options& options, Runtime& rt) {
  if (!SaveSystem::Saving()) return nullptr;
  RoundLog::Options o;
  Log* log = rt.services().log;
  o.log = [log](std::string_view line) { log->Write(line); };
  auto roundLog = std::make_unique<RoundLog>(options.dataDir.value_or(DefaultDataDirectory()), std::move(o));
  // The history may have been replaced since the last run (a restore, the save tool, a damaged
  // file set aside): the log follows it, and the first run imports it.
  roundLog->Reconcile(SaveSystem::LoadAchievementsData());
  RoundLog::SetActive(roundLog.get());
  return roundLog;
}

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

std::unique_ptr<TimeZone> MakeTimeZone(const Options& options) {
  if (options.tz) return std::make_unique<FixedTimeZone>(*options.tz);
  return std::make_unique<SystemTimeZone>();
}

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

bool OpenScript(const std::string& path, std::ifstream& file, std::string& error) {
  std::error_code ec;
  // A directory opens as a stream that reads nothing, which would pass as an empty script.
  if (std::filesystem::is_directory(path, ec)) {
    error = "the script \"" + Printable(path) + "\" is a directory, not a file";
    return false;
  }
  file.open(path);
  if (!file) {
    error = "cannot read the script \"" + Printable(path) + "\"";
    return false;
  }
  return true;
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
  StreamRoundReport rounds(out, err);
  if (options.reportRounds) services.rounds = &rounds;
  std::unique_ptr<TimeZone> zone = MakeTimeZone(options);
  services.timeZone = zone.get();
  EchoNotice notices(*services.notice, err);
  services.notice = &notices;
  std::unique_ptr<RoundLog> roundLog;
  Runtime rt(services);
  ads.Attach(rt);
  AdSdkStop stopAds{ads};
  std::string error;
  // The script is opened before anything is written: a missing one changes no record.
  std::ifstream file;
  if (*options.script != "-" && !OpenScript(*options.script, file, error)) {
    err << "tavrindo: " << error << "\n";
    return 2;
  }
  if (!PrepareData(options, rt, err, error)) {
    err << "tavrindo: " << error << "\n";
    return 2;
  }
  roundLog = OpenRoundLog(options, rt);
  RegisterScenes(rt);
  std::string first = options.scene.value_or("Menu");
  if (!rt.IsBuilt(first)) {
    err << "tavrindo: scene \"" << Printable(Clipped(first)) << "\" is not built\n";
    return 2;
  }
  rt.LoadScene(first);
  HeadlessHost frames(rt, platform.clock);
  AdSettledHost host(frames, ads);
  // The first scene has started before the first command, as after `load`.
  host.StepFrame(0);
  ScriptRunner runner(rt, host, out, err);
  if (*options.script == "-") return runner.Run(std::cin);
  return runner.Run(file);
}

}  // namespace tav
