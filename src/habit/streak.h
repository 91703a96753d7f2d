#pragma once
// The daily streak: the days in a row on which the player finished at least one attempt or one
// daily test run, counted in the player's own calendar.
//
// The rule:
// - Each attempt and run belongs to the local date on which it ended, by the offset from UTC in
//   force then (kept with it in the round log). Moving to another time zone, or a change to or from
//   summer time, never moves a day already trained; a day counts once however often it is trained.
// - Today is the local date now, by the offset now. The streak is the run of trained days that
//   ends today, or yesterday while today is not yet trained (it lasts until today is over).
// - While the last trained day is later than today (the clock was set back since), the streak
//   stays what it was on that day: a clock set back neither breaks it nor makes it grow; days
//   trained meanwhile count on their own dates once the clock is right again.
// - A flight west can give two activities a day apart in real time the same local date, and one
//   east can skip a date: the calendar, not the hours between, decides.
// - Offline, a clock set forward cannot be told from real time: the days it makes count as they
//   show. Nothing of this is a record; it is read from the round log afresh each time.

#include <cstdint>
#include <vector>

namespace tav {

// Days since 1970-01-01 of the local date of UTC second `utc` at `offsetMinutes` east of UTC.
std::int64_t LocalDay(std::int64_t utc, int offsetMinutes);

struct Streak {
  int current = 0;  // the days in a row up to today (or yesterday)
  int best = 0;     // the longest run of days in a row ever
  bool today = false;  // today is trained
};

// `days`: the trained local days in any order (repeats allowed); `today`: LocalDay of now.
Streak StreakOf(std::vector<std::int64_t> days, std::int64_t today);

// The calendar's date of a local day: year, month 1..12, day 1..31, weekday 0 (Monday) .. 6.
struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  int weekday = 3;
};
CivilDate DateOfDay(std::int64_t day);
std::int64_t DayOfDate(int year, int month, int day);
int DaysInMonth(int year, int month);

}  // namespace tav
