#include "habit/streak.h"

#include <algorithm>

namespace tav {

namespace {
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::int64_t LocalDay(std::int64_t utc, int offsetMinutes) {
  return FloorDiv(utc + static_cast<std::int64_t>(offsetMinutes) * 60, 86400);
}

Streak StreakOf(std::vector<std::int64_t> days, std::int64_t today) {
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  Streak s;
  int run = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    run = i > 0 && days[i] == days[i - 1] + 1 ? run + 1 : 1;
    s.best = std::max(s.best, run);
  }
  if (days.empty()) return s;
  s.today = std::binary_search(days.begin(), days.end(), today);
  // The run that ends with the last trained day, when that is today or yesterday, or later than
  // today (a clock set back: the streak stays as it stood on that day).
  if (days.back() >= today - 1) s.current = run;
  return s;
}

// Civil dates from day counts (the proleptic Gregorian calendar), after H. Hinnant's algorithm.
CivilDate DateOfDay(std::int64_t z) {
  CivilDate d;
  d.weekday = static_cast<int>(((z % 7) + 7 + 3) % 7);  // 1970-01-01 was a Thursday
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
  return d;
}

std::int64_t DayOfDate(int year, int month, int day) {
  const std::int64_t y = year - (month <= 2);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[std::clamp(month, 1, 12) - 1];
}

}  // namespace tav
