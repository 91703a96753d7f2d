// Placeholder until the record files land: every load yields the defaults, saves are dropped.
#include "persistence/save_system.h"

namespace tav {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
std::string kEmpty;
}  // namespace
void SaveSystem::Configure(const std::string& d, LogSink) { Dir() = d; }
void SaveSystem::ResetForTests(const std::string& d, LogSink) { Dir() = d; }
SettingData SaveSystem::LoadSettingData() { return {}; }
void SaveSystem::SaveSettingData(const SettingData&) {}
MenuData SaveSystem::LoadMenuData() { return {}; }
void SaveSystem::SaveMenuData(const MenuData&) {}
AchievementsData SaveSystem::LoadAchievementsData() { return {}; }
void SaveSystem::SaveAchievementsData(const AchievementsData&) {}
InterstitialData SaveSystem::LoadInterstitialData() { return {}; }
void SaveSystem::SaveInterstitialData(const InterstitialData&) {}
DailyReactionPlatformerData SaveSystem::LoadDailyReactionPlatformerData() { return {}; }
void SaveSystem::SaveDailyReactionPlatformerData(const DailyReactionPlatformerData&) {}
const std::string& SaveSystem::menuDataPath() { return kEmpty; }
const std::string& SaveSystem::achievementsDataPath() { return kEmpty; }
const std::string& SaveSystem::settingDataPath() { return kEmpty; }
const std::string& SaveSystem::interstitialDataPath() { return kEmpty; }
const std::string& SaveSystem::dailyReactionPlatformerDataPath() { return kEmpty; }
}  // namespace tav
