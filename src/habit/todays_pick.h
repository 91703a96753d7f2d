#pragma once
// Today's pick: one open level a day for the menu to suggest, the same all day.
//
// The rule: of the open levels finished at least once before today began (in the player's own
// calendar), the one finished longest ago; attempts the history brought without a time count as
// the oldest; a tie goes to the lower level. With none, the first open level. Only what happened
// before today counts, so playing the pick, or any level, or opening one, changes nothing until
// tomorrow.

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/round_log.h"

namespace tav {

// `lastBeforeToday[id]`: when level id was last finished before today began (none: never);
// `unlocked`: the progress record's open levels.
int TodaysPick(const std::vector<std::optional<std::int64_t>>& lastBeforeToday,
               const std::vector<std::int32_t>& unlocked, int levels);

// The same from the round log and the progress record, for the moment `nowUtc` at `offsetMinutes`.
int TodaysPick(RoundLog* log, const std::vector<std::int32_t>& unlocked, std::int64_t nowUtc, int offsetMinutes,
               int levels);

}  // namespace tav
