/*
 * Keeps the daily runs by comparing the current time with a window start stored as text.
 * ParseMoment and FormatMoment translate that text, and the window's end is worked out from it
 * again at each question rather than stored. LoadDailyRecord repairs a record first; after that
 * GetRunsLeft refills it when the window is over, and RemoveRunLeft takes a run and may open a new
 * window. The current time is passed in by the caller, so one value of `now` should serve a whole
 * step.
 */
#include "common/daily_allowance.h"

#include <algorithm>
#include <cstdio>

#include "persistence/save_system.h"
#include "util/printable.h"

namespace tav {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `minDigits`..`maxDigits` digits at `pos`.
bool ReadNumber(const std::string& s, size_t& pos, int minDigits, int maxDigits, int& out) {
  // Reading stops at maxDigits, so a day written "123." gives 12 and the caller then fails on the
  // 3 where it expects the dot. On failure `pos` may already have moved; ParseMoment gives up at
  // once, so it never reads on from there.
  int n = 0, value = 0;
  while (pos < s.size() && n < maxDigits && IsDigit(s[pos])) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  if (n < minDigits) return false;
  out = value;
  return true;
}

bool Expect(const std::string& s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// Dereferenced without a check: kDefaultDailyMoment must stay in a form ParseMoment can read.
UtcTime DefaultMoment() { return *ParseMoment(std::string(kDefaultDailyMoment)); }

UtcTime WindowEnd(const DailyReactionPlatformerData& d) {
  return ParseMoment(d.lastTimeWhenPlayerGot2RunsLeft).value_or(DefaultMoment()) + hours{kDailyWindowHours};
}

// A stored text as a log can show it: one line, not too long, nothing a terminal would obey.
std::string Shown(const NullableString& text) {
  if (!text) return "null";
  // Cut before Printable runs, so the limit of 40 counts stored characters, not the ones shown.
  std::string out = "\"" + Printable(std::string_view(*text).substr(0, 40));
  if (text->size() > 40) out += "...";
  return out + "\"";
}

}  // namespace

std::optional<UtcTime> ParseMoment(const NullableString& text) {
  if (!text) return std::nullopt;
  const std::string& s = *text;
  size_t pos = 0;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  int d, mo, y, h, mi, sec;
  if (!ReadNumber(s, pos, 1, 2, d) || !Expect(s, pos, '.') || !ReadNumber(s, pos, 1, 2, mo) ||
      !Expect(s, pos, '.') || !ReadNumber(s, pos, 4, 4, y) || !Expect(s, pos, ' '))
    return std::nullopt;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (!ReadNumber(s, pos, 1, 2, h) || !Expect(s, pos, ':') || !ReadNumber(s, pos, 2, 2, mi) ||
      !Expect(s, pos, ':') || !ReadNumber(s, pos, 2, 2, sec))
    return std::nullopt;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  // Anything left after the seconds and blanks makes the whole text unreadable.
  if (pos != s.size()) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  // The fields hold digits only, so no lower bounds are needed. ok() refuses dates the calendar
  // lacks, such as 29.02.2023, before the conversion to days below.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  return UtcTime{std::chrono::sys_days{ymd}} + hours{h} + minutes{mi} + seconds{sec};
}

std::string FormatMoment(UtcTime t) {
  // floor, not a cast that truncates, keeps the time of day from going negative for moments before
  // 1970.
  auto day = std::chrono::floor<days>(t);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss<seconds> hms{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buf;
}

bool WindowIsOver(const DailyReactionPlatformerData& d, UtcTime now) { return WindowEnd(d) <= now; }

void CheckIfRunsCanBeRecharged(DailyReactionPlatformerData& d, UtcTime now) {
  // A start in the future is moved first, so the check below sees a window with its full ten hours
  // ahead and returns without a refill; the runs left stay as they were.
  if (std::optional<UtcTime> start = ParseMoment(d.lastTimeWhenPlayerGot2RunsLeft); start && *start > now) {
    d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(now);
  }
  if (!WindowIsOver(d, now)) return;
  d.canRechargeRuns = true;
  d.runsLeft = kDailyRuns;
}

int GetRunsLeft(DailyReactionPlatformerData& d, UtcTime now) {
  CheckIfRunsCanBeRecharged(d, now);
  return d.runsLeft;
}

// Does not look at whether the window is over; GetRunsLeft does that, so call it first to have a
// due refill counted.
void RemoveRunLeft(DailyReactionPlatformerData& d, UtcTime now) {
  // No run is started with none left; the count never goes below zero.
  if (d.runsLeft <= 0) {
    d.runsLeft = 0;
    return;
  }
  int before = d.runsLeft;
  d.runsLeft = before - 1;
  // Going from 3 to 2 stamps the window start; going from 2 to 1 leaves it alone. After
  // RechargeRunsLeft the count is full again, so the next run stamps a new start too.
  if (before == kDailyRuns) d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(now);
}

void RechargeRunsLeft(DailyReactionPlatformerData& d) { d.runsLeft = kDailyRuns; }

std::string GetTimeTillRecharging(const DailyReactionPlatformerData& d, UtcTime now) {
  long long span = (WindowEnd(d) - now).count();
  // Components truncate toward zero, as integer division does.
  long long h = span / 3600;
  long long m = (span % 3600) / 60;
  return std::to_string(h) + "h " + std::to_string(m) + "m";
}

// With 125 seconds left the text reads 0h 2m; 125 % 60 + 1 = 6, and six seconds later 119 are
// left, which reads 0h 1m.
int SecondsTillNextMinuteShown(const DailyReactionPlatformerData& d, UtcTime now) {
  long long span = (WindowEnd(d) - now).count();
  if (span <= 0) return 0;
  // The minutes part drops when the seconds part would go below zero.
  return static_cast<int>(span % 60) + 1;
}

DailyReactionPlatformerData AcceptDailyRecord(DailyReactionPlatformerData d, Log& log) {
  if (!ParseMoment(d.lastTimeWhenPlayerGot2RunsLeft)) {
    log.Write("Daily record: the window start " + Shown(d.lastTimeWhenPlayerGot2RunsLeft) +
              " cannot be read; the window counts as over.");
    // Replacing the text, not just working around it, lets LoadDailyRecord see a difference and
    // save the repair.
    d.lastTimeWhenPlayerGot2RunsLeft = std::string(kDefaultDailyMoment);
  }
  d.runsLeft = std::clamp(d.runsLeft, 0, kDailyRuns);
  d.recordInSeconds = std::max(d.recordInSeconds, 0);
  return d;
}

DailyReactionPlatformerData LoadDailyRecord(Log& log, UtcTime now) {
  // Kept untouched so that the comparison at the end writes the record only when something was
  // corrected.
  const DailyReactionPlatformerData stored = SaveSystem::LoadDailyReactionPlatformerData();
  DailyReactionPlatformerData d = AcceptDailyRecord(stored, log);
  if (std::optional<UtcTime> start = ParseMoment(d.lastTimeWhenPlayerGot2RunsLeft); start && *start > now) {
    log.Write("Daily record: the window start " + Shown(d.lastTimeWhenPlayerGot2RunsLeft) +
              " lies after the current time " + FormatMoment(now) + "; the window starts now.");
    d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(now);
  }
  if (!(d == stored)) SaveSystem::SaveDailyReactionPlatformerData(d);
  return d;
}

std::string TimerFormatter::Format(int secondsValue) {
  // Negative values never come from a run; they show as no time at all.
  int s = std::max(secondsValue, 0);
  int minutesPart = s / 60;
  int rest = s % 60;
  // Below 600 seconds the minutes have one digit and need the zero: 599 gives 09:59. Hours are not
  // split off, so 3600 gives 60:00.
  std::string text = s < 600 ? "0" : "";
  text += std::to_string(minutesPart) + ":";
  if (rest <= 9) text += "0";
  return text + std::to_string(rest);
}

std::string TimerFormatter::FormatWithLines(int secondsValue) {
  // Only an exact 0 gets the lines; a negative value goes on to Format and reads 00:00.
  if (secondsValue == 0) return "--:--";
  return Format(secondsValue);
}

}  // namespace tav
