#pragma once
// The daily test's allowance. runsLeft and the window's start are private in the file's class;
// the allowance rules that use them live with the daily test.

#include <cstdint>
#include <string>

#include "persistence/nullable_string.h"

namespace tav {

inline constexpr const char* kDefaultDailyMoment = "01.01.2000 00:00:00";

struct DailyReactionPlatformerData {
  std::int32_t runsLeft = 3;
  NullableString lastTimeWhenPlayerGot2RunsLeft = std::string(kDefaultDailyMoment);
  std::int32_t recordInSeconds = 0;
  bool canRechargeRuns = true;
  friend bool operator==(const DailyReactionPlatformerData&, const DailyReactionPlatformerData&) = default;
};

}  // namespace tav
