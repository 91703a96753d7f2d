#pragma once
// Loads and saves the five records under the data directory. Its paths are fixed at the first
// use. A missing file loads as the record's defaults; a damaged one loads as the defaults too,
// is moved aside as NAME.corrupt (NAME.corrupt.1, ... never over an older one), and one line goes
// to the damage log. A save writes a temporary file, flushes it and renames it over the old one.

#include <functional>
#include <string>
#include <string_view>

#include "persistence/records.h"

namespace tav {

class SaveSystem {
 public:
  using LogSink = std::function<void(std::string_view)>;

  // Called by the app before the first load or save; later calls do not move the paths.
  static void Configure(const std::string& dataDirectory, LogSink damageLog);
  // Test-only: points every path at a new directory, whatever was used before.
  // Without either call, the first use fixes the paths under the working directory.
  static void ResetForTests(const std::string& dataDirectory, LogSink damageLog = {});

  static SettingData LoadSettingData();
  static void SaveSettingData(const SettingData& data);
  static MenuData LoadMenuData();
  static void SaveMenuData(const MenuData& data);
  static AchievementsData LoadAchievementsData();
  static void SaveAchievementsData(const AchievementsData& data);
  static InterstitialData LoadInterstitialData();
  static void SaveInterstitialData(const InterstitialData& data);
  static DailyReactionPlatformerData LoadDailyReactionPlatformerData();
  static void SaveDailyReactionPlatformerData(const DailyReactionPlatformerData& data);

  static const std::string& menuDataPath();
  static const std::string& achievementsDataPath();
  static const std::string& settingDataPath();
  static const std::string& interstitialDataPath();
  static const std::string& dailyReactionPlatformerDataPath();
};

}  // namespace tav
