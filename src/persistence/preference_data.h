#pragma once
// The game's own settings beside the five records: accessibility, comparing with other players,
// sound and vibration. A file from an older game that lacks a field reads it as its default, and a
// field this game does not know is passed over, so later games can add fields.

#include <cstdint>
#include <string>

#include "persistence/nullable_string.h"

namespace tav {

struct PreferenceData {
  bool colourAssist = false;
  bool reducedMotion = false;
  bool largeText = false;
  std::int32_t effectsVolume = 100;  // 0..100 per cent
  bool effectsMuted = false;
  bool vibration = true;             // also the page's haptic ticks
  bool compareWithOthers = false;
  NullableString installId = std::string();  // empty until the player opts in
  friend bool operator==(const PreferenceData&, const PreferenceData&) = default;
};

}  // namespace tav
