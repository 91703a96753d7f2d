#pragma once
// The badges: a small set, each earned once and kept in the round log (so they travel in the
// records ZIP and stay through a restore of the history). Nothing here writes a record.
//
// What earns each (checked after every finished attempt and daily run, and once at the start, so
// a player who passed levels before badges existed has theirs; only those earned by an attempt or
// a run are shown, in its end panel or dialog):
// - "level-N": level N is done in the progress record (its target reached once).
// - "all-levels": every level is done.
// - "daily-record": a daily run set a record over an earlier one of at least a second (in the
//   round log), or the run just played beat a stored record of at least a second.
// - "streak-7", "streak-30": the best streak (habit/streak.h) reached 7 or 30 days.
// - "attempts-100", "attempts-1000": that many finished attempts in the round log.
// - "sharp-SKILL", one per family of levels (the skill each level trains, levelflow/catalogue.h):
//   a finished attempt of a level of the family whose result is at most SharpLine(target), two
//   thirds of the level's target rounded down (results are times or misses: smaller is better).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelflow/catalogue.h"
#include "persistence/round_log.h"

namespace tav {

enum class BadgeKind { LevelPassed, AllLevels, DailyRecord, Streak, Attempts, Sharp };

struct BadgeInfo {
  std::string id;
  BadgeKind kind;
  int value = 0;  // the level id, the streak's days or the attempts
  Skill skill = Skill::Reaction;
};

// Every badge, in the order the badges page lists them.
const std::vector<BadgeInfo>& AllBadges();
const BadgeInfo* FindBadge(std::string_view id);

// Two thirds of a target, rounded down: the result that earns a family's badge.
constexpr std::int32_t SharpLine(std::int32_t target) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(target) * 2 / 3);
}

// What the rules look at besides the log's facts.
struct BadgeState {
  HabitFacts facts;
  std::vector<std::int32_t> levelsDone;  // the progress record's
  int bestStreak = 0;
  bool recordBeatenNow = false;  // the run just played beat a stored record of a second or more
};

// The ids whose condition holds, in AllBadges' order.
std::vector<std::string> BadgesDue(const BadgeState& state);

// The name shown for a badge in `lang`.
std::string BadgeName(const BadgeInfo& badge, int lang);
// What earns it, in `lang`.
std::string BadgeHow(const BadgeInfo& badge, int lang);

// Reads the log and the progress record, keeps every badge now due, and returns the ones this
// call earned (most notable first). `now`/`offset`: when, and the player's offset then.
std::vector<const BadgeInfo*> EarnBadges(RoundLog& log, std::int64_t nowUtc, int offsetMinutes,
                                         bool recordBeatenNow = false);

// The line for an end panel or the daily test's dialog: the most notable badge, and how many
// more came with it ("Badge: Eagle eye +1"); empty for none.
std::string BadgeLine(const std::vector<const BadgeInfo*>& earned, int lang);

}  // namespace tav
