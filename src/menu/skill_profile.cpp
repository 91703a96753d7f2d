#include "menu/skill_profile.h"

#include <algorithm>
#include <vector>

#include "levelflow/catalogue.h"
#include "menu/level_stats.h"

namespace tav {

Skill SkillOf(int levelId) {
  switch (levelId) {
    // A change, a sound, a buzz, a direction: react at once.
    case 1: case 4: case 5: case 6: case 12: case 17: return Skill::Reaction;
    // Find the one that differs, or the next in order, among many.
    case 0: case 2: case 3: case 8: case 14: case 15: case 21: case 23: case 25: return Skill::Attention;
    case 9: case 18: case 22: case 24: return Skill::Memory;
    case 7: case 13: return Skill::Calculation;
    // Judge quantities, sizes and turned shapes at a glance.
    case 10: case 11: case 16: case 19: return Skill::Perception;
    case 20: return Skill::Timing;
    default: return Skill::Reaction;
  }
}

int LevelScore(std::int32_t median, std::int32_t target) {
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
