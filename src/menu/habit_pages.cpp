/*
 * Fills and shows two menu pages, a training calendar covering the latest months and a list of
 * badges. Opening a page reads the round log again and fills the page before showing it, so it
 * appears with current data. CheckLanguage rewrites the fixed labels and refills whichever page is
 * open. Days are handled as consecutive local day numbers, which makes finding a trained day a
 * plain map lookup.
 */
#include "menu/habit_pages.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "common/profile.h"
#include "habit/badges.h"
#include "habit/habit_texts.h"
#include "menu/habit_card.h"
#include "persistence/round_log.h"
#include "ui/style.h"

namespace tav {

namespace {

// Clamping to 0 to 99 keeps the text at exactly two characters: 7 gives "07".
std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", std::clamp(v, 0, 99));
  return buf;
}

// A date in figures as the language writes it.
std::string DateText(std::int64_t day, int lang) {
  const CivilDate d = DateOfDay(day);
  return FillIn(FillIn(FillIn(habittext::kDate[lang], "{d}", TwoDigits(d.day)), "{mo}", TwoDigits(d.month)), "{y}",
                std::to_string(d.year));
}

struct Now {
  std::int64_t utc = 0;
  int offset = 0;
};
// The clock is read once, so the offset belongs to the same instant as the time. Without a time
// zone service the offset is 0 and days are counted in UTC.
Now NowOf(Runtime& rt) {
  const UtcTime now = rt.services().clock->NowUtc();
  TimeZone* zone = rt.services().timeZone;
  return {now.time_since_epoch().count(), zone ? zone->UtcOffsetMinutes(now) : 0};
}

// A sign can be an image, a text or both, so each part is coloured if it is there. Unearned badges
// get the muted colours whatever fill is passed.
void SetMedalColours(BadgeRow& row, bool earned, Color fill) {
  if (row.medal && row.medal->image) row.medal->image->color = earned ? fill : style::kSurfaceAlt;
  if (row.sign) {
    if (row.sign->image) row.sign->image->color = earned ? style::kOnPrimary : style::kTextMuted;
    if (row.sign->text) row.sign->text->color = earned ? style::kOnPrimary : style::kTextMuted;
  }
}

}  // namespace

void HabitPages::Update(float) {
  if (PageShown() && rt().input().KeyPressed("Escape")) CloseTopPage();
}

bool HabitPages::PageShown() const { return view.calendarPage.shownSelf() || view.badgesPage.shownSelf(); }

// Closes at most one page per call, the badges before the calendar, and returns whether there was
// one to close.
bool HabitPages::CloseTopPage() {
  if (view.badgesPage.shownSelf()) {
    CloseBadges();
    return true;
  }
  if (view.calendarPage.shownSelf()) {
    CloseCalendar();
    return true;
  }
  return false;
}

void HabitPages::OpenCalendar() {
  FillCalendar(Profile::LanguageOrEnglish());
  view.calendarPage.SetShown(true);
}

void HabitPages::CloseCalendar() { view.calendarPage.SetShown(false); }

void HabitPages::OpenBadges() {
  FillBadges(Profile::LanguageOrEnglish());
  view.badgesPage.SetShown(true);
}

void HabitPages::CloseBadges() { view.badgesPage.SetShown(false); }

void HabitPages::CheckLanguage() {
  const int lang = Profile::LanguageOrEnglish();
  view.calendarTitle.SetText(std::string(habittext::kCalendar[lang]));
  view.calendarKey.SetText(std::string(habittext::kCalendarKey[lang]));
  view.badgesTitle.SetText(std::string(habittext::kBadges[lang]));
  view.levelsName.SetText(std::string(habittext::kLevelsPassed[lang]));
  view.levelsHow.SetText(std::string(habittext::kLevelsPassedHow[lang]));
  view.badgesButton.SetText(std::string(habittext::kBadges[lang]));
  for (CalendarMonth& m : months)
    for (std::size_t i = 0; i < m.weekdays.size(); ++i)
      if (m.weekdays[i]) m.weekdays[i]->SetText(std::string(habittext::kWeekdays[i][lang]));
  // The texts inside the pages come from the fill methods, so an open page has to be filled again.
  // A closed one is left alone, because opening it fills it.
  if (view.calendarPage.shownSelf()) FillCalendar(lang);
  if (view.badgesPage.shownSelf()) FillBadges(lang);
}

// Collects the trained days twice: as a map for looking up single cells and as a list of numbers
// for the streak. Without a log, or when the read fails, both stay empty and the months are drawn
// without marks.
void HabitPages::FillCalendar(int lang) {
  const Now now = NowOf(rt());
  const std::int64_t today = LocalDay(now.utc, now.offset);
  std::map<std::int64_t, TrainedDay> trained;
  std::vector<std::int64_t> numbers;
  if (RoundLog* log = RoundLog::Active()) {
    std::vector<TrainedDay> days;
    if (log->TrainedDays(days))
      for (const TrainedDay& d : days) {
        trained[d.day] = d;
        numbers.push_back(d.day);
      }
  }
  const Streak streak = StreakOf(numbers, today);
  view.calendarStreak.SetText(FillIn(FillIn(habittext::kStreakLine[lang], "{n}", std::to_string(streak.current)),
                                     "{b}", std::to_string(streak.best)));
  const CivilDate t = DateOfDay(today);
  for (int k = 0; k < kMonths; ++k) {
    // Month 0 of the loop is the current one, and later ones go back in time. In February, k = 3
    // gives month -1, which becomes 11 of the year before.
    int year = t.year, month = t.month - k;
    while (month < 1) {
      month += 12;
      --year;
    }
    CalendarMonth& m = months[static_cast<std::size_t>(k)];
    if (m.title)
      m.title->SetText(FillIn(FillIn(habittext::kMonthYear[lang], "{m}",
                                     habittext::kMonths[month - 1][lang]),
                              "{y}", std::to_string(year)));
    const std::int64_t first = DayOfDate(year, month, 1);
    const int lead = DateOfDay(first).weekday;
    const int length = DaysInMonth(year, month);
    // Six weeks of seven cells hold any month, since at most 6 leading blanks and 31 days need 37.
    // With lead = 3 and 30 days, cell 3 shows day 1, cell 32 shows day 30, and the cells around
    // them are hidden.
    for (int i = 0; i < 42; ++i) {
      CalendarCell& c = m.cells[static_cast<std::size_t>(i)];
      const int dayOfMonth = i - lead + 1;
      const bool inMonth = dayOfMonth >= 1 && dayOfMonth <= length;
      if (c.cell) c.cell->SetShown(inMonth);
      if (!inMonth) continue;
      const std::int64_t day = first + dayOfMonth - 1;
      auto it = trained.find(day);
      const bool any = it != trained.end();
      // A day can be in the log with no attempts. It still gets a mark, but in the other colour
      // and with runSign in place of the count.
      const int attempts = any ? it->second.attempts : 0;
      if (c.number) {
        c.number->SetText(std::to_string(dayOfMonth));
      }
      if (c.mark) c.mark->SetShown(any);
      if (c.count) {
        c.count->SetShown(any && attempts > 0);
        // Keeps the text to three characters: 99 is written out, 100 becomes "99+".
        c.count->SetText(attempts > 99 ? "99+" : std::to_string(attempts));
      }
      if (c.runSign) c.runSign->SetShown(any && attempts == 0);
      if (c.mark && c.mark->image) c.mark->image->color = attempts > 0 ? style::kPrimary : style::kSecondary;
      // Today stands on a tint of its own.
      if (c.cell && c.cell->image) c.cell->image->color = day == today ? style::kSecondary : Color{0, 0, 0, 0};
    }
  }
}

void HabitPages::FillBadges(int lang) {
  std::map<std::string, EarnedBadge> earned;
  if (RoundLog* log = RoundLog::Active())
    for (const EarnedBadge& b : log->Badges()) earned[b.id] = b;
  int have = 0;
  // Counts by going through AllBadges, so an earned id that is not in that list cannot push the
  // count above the total beside it.
  for (const BadgeInfo& b : AllBadges()) have += earned.count(b.id) ? 1 : 0;
  view.badgesCount.SetText(FillIn(FillIn(habittext::kEarnedCount[lang], "{n}", std::to_string(have)), "{m}",
                                  std::to_string(AllBadges().size())));
  // Rows in levelBadges only change colour here; their shared name and explanation are set in
  // CheckLanguage.
  for (BadgeRow& row : levelBadges) SetMedalColours(row, earned.count(row.id) > 0, style::kSuccessText);
  for (BadgeRow& row : badges) {
    const BadgeInfo* info = FindBadge(row.id);
    // A row whose id has no BadgeInfo is left as it is, since its kind, name and explanation all
    // come from there.
    if (!info) continue;
    auto it = earned.find(row.id);
    const bool has = it != earned.end();
    Color fill = style::kPrimary;
    switch (info->kind) {
      case BadgeKind::AllLevels:
      case BadgeKind::Streak: fill = style::kWarning; break;
      case BadgeKind::Sharp: fill = style::kSuccess; break;
      default: break;
    }
    SetMedalColours(row, has, fill);
    if (row.name) row.name->SetText(BadgeName(*info, lang));
    if (row.how) row.how->SetText(BadgeHow(*info, lang));
    if (row.status) {
      // The date uses the offset stored with the badge, not the current one, so it stays the same
      // when the player moves to another time zone.
      row.status->SetText(has ? FillIn(habittext::kEarnedOn[lang], "{date}",
                                       DateText(LocalDay(it->second.earnedUtc, it->second.utcOffsetMinutes), lang))
                              : std::string(habittext::kNotYet[lang]));
      if (row.status->text) row.status->text->color = has ? style::kSuccessText : style::kTextMuted;
    }
  }
}

}  // namespace tav
