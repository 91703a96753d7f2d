/*
 * Turns the stored records into small game operations, most of which load one record, change a
 * copy and save it whole. Because a save replaces the whole record, a copy held while another
 * operation saves the same record would put older values back when it is saved in turn. Callers
 * that keep a copy, such as one passed to SaveSettings, should therefore load it shortly before.
 */
#include "common/profile.h"

#include <algorithm>
#include <limits>
#include <random>

#include "common/daily_allowance.h"
#include "i18n/language.h"
#include "persistence/save_system.h"
#include "persistence/achievements_data.h"
#include "persistence/interstitial_data.h"
#include "persistence/menu_data.h"
#include "persistence/preference_data.h"
#include "persistence/setting_data.h"

namespace tav::Profile {

namespace {
bool Contains(const std::vector<std::int32_t>& v, std::int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// 9 is "never" on the settings page, and so is any larger value a file may hold.
constexpr std::int32_t kNever = 9;
}  // namespace

std::optional<int> Language() { return LanguageIndex(SaveSystem::LoadSettingData().language); }

int LanguageOrEnglish() { return Language().value_or(kEn); }

void SetLanguage(const std::string& code) {
  // Loaded first so that the other settings in the record survive the save.
  SettingData s = SaveSystem::LoadSettingData();
  s.language = code;
  SaveSystem::SaveSettingData(s);
}

SettingData Settings() { return SaveSystem::LoadSettingData(); }

void SaveSettings(const SettingData& data) { SaveSystem::SaveSettingData(data); }

PreferenceData Preferences() { return SaveSystem::LoadPreferenceData(); }

void SavePreferences(const PreferenceData& data) { SaveSystem::SavePreferenceData(data); }

bool IsInstallId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NewInstallId() {
  // The system's own entropy (getrandom on Linux), four draws of 32 bits.
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t bits = device();
    // Each draw gives eight digits, lowest four bits first: 0x1234abcd is written as "dcba4321".
    // Four draws make the 32 digits IsInstallId asks for.
    for (int d = 0; d < 8; ++d, bits >>= 4) id += kHex[bits & 15u];
  }
  PreferenceData data = Preferences();
  data.installId = id;
  SavePreferences(data);
  return id;
}

std::string InstallId() {
  const PreferenceData data = Preferences();
  if (data.installId && IsInstallId(*data.installId)) return *data.installId;
  return NewInstallId();
}

// `change` must not call UnlockLevel or another operation that saves the progress: the copy loaded
// here before it is saved afterwards and would undo that change.
bool ChangeProgress(const std::function<bool(MenuData&)>& change) {
  MenuData data = SaveSystem::LoadMenuData();
  const bool result = change(data);
  SaveSystem::SaveMenuData(data);
  return result;
}

bool LevelUnlocked(int levelId) { return Contains(SaveSystem::LoadMenuData().levelsUnlocked, levelId); }

void UnlockLevel(int levelId) {
  MenuData data = SaveSystem::LoadMenuData();
  // Appended without a lookup, so an id unlocked twice is listed twice; LevelUnlocked answers the
  // same either way.
  data.levelsUnlocked.push_back(levelId);
  SaveSystem::SaveMenuData(data);
}

void CatchUpUnlocks(int levelCount) {
  MenuData data = SaveSystem::LoadMenuData();
  for (int i = 0; i < levelCount; ++i) {
    // Looks at finished levels only, so one opened here does not open the next: with 0 and 1 done
    // and four levels, level 2 opens and 3 stays closed.
    if (Contains(data.levelsDone, i - 1) && !Contains(data.levelsUnlocked, i)) {
      data.levelsUnlocked.push_back(i);
      SaveSystem::SaveMenuData(data);
    }
  }
}

bool ChangeHistory(const std::function<void(AchievementsData&)>& change) {
  AchievementsData data = SaveSystem::LoadAchievementsData();
  change(data);
  return SaveSystem::SaveAchievementsData(data);
}

MenuVisit CountMenuVisit() {
  InterstitialData data = SaveSystem::LoadInterstitialData();
  // A counter stored at its limit stays there: the advert is due either way.
  if (data.menuVisitsFromGameSinceLastInterstitial < std::numeric_limits<std::int32_t>::max())
    data.menuVisitsFromGameSinceLastInterstitial += 1;
  SaveSystem::SaveInterstitialData(data);
  // Uses the count with this visit included: a frequency of 3 is due on the third visit, and stays
  // due on later ones until ResetMenuVisits.
  const bool due = data.menuVisitsFromGameSinceLastInterstitial >= data.adFrequency && data.adFrequency < kNever;
  return {data.adFrequency, due};
}

void ResetMenuVisits() {
  InterstitialData data = SaveSystem::LoadInterstitialData();
  data.menuVisitsFromGameSinceLastInterstitial = 0;
  SaveSystem::SaveInterstitialData(data);
}

InterstitialData AdvertPolicy() { return SaveSystem::LoadInterstitialData(); }

void SaveAdvertPolicy(const InterstitialData& data) { SaveSystem::SaveInterstitialData(data); }

void RechargeDailyRuns() {
  DailyReactionPlatformerData data = SaveSystem::LoadDailyReactionPlatformerData();
  RechargeRunsLeft(data);
  // Stays false until CheckIfRunsCanBeRecharged finds the window over and sets it again.
  data.canRechargeRuns = false;
  SaveSystem::SaveDailyReactionPlatformerData(data);
}

void SaveDailyRecord(const DailyReactionPlatformerData& data) { SaveSystem::SaveDailyReactionPlatformerData(data); }

}  // namespace tav::Profile
