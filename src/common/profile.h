#pragma once
// What the game does with its records, each operation in one place. The records keep their
// form: SaveSystem is static and caches nothing, so every operation loads the record it needs at
// the moment it is called, changes its own copy and saves it at once, as every caller did before.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "persistence/record_types.h"

namespace tav::Profile {

// ---- the settings ----
// The stored language's index among the ten; none for a code that is none of them (the screens
// then keep their own texts).
std::optional<int> Language();
// The same, English for such a code: for texts that a screen builds itself.
int LanguageOrEnglish();
// Stores a language code (one of the ten, checked by the caller).
void SetLanguage(const std::string& code);
// The settings record as stored now.
SettingData Settings();
void SaveSettings(const SettingData& data);

// The game's own settings (accessibility, comparing, sound and vibration), in their own record.
PreferenceData Preferences();
void SavePreferences(const PreferenceData& data);
// The id the group's score service knows this game by: 32 lower-case hexadecimal digits, 128
// random bits drawn on this device. Made and saved the first time it is asked for (and again
// when the stored one is not such an id).
std::string InstallId();
// Draws a new id and saves it in place of the old one.
std::string NewInstallId();
bool IsInstallId(std::string_view id);

// ---- the progress ----
// Loads the progress record, lets `change` change it, saves it at once (also when nothing
// changed) and returns what `change` returned.
bool ChangeProgress(const std::function<bool(MenuData&)>& change);
// Whether a level is open now.
bool LevelUnlocked(int levelId);
// The unlock reward: the level joins the open ones.
void UnlockLevel(int levelId);
// Levels whose predecessor is done open too (a release that added levels): each one saved as it
// opens.
void CatchUpUnlocks(int levelCount);

// ---- the history ----
// Loads the history, lets `change` append to it (the level flow appends a finished attempt) and
// saves it at once. False when the history was not saved (a full disk, another owner).
bool ChangeHistory(const std::function<void(AchievementsData&)>& change);

// ---- the interstitial advert ----
struct MenuVisit {
  std::int32_t adFrequency = 0;  // as stored, for the log
  bool advertDue = false;        // the visits have reached the frequency, which is not "never"
};
// A return from a level to the menu: counted and saved (a counter at its limit stays there), and
// whether the advert is due now.
MenuVisit CountMenuVisit();
// The interstitial advert was closed: the count starts again.
void ResetMenuVisits();
// The advert frequency the settings page shows and sets.
InterstitialData AdvertPolicy();
void SaveAdvertPolicy(const InterstitialData& data);

// ---- the daily test ----
// The recharge reward: the runs are full again and the refill is used for this window; the
// window's start stays where it is.
void RechargeDailyRuns();
// A run was started or a new best run set: the daily record as the screen holds it.
void SaveDailyRecord(const DailyReactionPlatformerData& data);

}  // namespace tav::Profile
