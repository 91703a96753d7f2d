#include "persistence/save_system.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"

namespace tav {

namespace {

struct Paths {
  bool fixed = false;
  std::string directory;
  std::string menu, achievements, setting, interstitial, daily;
  SaveSystem::LogSink log;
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
}

// The first use fixes the paths; without a configured directory that is the working directory.
Paths& Ready() {
  if (!State().fixed) FixPaths(".");
  return State();
}

void Log(const std::string& line) {
  if (State().log) State().log(line);
}

// Values a hand-edited file may hold that the game cannot use, read as the nearest sound value.
SettingData Sound(SettingData d) {
  d.repeatTraining = std::clamp<std::int32_t>(d.repeatTraining, 3, 20);
  return d;
}
AchievementsData Sound(AchievementsData d) {
  const std::size_t n = std::min({d.achievementsTexts.size(), d.achievementsSortingIds.size(), d.levelIds.size()});
  d.achievementsTexts.resize(n);
  d.achievementsSortingIds.resize(n);
  d.levelIds.resize(n);
  return d;
}
MenuData Sound(MenuData d) { return d; }
InterstitialData Sound(InterstitialData d) { return d; }
DailyReactionPlatformerData Sound(DailyReactionPlatformerData d) { return d; }

void ReportDamage(const std::string& path, const std::string& what) {
  std::string error;
  const std::optional<std::string> moved = MoveAside(path, &error);
  Log(path + " is damaged (" + what + "); " +
      (moved ? "moved it aside as " + *moved : "could not move it aside: " + error) + "; using the defaults");
}

template <class T>
T Load(const std::string& path) {
  try {
    FileRead file = ReadWholeFile(path);
    switch (file.status) {
      case FileRead::Status::Missing: return T{};
      case FileRead::Status::Failed:
        Log("cannot read " + path + ": " + file.error + "; using the defaults");
        return T{};
      case FileRead::Status::TooLarge: ReportDamage(path, file.error); return T{};
      case FileRead::Status::Ok: break;
    }
    Decoded<T> decoded = DecodeRecord<T>(file.bytes);
    if (decoded) return Sound(std::move(*decoded.value));
    ReportDamage(path, decoded.error);
  } catch (const std::exception& e) {
    Log("cannot load " + path + ": " + e.what() + "; using the defaults");
  }
  return T{};
}

template <class T>
void Save(const std::string& path, const T& data) {
  try {
    const std::string bytes = EncodeRecord(data);
    std::error_code ec;
    const std::string& dir = State().directory;
    if (!std::filesystem::exists(dir, ec)) std::filesystem::create_directories(dir, ec);
    if (std::optional<std::string> error = WriteFileAtomically(path, bytes)) {
      Log("cannot save " + path + ": " + *error + "; the old record stays");
    }
  } catch (const std::exception& e) {
    Log("cannot save " + path + ": " + e.what() + "; the old record stays");
  }
}

}  // namespace

void SaveSystem::Configure(const std::string& dataDirectory, LogSink damageLog) {
  Paths& p = State();
  if (!p.fixed) {
    FixPaths(dataDirectory);
    p.log = std::move(damageLog);
    return;
  }
  if (!p.log) p.log = std::move(damageLog);
  if (dataDirectory != p.directory) {
    Log("the record files stay in " + p.directory + ", not " + dataDirectory + ": they were in use before");
  }
}

void SaveSystem::ResetForTests(const std::string& dataDirectory, LogSink damageLog) {
  FixPaths(dataDirectory);
  State().log = std::move(damageLog);
}

SettingData SaveSystem::LoadSettingData() { return Load<SettingData>(Ready().setting); }
void SaveSystem::SaveSettingData(const SettingData& data) { Save(Ready().setting, data); }
MenuData SaveSystem::LoadMenuData() { return Load<MenuData>(Ready().menu); }
void SaveSystem::SaveMenuData(const MenuData& data) { Save(Ready().menu, data); }
AchievementsData SaveSystem::LoadAchievementsData() { return Load<AchievementsData>(Ready().achievements); }
void SaveSystem::SaveAchievementsData(const AchievementsData& data) { Save(Ready().achievements, data); }
InterstitialData SaveSystem::LoadInterstitialData() { return Load<InterstitialData>(Ready().interstitial); }
void SaveSystem::SaveInterstitialData(const InterstitialData& data) { Save(Ready().interstitial, data); }
DailyReactionPlatformerData SaveSystem::LoadDailyReactionPlatformerData() {
  return Load<DailyReactionPlatformerData>(Ready().daily);
}
void SaveSystem::SaveDailyReactionPlatformerData(const DailyReactionPlatformerData& data) { Save(Ready().daily, data); }

const std::string& SaveSystem::menuDataPath() { return Ready().menu; }
const std::string& SaveSystem::achievementsDataPath() { return Ready().achievements; }
const std::string& SaveSystem::settingDataPath() { return Ready().setting; }
const std::string& SaveSystem::interstitialDataPath() { return Ready().interstitial; }
const std::string& SaveSystem::dailyReactionPlatformerDataPath() { return Ready().daily; }

}  // namespace tav
