#pragma once
// The result history: three parallel arrays, one entry per finished attempt.

#include <cstdint>
#include <vector>

#include "persistence/nullable_string.h"

namespace tav {

struct AchievementsData {
  std::vector<NullableString> achievementsTexts;
  std::vector<std::int32_t> achievementsSortingIds;
  std::vector<std::int32_t> levelIds;
  friend bool operator==(const AchievementsData&, const AchievementsData&) = default;
};

}  // namespace tav
