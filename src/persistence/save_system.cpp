#include "persistence/save_system.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>
#include <utility>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "util/printable.h"
#include "util/utf8_path.h"

namespace tav {

namespace {

struct Paths {
  bool fixed = false;
  bool configured = false;  // a data directory was given: without one nothing is read or saved
  std::string directory;
  std::string menu, achievements, setting, interstitial, daily, preference;
  SaveSystem::LogSink log;
  SaveSystem::ProblemSink problemSink;
  DirectoryLock lock;
  bool saving = true;       // false while another process owns the directory, or nobody can
  std::string notSaving;    // why, for the log
  SaveSystem::SaveProblem notSavingProblem = SaveSystem::SaveProblem::NotOwner;  // what the player is told
  std::set<std::string> blocked;   // records that could not be read: never saved over in this run
  std::set<std::string> reported;  // record and cause of every line logged in this run
  std::set<SaveSystem::SaveProblem> told;
};

Paths& State() {
  static Paths paths;
  return paths;
}

void FixPaths(const std::string& directory) {
  Paths& p = State();
  p.fixed = true;
  p.directory = directory;
  p.menu = directory + "/menu.data";
  p.achievements = directory + "/achievements.data";
  p.setting = directory + "/setting.data";
  p.interstitial = directory + "/interstitial.data";
  p.daily = directory + "/dailyReactionPlatformer.data";
  p.preference = directory + "/preferences.data";
}

// Without a configured data directory there is nowhere to keep the records: loads give the
// defaults, saves do nothing, and the first use says so on stderr (a test or a benchmark that
// forgot to configure it leaves no record files wherever it was started).
Paths& Ready() {
  Paths& p = State();
  if (!p.fixed) {
    p.fixed = true;
    std::cerr << "tavrindo: the records have no data directory; nothing is read from or saved to disk\n";
  }
  return p;
}

// Names and texts from files and the command line reach the log with their control characters
// escaped.
void Log(const std::string& line) {
  if (State().log) State().log(Printable(line));
}

// One line per record and cause in a run: a record read at every use would otherwise repeat the
// same complaint at every load and save.
void Report(const std::string& path, const std::string& cause, const std::string& line) {
  if (State().reported.insert(path + '\n' + cause).second) Log(line);
}

void Tell(SaveSystem::SaveProblem problem) {
  Paths& p = State();
  if (!p.told.insert(problem).second || !p.problemSink) return;
  // The sink may load a record (the player's language); it sees the state as it is now.
  SaveSystem::ProblemSink sink = p.problemSink;
  sink(problem);
}

// Whether this process may change files in the data directory now. The owner checks first that
// the lock file it holds is still the one at its name: when someone removed it, a game started
// since then may have locked a new one and own the directory now.
bool MayWrite() {
  Paths& p = State();
  if (!p.saving) return false;
  if (p.lock.status() != DirectoryLock::Status::Owned) return true;  // never claimed: a test, a tool
  bool retaken = false;
  const DirectoryLock::Status now = p.lock.Recheck(&retaken);
  if (now == DirectoryLock::Status::Owned) {
    if (retaken) Log(p.lock.path() + " was removed or replaced while the game ran; it is locked again");
    return true;
  }
  p.saving = false;
  if (now == DirectoryLock::Status::Busy) {
    p.notSaving = "another game took over the records in " + p.directory + " after " + p.lock.path() +
                  " was removed or replaced";
    p.notSavingProblem = SaveSystem::SaveProblem::NotOwner;
  } else {
    p.notSaving = "the records in " + p.directory + " cannot be locked any more (" + p.lock.error() + ")";
    p.notSavingProblem = SaveSystem::SaveProblem::Failed;
  }
  Log(p.notSaving + "; this game goes on without saving");
  return false;
}

std::string NotARecordLine(const std::string& path, const std::string& what) {
  return path + ": " + what + ", not a record file; it is left as it is, the game uses the defaults and does not save this record";
}

// Values a hand-edited file may hold that the game cannot use, read as the nearest sound value.
SettingData Sound(SettingData d) {
  d.repeatTraining = std::clamp<std::int32_t>(d.repeatTraining, 3, 20);
  return d;
}
MenuData Sound(MenuData d) { return d; }
InterstitialData Sound(InterstitialData d) { return d; }
DailyReactionPlatformerData Sound(DailyReactionPlatformerData d) { return d; }
PreferenceData Sound(PreferenceData d) {
  d.effectsVolume = std::clamp<std::int32_t>(d.effectsVolume, 0, 100);
  return d;
}

void ReportDamage(const std::string& path, const std::string& what) {
  if (!MayWrite()) {
    // The owner of the directory deals with it; this process changes nothing there.
    Report(path, "damaged", path + " is damaged (" + what + "); using the defaults and leaving it as it is: " + State().notSaving);
    return;
  }
  std::string error;
  if (const std::optional<std::string> moved = MoveAside(path, &error)) {
    Log(path + " is damaged (" + what + "); moved it aside as " + *moved + "; using the defaults");
    return;
  }
  // Left where it is, the file is not saved over either: it may still be repaired by hand.
  State().blocked.insert(path);
  Report(path, "damaged", path + " is damaged (" + what + "); could not move it aside: " +
                              error + "; using the defaults, and the file is not saved over in this run");
}

template <class T>
bool Save(const std::string& path, const T& data);

// Parallel history arrays of unequal length: the file is kept aside as a damaged one is, and the
// record goes on with the common length, saved at once so that the copy is made once.
AchievementsData Repaired(const std::string& path, const std::string& bytes, AchievementsData d) {
  const std::size_t texts = d.achievementsTexts.size(), ids = d.achievementsSortingIds.size(), levels = d.levelIds.size();
  if (texts == ids && ids == levels) return d;
  const std::size_t n = std::min({texts, ids, levels});
  d.achievementsTexts.resize(n);
  d.achievementsSortingIds.resize(n);
  d.levelIds.resize(n);
  const std::string what = "its history arrays differ in length: " + std::to_string(texts) + " texts, " +
                           std::to_string(ids) + " results, " + std::to_string(levels) + " level ids";
  if (!MayWrite()) {
    Report(path, "unequal", path + " is damaged (" + what + "); going on with the common length " +
                                std::to_string(n) + " and leaving it as it is: " + State().notSaving);
    return d;
  }
  std::string error;
  const std::optional<std::string> kept = CopyAside(path, bytes, &error);
  if (!kept) {
    // Without a copy the file stays as it is: a save would drop the entries beyond the common length.
    State().blocked.insert(path);
    Report(path, "unequal", path + " is damaged (" + what + ") and no copy could be kept (" + error +
                                "); going on with the common length " + std::to_string(n) + " without saving this record");
    return d;
  }
  Log(path + " is damaged (" + what + "); kept it aside as " + *kept +
                              "; going on with the common length " + std::to_string(n));
  Save(path, d);
  return d;
}

template <class T>
T Finish(const std::string&, const std::string&, T d) {
  return Sound(std::move(d));
}
template <>
AchievementsData Finish(const std::string& path, const std::string& bytes, AchievementsData d) {
  return Repaired(path, bytes, std::move(d));
}

template <class T>
T Load(const std::string& path) {
  if (!State().configured) return T{};
  try {
    FileRead file = ReadWholeFile(path);
    switch (file.status) {
      case FileRead::Status::Missing: return T{};
      case FileRead::Status::NotRegular:
        Report(path, "not a record file", NotARecordLine(path, file.error));
        return T{};
      case FileRead::Status::Failed:
        // What the player did is in there: never replaced by the defaults.
        State().blocked.insert(path);
        Report(path, "unreadable", "cannot read " + path + ": " + file.error +
                                       "; using the defaults, and the file is not saved over in this run");
        return T{};
      case FileRead::Status::TooLarge: ReportDamage(path, file.error); return T{};
      case FileRead::Status::Ok: break;
    }
    Decoded<T> decoded = DecodeRecord<T>(file.bytes);
    if (decoded) return Finish(path, file.bytes, std::move(*decoded.value));
    ReportDamage(path, decoded.error);
  } catch (const std::exception& e) {
    Report(path, std::string("load: ") + e.what(),
           "cannot load " + path + ": " + e.what() + "; using the defaults");
  }
  return T{};
}

template <class T>
bool Save(const std::string& path, const T& data) {
  Paths& p = State();
  if (!p.configured) return false;  // said once, at the first use
  if (!MayWrite()) {
    Report(path, "not the owner", "not saving " + path + ": " + p.notSaving);
    Tell(p.notSavingProblem);
    return false;
  }
  if (p.blocked.count(path) != 0) {
    Tell(SaveSystem::SaveProblem::Failed);  // the line was logged when it could not be read
    return false;
  }
  if (const std::optional<std::string> kind = SpecialFileKind(path)) {
    // A link is read where it leads, but never written through.
    Report(path, "not a record file",
           path + ": it is " + *kind + ", not a record file of its own; it is left as it is, and this record is not saved");
    Tell(SaveSystem::SaveProblem::Failed);
    return false;
  }
  try {
    const std::string bytes = EncodeRecord(data);
    std::error_code ec;
    if (!std::filesystem::exists(PathFromUtf8(p.directory), ec)) std::filesystem::create_directories(PathFromUtf8(p.directory), ec);
    const WriteResult written = WriteFileAtomically(path, bytes);
    if (!written.ok) {
      Report(path, "save: " + written.cause,
             "cannot save " + path + ": " + written.error + (written.replaced ? "" : "; the old record stays"));
      Tell(SaveSystem::SaveProblem::Failed);
    }
    return written.replaced;
  } catch (const std::exception& e) {
    Report(path, std::string("save: ") + e.what(),
           "cannot save " + path + ": " + e.what() + "; the old record stays");
    Tell(SaveSystem::SaveProblem::Failed);
  }
  return false;
}

}  // namespace

void SaveSystem::Configure(const std::string& dataDirectory, LogSink damageLog) {
  Paths& p = State();
  // Before a data directory was given nothing was read or saved, so the paths can still be set.
  if (!p.fixed || !p.configured) {
    FixPaths(dataDirectory);
    p.configured = true;
    p.log = std::move(damageLog);
    return;
  }
  if (!p.log) p.log = std::move(damageLog);
  if (dataDirectory != p.directory) {
    Log("the record files stay in " + p.directory + ", not " + dataDirectory + ": they were in use before");
  }
}

void SaveSystem::ResetForTests(const std::string& dataDirectory, LogSink damageLog) {
  Paths& p = State();
  p.lock = DirectoryLock();
  p.saving = true;
  p.notSaving.clear();
  p.notSavingProblem = SaveProblem::NotOwner;
  p.blocked.clear();
  p.reported.clear();
  p.told.clear();
  p.problemSink = nullptr;
  FixPaths(dataDirectory);
  p.configured = true;
  p.log = std::move(damageLog);
}

void SaveSystem::UnconfigureForTests() { State() = Paths{}; }

SaveSystem::Claim SaveSystem::ClaimDataDirectory(std::chrono::milliseconds wait) {
  Paths& p = Ready();
  Claim claim;
  if (!p.configured) {
    claim.message = "no data directory was given; nothing is saved";
    return claim;
  }
  if (p.lock.status() == DirectoryLock::Status::Owned) {
    claim.ownership = Ownership::Owner;
    return claim;
  }
  std::error_code ec;
  std::filesystem::create_directories(PathFromUtf8(p.directory), ec);
  DirectoryLock lock = DirectoryLock::Acquire(p.directory, wait);
  switch (lock.status()) {
    case DirectoryLock::Status::Owned:
      p.lock = std::move(lock);
      p.saving = true;
      for (const std::string* path : {&p.menu, &p.achievements, &p.setting, &p.interstitial, &p.daily, &p.preference}) {
        RemoveLeftoverTemporaries(*path);
      }
      claim.ownership = Ownership::Owner;
      break;
    case DirectoryLock::Status::Busy:
      p.saving = false;
      p.notSaving = "another game is using the records in " + p.directory;
      p.notSavingProblem = SaveProblem::NotOwner;
      claim.ownership = Ownership::OtherOwner;
      claim.message = p.notSaving + ": this one plays without saving";
      break;
    case DirectoryLock::Status::Failed:
      // Without the lock nothing keeps a second game from writing the same records at the same
      // time: a game that cannot hold it writes nothing, as a second game does.
      p.saving = false;
      p.notSaving = "the records in " + p.directory + " cannot be locked (" + lock.error() + ")";
      p.notSavingProblem = SaveProblem::Failed;
      claim.ownership = Ownership::Unlocked;
      claim.message = p.notSaving + ": this one plays without saving";
      break;
  }
  return claim;
}

bool SaveSystem::Saving() { return State().saving; }

void SaveSystem::OnSaveProblem(ProblemSink sink) { State().problemSink = std::move(sink); }

SettingData SaveSystem::LoadSettingData() { return Load<SettingData>(Ready().setting); }
bool SaveSystem::SaveSettingData(const SettingData& data) { return Save(Ready().setting, data); }
MenuData SaveSystem::LoadMenuData() { return Load<MenuData>(Ready().menu); }
bool SaveSystem::SaveMenuData(const MenuData& data) { return Save(Ready().menu, data); }
AchievementsData SaveSystem::LoadAchievementsData() { return Load<AchievementsData>(Ready().achievements); }
bool SaveSystem::SaveAchievementsData(const AchievementsData& data) { return Save(Ready().achievements, data); }
InterstitialData SaveSystem::LoadInterstitialData() { return Load<InterstitialData>(Ready().interstitial); }
bool SaveSystem::SaveInterstitialData(const InterstitialData& data) { return Save(Ready().interstitial, data); }
DailyReactionPlatformerData SaveSystem::LoadDailyReactionPlatformerData() {
  return Load<DailyReactionPlatformerData>(Ready().daily);
}
bool SaveSystem::SaveDailyReactionPlatformerData(const DailyReactionPlatformerData& data) { return Save(Ready().daily, data); }
PreferenceData SaveSystem::LoadPreferenceData() { return Load<PreferenceData>(Ready().preference); }
bool SaveSystem::SavePreferenceData(const PreferenceData& data) { return Save(Ready().preference, data); }

const std::string& SaveSystem::menuDataPath() { return Ready().menu; }
const std::string& SaveSystem::achievementsDataPath() { return Ready().achievements; }
const std::string& SaveSystem::settingDataPath() { return Ready().setting; }
const std::string& SaveSystem::interstitialDataPath() { return Ready().interstitial; }
const std::string& SaveSystem::dailyReactionPlatformerDataPath() { return Ready().daily; }
const std::string& SaveSystem::preferenceDataPath() { return Ready().preference; }

}  // namespace tav
