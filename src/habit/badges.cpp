/*
 * Decides which badges a player has earned, records the new ones and puts them into words.
 * EarnBadges gathers the log's facts, the progress record's levels and the best streak into a
 * BadgeState; BadgesDue tests that state against the table from AllBadges, and the log's Earn
 * tells which of the due badges are new. The BadgeInfo pointers handed out point into that one
 * table, so they stay valid once it is built. BadgeLine expects the list in the order EarnBadges
 * sorted it.
 */
#include "habit/badges.h"

#include <algorithm>

#include "habit/habit_texts.h"
#include "habit/streak.h"
#include "i18n/score_texts.h"
#include "persistence/menu_data.h"
#include "persistence/save_system.h"
#include "persistence/menu_data.h"

namespace tav {

namespace {

// AllBadges casts the position in this array to Skill, so the order must follow that enum. The
// words become part of the ids given to the log, so a changed word would count as a different
// badge.
constexpr std::string_view kSkillIds[kSkills] = {"reaction", "attention", "memory", "calculation", "perception", "timing"};
const Localized* const kSharpNames[kSkills] = {&habittext::kSharpReaction,    &habittext::kSharpAttention,
                                               &habittext::kSharpMemory,      &habittext::kSharpCalculation,
                                               &habittext::kSharpPerception, &habittext::kSharpTiming};

bool Contains(const std::vector<std::int32_t>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Which of two badges earned together the end panel names: the rarer.
int Notability(const BadgeInfo& b) {
  // Lower sorts first: a 30-day streak gives 1 and comes before a sharp badge at 3, while a 7-day
  // streak gives 5 and comes after it.
  switch (b.kind) {
    case BadgeKind::AllLevels: return 0;
    case BadgeKind::Streak: return b.value >= 30 ? 1 : 5;
    case BadgeKind::Attempts: return b.value >= 1000 ? 2 : 6;
    case BadgeKind::Sharp: return 3;
    case BadgeKind::DailyRecord: return 4;
    case BadgeKind::LevelPassed: return 7;
  }
  return 8;
}

}  // namespace

const std::vector<BadgeInfo>& AllBadges() {
  static const std::vector<BadgeInfo> all = [] {
    std::vector<BadgeInfo> v;
    v.push_back({"all-levels", BadgeKind::AllLevels, kLevelAmount});
    // The value keeps the catalogue's zero-based id, which BadgesDue looks for in levelsDone;
    // LevelNumber only goes into the id's text.
    for (int id = 0; id < kLevelAmount; ++id)
      v.push_back({"level-" + std::to_string(LevelNumber(id)), BadgeKind::LevelPassed, id});
    v.push_back({"daily-record", BadgeKind::DailyRecord});
    for (int days : {7, 30}) v.push_back({"streak-" + std::to_string(days), BadgeKind::Streak, days});
    for (int n : {100, 1000}) v.push_back({"attempts-" + std::to_string(n), BadgeKind::Attempts, n});
    for (int k = 0; k < kSkills; ++k)
      v.push_back({"sharp-" + std::string(kSkillIds[k]), BadgeKind::Sharp, 0, static_cast<Skill>(k)});
    return v;
  }();
  return all;
}

const BadgeInfo* FindBadge(std::string_view id) {
  for (const BadgeInfo& b : AllBadges())
    if (b.id == id) return &b;
  return nullptr;
}

std::vector<std::string> BadgesDue(const BadgeState& s) {
  std::vector<std::string> due;
  for (const BadgeInfo& b : AllBadges()) {
    bool met = false;
    switch (b.kind) {
      case BadgeKind::LevelPassed: met = Contains(s.levelsDone, b.value); break;
      case BadgeKind::AllLevels: {
        // Without this start value an empty catalogue would fall through the loop below and earn
        // the badge.
        met = kLevelAmount > 0;
        for (int id = 0; id < kLevelAmount; ++id) met = met && Contains(s.levelsDone, id);
        break;
      }
      case BadgeKind::DailyRecord: met = s.facts.dailyRecordBeaten || s.recordBeatenNow; break;
      case BadgeKind::Streak: met = s.bestStreak >= b.value; break;
      case BadgeKind::Attempts: met = s.facts.finishedAttempts >= b.value; break;
      case BadgeKind::Sharp:
        // One qualifying level is enough. A level beyond the end of bestByLevel, or one with no
        // best result, is passed over before anything is dereferenced. With a target of 25,
        // SharpLine gives 50 / 3 = 16, so a result of 16 qualifies and 17 does not.
        for (int id = 0; id < kLevelAmount && !met; ++id) {
          const auto i = static_cast<std::size_t>(id);
          met = SkillOf(id) == b.skill && i < s.facts.bestByLevel.size() && s.facts.bestByLevel[i] &&
                *s.facts.bestByLevel[i] <= SharpLine(Level(id).achievementToReach);
        }
        break;
    }
    if (met) due.push_back(b.id);
  }
  return due;
}

std::string BadgeName(const BadgeInfo& b, int lang) {
  using namespace habittext;
  switch (b.kind) {
    case BadgeKind::LevelPassed: return FillIn(kLevelPassed[lang], "{n}", std::to_string(LevelNumber(b.value)));
    case BadgeKind::AllLevels: return FillIn(kAllLevels[lang], "{n}", std::to_string(b.value));
    case BadgeKind::DailyRecord: return std::string(kDailyRecord[lang]);
    case BadgeKind::Streak: return FillIn(kStreakBadge[lang], "{n}", std::to_string(b.value));
    case BadgeKind::Attempts: return FillIn(kAttemptsBadge[lang], "{n}", scoretext::Grouped(b.value, lang));
    case BadgeKind::Sharp: return std::string((*kSharpNames[static_cast<int>(b.skill)])[lang]);
  }
  return b.id;
}

std::string BadgeHow(const BadgeInfo& b, int lang) {
  using namespace habittext;
  switch (b.kind) {
    case BadgeKind::LevelPassed:
    case BadgeKind::AllLevels: return std::string(kAllLevelsHow[lang]);
    case BadgeKind::DailyRecord: return std::string(kDailyRecordHow[lang]);
    case BadgeKind::Streak: return FillIn(kStreakBadgeHow[lang], "{n}", std::to_string(b.value));
    case BadgeKind::Attempts: return FillIn(kAttemptsBadgeHow[lang], "{n}", scoretext::Grouped(b.value, lang));
    case BadgeKind::Sharp: {
      std::string list;
      for (int id = 0; id < kLevelAmount; ++id)
        if (SkillOf(id) == b.skill) list += (list.empty() ? "" : ", ") + std::to_string(LevelNumber(id));
      return FillIn(kSharpHow[lang], "{list}", list);
    }
  }
  return {};
}

std::vector<const BadgeInfo*> EarnBadges(RoundLog& log, std::int64_t nowUtc, int offsetMinutes, bool recordBeatenNow) {
  BadgeState state;
  state.recordBeatenNow = recordBeatenNow;
  log.Facts(kLevelAmount, state.facts);
  state.levelsDone = SaveSystem::LoadMenuData().levelsDone;
  std::vector<TrainedDay> days;
  log.TrainedDays(days);
  std::vector<std::int64_t> dayNumbers;
  for (const TrainedDay& d : days) dayNumbers.push_back(d.day);
  // The badge rule looks at the best streak, not the current one, so a streak that has since been
  // broken still counts.
  state.bestStreak = StreakOf(dayNumbers, LocalDay(nowUtc, offsetMinutes)).best;
  std::vector<const BadgeInfo*> earned;
  // BadgesDue also lists badges earned long ago; Earn's result filters them out. FindBadge cannot
  // give null here, as the ids come from AllBadges.
  for (const std::string& id : BadgesDue(state))
    if (log.Earn(id, nowUtc, offsetMinutes)) earned.push_back(FindBadge(id));
  // Equal ranks, such as two level badges at 7, keep the order of AllBadges.
  std::stable_sort(earned.begin(), earned.end(),
                   [](const BadgeInfo* a, const BadgeInfo* b) { return Notability(*a) < Notability(*b); });
  return earned;
}

std::string BadgeLine(const std::vector<const BadgeInfo*>& earned, int lang) {
  if (earned.empty()) return {};
  std::string line = FillIn(habittext::kBadgeEarned[lang], "{name}", BadgeName(*earned.front(), lang));
  // The count leaves out the badge already named: three earned give " +2".
  if (earned.size() > 1) line += " +" + std::to_string(earned.size() - 1);
  return line;
}

}  // namespace tav
