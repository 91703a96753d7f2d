#pragma once
// The records by name only, for interfaces that pass them on (the save system, the profile):
// whoever reads a record's fields includes its own header.


namespace tav {

struct SettingData;
struct MenuData;
struct AchievementsData;
struct InterstitialData;
struct DailyReactionPlatformerData;
struct PreferenceData;

}  // namespace tav
