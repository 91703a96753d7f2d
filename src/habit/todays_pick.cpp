/*
 * Turns the round log into finish times before local midnight, then picks the open level with the
 * oldest one, or else the first open level.
 */
#include "habit/todays_pick.h"

#include <algorithm>

#include "habit/streak.h"

namespace tav {

int TodaysPick(const std::vector<std::optional<std::int64_t>>& last, const std::vector<std::int32_t>& unlocked,
               int levels) {
  std::optional<int> pick, firstOpen;
  for (int id = 0; id < levels; ++id) {
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) continue;
    if (!firstOpen) firstOpen = id;
    const auto i = static_cast<std::size_t>(id);
    if (i >= last.size() || !last[i]) continue;
    if (!pick || *last[i] < *last[static_cast<std::size_t>(*pick)]) pick = id;
  }
  return pick.value_or(firstOpen.value_or(0));
}

int TodaysPick(RoundLog* log, const std::vector<std::int32_t>& unlocked, std::int64_t nowUtc, int offsetMinutes,
               int levels) {
  std::vector<std::optional<std::int64_t>> last;
  if (log) {
    // Local midnight as a UTC second: at offset 120, nowUtc 90000 falls on day 1, so 86400 - 7200
    // = 79200.
    const std::int64_t todayBegan = LocalDay(nowUtc, offsetMinutes) * 86400 - static_cast<std::int64_t>(offsetMinutes) * 60;
    // A failed read drops partial times, which leaves the first open level.
    if (!log->LastFinished(levels, todayBegan, last)) last.clear();
  }
  return TodaysPick(last, unlocked, levels);
}

}  // namespace tav
