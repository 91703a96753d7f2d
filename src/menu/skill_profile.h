#pragma once
// The skill profile: the 26 levels in six families by what they train, and a score per skill
// from the player's recent results against each level's target (DESIGN.md, "The statistics").

#include <array>
#include <cstdint>
#include <optional>

#include "levelflow/catalogue.h"  // Skill, SkillOf: each level's family
#include "persistence/round_stats.h"

namespace tav {

struct SkillScore {
  std::optional<int> now;       // 0..kMaxScore; 100 is every level of the family at its target
  std::optional<int> monthAgo;  // the same from the attempts that ended 30 days before
  int levels = 0;               // levels of the family with enough results for a score now
};

struct SkillProfile {
  static constexpr int kRecent = 10;      // a level's last attempts that its score is taken from
  static constexpr int kMinAttempts = 3;  // fewer and the level has no score
  static constexpr int kMaxScore = 150;
  static constexpr std::int64_t kMonth = 30 * 86400;
  bool kept = false;
  std::array<SkillScore, kSkills> skills;
};

// A level's score from the median of its recent results: 100 × target ÷ median, at most kMaxScore.
int LevelScore(std::int32_t median, std::int32_t target);

// `nowUtc` is the clock's seconds since 1970; the targets are the catalogue's.
SkillProfile ComputeSkillProfile(RoundStatsReader& reader, std::int64_t nowUtc);

}  // namespace tav
