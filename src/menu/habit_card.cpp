/*
 * Works out the streak and the suggested level from the round log and writes them on the menu.
 * Refresh reads the data and keeps it in streak_ and pick_; CheckLanguage only turns those into
 * text, so a language change needs no new read of the log.
 */
#include "menu/habit_card.h"

#include "common/profile.h"
#include "habit/habit_texts.h"
#include "habit/todays_pick.h"
#include "levelflow/catalogue.h"
#include "persistence/round_log.h"
#include "persistence/menu_data.h"
#include "persistence/save_system.h"
#include "persistence/menu_data.h"

namespace tav {

// Without an active log, or when reading it fails, the result is a default Streak.
Streak CurrentStreak(std::int64_t nowUtc, int offsetMinutes) {
  std::vector<TrainedDay> days;
  RoundLog* log = RoundLog::Active();
  if (!log || !log->TrainedDays(days)) return {};
  std::vector<std::int64_t> numbers;
  for (const TrainedDay& d : days) numbers.push_back(d.day);
  return StreakOf(numbers, LocalDay(nowUtc, offsetMinutes));
}

void HabitCard::Start() { Refresh(); }

void HabitCard::Refresh() {
  const UtcTime now = rt().services().clock->NowUtc();
  TimeZone* zone = rt().services().timeZone;
  const int offset = zone ? zone->UtcOffsetMinutes(now) : 0;
  const std::int64_t t = now.time_since_epoch().count();
  streak_ = CurrentStreak(t, offset);
  pick_ = TodaysPick(RoundLog::Active(), SaveSystem::LoadMenuData().levelsUnlocked, t, offset, kLevelAmount);
  CheckLanguage();
}

void HabitCard::CheckLanguage() {
  const int lang = Profile::LanguageOrEnglish();
  view.streakText.SetText(FillIn(FillIn(habittext::kStreakLine[lang], "{n}", std::to_string(streak_.current)), "{b}",
                                 std::to_string(streak_.best)));
  // The numbered name is the fallback for a pick that has no entry, or a null one, in levelNames.
  std::string name = "Level " + std::to_string(LevelNumber(pick_));
  if (static_cast<std::size_t>(pick_) < levelNames.size() && levelNames[static_cast<std::size_t>(pick_)])
    name = std::string((*levelNames[static_cast<std::size_t>(pick_)])[lang]);
  view.pickName.SetText(std::to_string(LevelNumber(pick_)) + ". " + name);
}

void HabitCard::OpenPick() {
  if (openLevel) openLevel(pick_);
}

}  // namespace tav
