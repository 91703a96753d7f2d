#include "app/game_session.h"

#include <filesystem>
#include <iostream>

#include "common/build_settings.h"
#include "common/profile.h"
#include "habit/badges.h"
#include "net/web_client.h"
#include "i18n/language.h"
#include "i18n/record_notices.h"
#include "os/os.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "util/printable.h"
#include "util/utf8_path.h"
#include "persistence/preference_data.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

// The persistent data directory: --data-dir, or the user's data folder for the game.
std::string DefaultDataDirectory() {
  std::string dir = os::UserDataDirectory("tavrindo", "Tavrindo");
  if (!dir.empty()) return dir;
  return Utf8FromPath(std::filesystem::temp_directory_path() / "tavrindo");
}

// Shows on screen, in the player's language, why a save did not happen.
void ShowRecordNotice(Runtime& rt, SaveSystem::SaveProblem problem) {
  Notice* notice = rt.services().notice;
  if (!notice) return;
  const int lang = Profile::LanguageOrEnglish();
  notice->Show(problem == SaveSystem::SaveProblem::NotOwner ? kRecordsInUse[lang] : kRecordsNotSaved[lang]);
}

// Creates the directory, points the records at it, makes this process the owner of its records
// and applies --lang. False with a message on error. A second game on the same directory plays
// without saving: it says so on `err` and on screen.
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
      error = "--lang is one of " + LanguageCodeList(", ") + ", not \"" + Clipped(*options.lang) + "\"";
      return false;
    }
    Profile::SetLanguage(*options.lang);
  }
  const PreferenceData prefs = Profile::Preferences();
  rt.services().reducedMotion = prefs.reducedMotion;
  rt.services().largeText = prefs.largeText;
  return true;
}

// The round log of the data directory, opened by the game that owns the directory (nullptr for
// another one, which writes nothing): reconciled with the history and made the active log.
std::unique_ptr<RoundLog> OpenRoundLog(const Options& options, Runtime& rt) {
  if (!SaveSystem::Saving()) return nullptr;
  RoundLog::Options o;
  Log* log = rt.services().log;
  o.log = [log](std::string_view line) { log->Write(line); };
  auto roundLog = std::make_unique<RoundLog>(options.dataDir.value_or(DefaultDataDirectory()), std::move(o));
  // The history may have been replaced since the last run (a restore, the save tool, a damaged
  // file set aside): the log follows it, and the first run imports it.
  roundLog->Reconcile(SaveSystem::LoadAchievementsData());
  // Badges already due (levels passed before badges were kept, a restored history) are kept
  // quietly: only an attempt or a run shows the ones it earns.
  const UtcTime now = rt.services().clock->NowUtc();
  EarnBadges(*roundLog, now.time_since_epoch().count(),
             rt.services().timeZone ? rt.services().timeZone->UtcOffsetMinutes(now) : 0);
  RoundLog::SetActive(roundLog.get());
  return roundLog;
}

// Opens the script of --script; false with one line for the player when it is no file to read
// (missing, a directory, unreadable).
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

// The player's time zone for a run: --tz, or the platform's own.
std::unique_ptr<TimeZone> MakeTimeZone(const Options& options) {
  if (options.tz) return std::make_unique<FixedTimeZone>(*options.tz);
  return std::make_unique<SystemTimeZone>();
}

}  // namespace

GameSession::GameSession(const Options& options, Services services, OfflineAdSdk& ads, std::ostream& out,
                         std::ostream& err)
    : options_(options), ads_(ads), err_(err), zone_(MakeTimeZone(options)), rounds_(out, err) {
  services.ads = &ads_;
  if (options_.reportRounds) services.rounds = &rounds_;
  services.timeZone = zone_.get();
  rt_ = std::make_unique<Runtime>(services);
  ads_.Attach(*rt_);
  // The group's score service: --scores-url, else the build's own (none in the builds we ship).
  std::string url = options_.scoresUrl.value_or(std::string(build::kScoresUrl));
  if (!url.empty() && !options_.scoresUrl) {
    std::string error;
    url = net::CheckScoresUrl(url, error).value_or("");
    if (url.empty()) err_ << "tavrindo: the build's " << error << "\n";
  }
  if (!url.empty()) {
    Runtime& rt = *rt_;
    web_ = net::MakeWebClient(url, [&rt](std::function<void()> work) { rt.PostToMainThread(std::move(work)); });
    if (!web_) err_ << "tavrindo: this build cannot reach a score service; --scores-url is left unused\n";
  }
  if (web_) {
    rt_->services().web = web_.get();
    ScoreService::Options o;
    o.fixedSeed = options_.seed;
    o.host = net::HostOf(url);
    scores_ = std::make_unique<ScoreService>(*rt_, *web_, std::move(o));
    ScoreService::SetActive(scores_.get());
  }
}

GameSession::~GameSession() {
  ads_.Shutdown();
  // The client's worker stops before the Runtime it hands answers to goes.
  web_.reset();
  ScoreService::SetActive(nullptr);
  rt_.reset();
  scores_.reset();
}

bool GameSession::Start(std::string& error, bool roundLog) {
  if (options_.script && *options_.script != "-" && !OpenScript(*options_.script, script_, error)) return false;
  if (!PrepareData(options_, *rt_, err_, error)) return false;
  if (roundLog) roundLog_ = OpenRoundLog(options_, *rt_);
  RegisterScenes(*rt_);
  // What an earlier run could not send goes now.
  if (scores_) scores_->SendWaiting();
  const std::string first = options_.scene.value_or("Menu");
  if (!rt_->IsBuilt(first)) {
    error = "scene \"" + Printable(Clipped(first)) + "\" is not built";
    return false;
  }
  rt_->LoadScene(first);
  return true;
}

void GameSession::TakeOverRoundLog() {
  if (!roundLog_) roundLog_ = OpenRoundLog(options_, *rt_);
}

std::istream& GameSession::script() {
  if (options_.script && *options_.script == "-") return std::cin;
  return script_;
}

}  // namespace tav
