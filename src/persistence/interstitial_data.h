#pragma once
// The advert record: how often an interstitial may show, and the menu visits since the last one.

#include <cstdint>

namespace tav {

struct InterstitialData {
  std::int32_t adFrequency = 5;
  std::int32_t menuVisitsFromGameSinceLastInterstitial = 0;
  friend bool operator==(const InterstitialData&, const InterstitialData&) = default;
};

}  // namespace tav
