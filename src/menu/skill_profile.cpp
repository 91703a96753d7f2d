/*
 * Scores the player per skill by comparing the median of recent attempts at each level with that
 * level's target. Each level is read twice, once up to now and once cut off a month earlier; the
 * level scores are gathered by skill and averaged. Levels with too few attempts are left out, and
 * a failed read ends the work with the profile marked as not kept.
 */
#include "menu/skill_profile.h"

#include <algorithm>
#include <vector>

#include "levelflow/catalogue.h"
#include "menu/level_stats.h"

namespace tav {

int LevelScore(std::int32_t median, std::int32_t target) {
  // Smaller results are better, so the target is divided by the median: target 300 and median 250
  // give 120. The product is taken in 64 bits as it can exceed 32, and a median below 1 counts as
  // 1 to avoid dividing by zero.
  const std::int64_t score = static_cast<std::int64_t>(std::max(target, 0)) * 100 / std::max(median, 1);
  return static_cast<int>(std::clamp<std::int64_t>(score, 0, SkillProfile::kMaxScore));
}

SkillProfile ComputeSkillProfile(RoundStatsReader& reader, std::int64_t nowUtc) {
  SkillProfile profile;
  if (!reader.available()) return profile;
  profile.kept = true;
  std::array<std::vector<int>, kSkills> now, before;
  std::vector<AttemptPoint> last;
  for (int id = 0; id < kLevelAmount; ++id) {
    const auto skill = static_cast<std::size_t>(SkillOf(id));
    const std::int32_t target = kLevels[static_cast<std::size_t>(id)].achievementToReach;
    for (int when = 0; when < 2; ++when) {
      const std::optional<std::int64_t> cut =
          when == 0 ? std::nullopt : std::optional<std::int64_t>(nowUtc - SkillProfile::kMonth);
      if (!reader.LastAttempts(id, SkillProfile::kRecent, cut, last)) {
        profile.kept = false;
        return profile;
      }
      if (static_cast<int>(last.size()) < SkillProfile::kMinAttempts) continue;
      std::vector<std::int32_t> results;
      for (const AttemptPoint& p : last) results.push_back(p.result);
      (when == 0 ? now : before)[skill].push_back(LevelScore(Median(results), target));
    }
  }
  auto mean = [](const std::vector<int>& v) -> std::optional<int> {
    if (v.empty()) return std::nullopt;
    int sum = 0;
    for (int x : v) sum += x;
    // Whole-number division drops the fraction: 90 and 101 give 95.
    return sum / static_cast<int>(v.size());
  };
  for (std::size_t k = 0; k < kSkills; ++k) {
    profile.skills[k].now = mean(now[k]);
    profile.skills[k].monthAgo = mean(before[k]);
    profile.skills[k].levels = static_cast<int>(now[k].size());
  }
  return profile;
}

}  // namespace tav
