#pragma once
// The player's settings record: rounds an attempt, the countdown, the language. Plain data with
// a fresh install's defaults; the fields are declared in file order (as in every record's header).

#include <cstdint>
#include <string>

#include "persistence/nullable_string.h"

namespace tav {

struct SettingData {
  std::int32_t repeatTraining = 5;
  bool countdown = true;
  NullableString language = std::string("en");
  friend bool operator==(const SettingData&, const SettingData&) = default;
};

}  // namespace tav
