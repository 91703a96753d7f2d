/*
 * Turns times and rounds into results in hundredths of a second, formats them, and lists the
 * scenes.
 */
#include "levelflow/catalogue.h"

#include <cmath>

namespace tav {

std::string ResultText(int value) {
  int seconds = value / 100;
  // 905 gives 9 seconds and 5 hundredths, shown as "9:05".
  int hundredths = value - seconds * 100;
  return std::to_string(seconds) + ":" + (hundredths <= 9 ? "0" : "") + std::to_string(hundredths);
}

std::array<std::string, 2 + kLevelAmount> SceneBuildList() {
  std::array<std::string, 2 + kLevelAmount> names;
  names[0] = "Menu";
  names[1] = "DailyReactionTest";
  for (int i = 0; i < kLevelAmount; ++i) names[static_cast<size_t>(2 + i)] = "Level" + std::to_string(LevelNumber(i));
  return names;
}

int ResultOfTime(float seconds) {
  // The volatile store forces rounding to float before floor sees the product; 0.455 s gives 45.
  volatile float product = seconds * 100.0f;  // single precision, as the result rule asks
  return static_cast<int>(std::floor(product));
}

std::int32_t AttemptAverage(const std::vector<std::int32_t>& rounds, std::int32_t repetitions) {
  std::uint32_t sum = 0;
  // Added unsigned because signed overflow would be undefined behaviour.
  for (std::int32_t v : rounds) sum += static_cast<std::uint32_t>(v);
  std::int32_t wrapped = static_cast<std::int32_t>(sum);
  std::int32_t divisor = repetitions < 1 ? 1 : repetitions;
  // INT32_MIN / -1 cannot happen: the divisor is positive.
  return wrapped / divisor;
}

}  // namespace tav
