#pragma once
// The records that outlive a scene: the five the game has always kept, and its own
// PreferenceData beside them. Plain data with the defaults of a fresh install; the
// fields are declared in file order. Strings read from a file may be null, kept as nullopt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

using NullableString = std::optional<std::string>;

struct SettingData {
  std::int32_t repeatTraining = 5;
  bool countdown = true;
  NullableString language = std::string("en");
  friend bool operator==(const SettingData&, const SettingData&) = default;
};

struct MenuData {
  std::vector<std::int32_t> levelsUnlocked{0};
  std::vector<std::int32_t> levelsDone;
  friend bool operator==(const MenuData&, const MenuData&) = default;
};

// The result history: three parallel arrays, one entry per finished attempt.
struct AchievementsData {
  std::vector<NullableString> achievementsTexts;
  std::vector<std::int32_t> achievementsSortingIds;
  std::vector<std::int32_t> levelIds;
  friend bool operator==(const AchievementsData&, const AchievementsData&) = default;
};

struct InterstitialData {
  std::int32_t adFrequency = 5;
  std::int32_t menuVisitsFromGameSinceLastInterstitial = 0;
  friend bool operator==(const InterstitialData&, const InterstitialData&) = default;
};

inline constexpr const char* kDefaultDailyMoment = "01.01.2000 00:00:00";

// The daily test's allowance. runsLeft and the window's start are private in the file's class;
// the allowance rules that use them live with the daily test.
struct DailyReactionPlatformerData {
  std::int32_t runsLeft = 3;
  NullableString lastTimeWhenPlayerGot2RunsLeft = std::string(kDefaultDailyMoment);
  std::int32_t recordInSeconds = 0;
  bool canRechargeRuns = true;
  friend bool operator==(const DailyReactionPlatformerData&, const DailyReactionPlatformerData&) = default;
};

// The game's own settings beside the five records: accessibility, comparing with other players,
// sound and vibration. A file from an older game that lacks a field reads it as its default, and a
// field this game does not know is passed over, so later games can add fields.
struct PreferenceData {
  bool colourAssist = false;
  bool reducedMotion = false;
  bool largeText = false;
  std::int32_t effectsVolume = 100;  // 0..100 per cent
  bool effectsMuted = false;
  bool vibration = true;             // also the page's haptic ticks
  bool compareWithOthers = false;
  NullableString installId = std::string();  // empty until the player opts in
  friend bool operator==(const PreferenceData&, const PreferenceData&) = default;
};

}  // namespace tav
