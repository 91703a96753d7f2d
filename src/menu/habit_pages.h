#pragma once
// Two pages of the menu that the streak line opens: the calendar of the days trained (the last
// three months, each day marked with the attempts finished on it) and the badges, earned and not
// yet. Both read the round log when they open and write nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/runtime.h"
#include "habit/streak.h"
#include "i18n/language.h"

namespace tav {

struct CalendarCell {
  Object* cell = nullptr;    // the day's place (its rim marks today)
  Object* number = nullptr;  // the day of the month
  Object* mark = nullptr;    // a disc for a day trained
  Object* count = nullptr;   // the attempts finished on it
  Object* runSign = nullptr;  // the daily test's figure, for a day with runs only
};

struct CalendarMonth {
  Object* title = nullptr;
  std::array<Object*, 7> weekdays{};
  std::array<CalendarCell, 42> cells{};  // six weeks, Monday first
};

struct BadgeRow {
  std::string id;
  Object* medal = nullptr;  // the badge's picture: its colours when earned, muted until then
  Object* sign = nullptr;
  Object* name = nullptr;
  Object* how = nullptr;
  Object* status = nullptr;  // when it was earned, or "Not yet"
};

struct HabitPagesView {
  Object& calendarPage;
  Object& calendarTitle;
  Object& calendarStreak;  // the streak's line, as the menu shows it
  Object& calendarKey;
  Object& badgesPage;
  Object& badgesTitle;
  Object& badgesCount;  // "3 of 39 earned"
  Object& levelsName;
  Object& levelsHow;
  Object& badgesButton;  // the calendar's way to the badges: its label
};

class HabitPages : public Component {
 public:
  static constexpr int kMonths = 3;
  explicit HabitPages(const HabitPagesView& v) : view(v) {}
  const HabitPagesView view;
  std::array<CalendarMonth, kMonths> months;  // newest first
  std::vector<BadgeRow> badges;               // every badge but the levels'
  std::vector<BadgeRow> levelBadges;          // a disc per level

  void Start() override { CheckLanguage(); }
  void Update(float dt) override;
  void OpenCalendar();
  void CloseCalendar();
  void OpenBadges();
  void CloseBadges();
  // Escape and the phone's back: the topmost of the two pages closes. True when one did.
  bool CloseTopPage();
  bool PageShown() const;
  // Writes the pages' texts in the player's language (also while they are closed).
  void CheckLanguage();

 private:
  void FillCalendar(int lang);
  void FillBadges(int lang);
};

}  // namespace tav
