#pragma once
// The daily test's allowance: three runs per ten-hour window, counted from the moment a run was
// started with all three left, and the formatter for run times and the best run. The rules change
// the record in memory only; the caller saves it.

#include <optional>
#include <string>

#include "engine/services.h"
#include "persistence/daily_platformer_data.h"

namespace tav {

inline constexpr int kDailyRuns = 3;
inline constexpr int kDailyWindowHours = 10;

// Reads "dd.MM.yyyy HH:mm:ss" as UTC; nullopt when it cannot be read (a null string too).
// Leading and trailing blanks are allowed; the day, month and hour may have one digit.
std::optional<UtcTime> ParseMoment(const NullableString& text);
// Writes "dd.MM.yyyy HH:mm:ss", the form of the default moment.
std::string FormatMoment(UtcTime t);

// Ten hours or more after the window began, the runs are full and the refill is available again.
// A moment that cannot be read counts as the default one: the window is over. A moment after
// `now` becomes `now`: no window lasts longer than ten hours from the moment it is seen.
void CheckIfRunsCanBeRecharged(DailyReactionPlatformerData& d, UtcTime now);
// Whether the ten hours of the current window are over at `now` (the next check refills the runs).
bool WindowIsOver(const DailyReactionPlatformerData& d, UtcTime now);
int GetRunsLeft(DailyReactionPlatformerData& d, UtcTime now);
// Consumes one run; the run started with all three left opens a new window at `now`.
void RemoveRunLeft(DailyReactionPlatformerData& d, UtcTime now);
void RechargeRunsLeft(DailyReactionPlatformerData& d);
// The time left in the window as "Hh Mm", each part truncated, not clamped: 0h -1m a minute after.
std::string GetTimeTillRecharging(const DailyReactionPlatformerData& d, UtcTime now);
// Whole seconds from `now` until that text next reads differently (its minute turns, or the
// window ends); 0 once the window is over.
int SecondsTillNextMinuteShown(const DailyReactionPlatformerData& d, UtcTime now);

// Loads the daily record as AcceptDailyRecord leaves it; a window that would start after `now`
// (the clock was put back, a file from another device) starts at `now`, so it ends ten hours
// later at most. What was set right is saved at once, so the log line comes once.
DailyReactionPlatformerData LoadDailyRecord(Log& log, UtcTime now);
// What LoadDailyRecord does with a record it has read: an unreadable moment becomes the default
// (one log line), runs outside 0..3 are brought to the nearest end, a negative record becomes 0.
DailyReactionPlatformerData AcceptDailyRecord(DailyReactionPlatformerData d, Log& log);

struct TimerFormatter {
  // Whole seconds as minutes and two-digit seconds: 0 is 00:00, 65 is 01:05, 600 is 10:00.
  static std::string Format(int seconds);
  // "--:--" for 0 (no run yet), otherwise Format.
  static std::string FormatWithLines(int seconds);
};

}  // namespace tav
