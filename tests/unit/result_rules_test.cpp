// The rules of a result that the level flow and the score server share: the attempt's average,
// the result of a time and the result text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "levelflow/catalogue.h"

namespace {

using tav::AttemptAverage;

TEST(ResultRulesTest, TheAverageIsTheIntegerMeanOfTheRounds) {
  struct Case {
    std::vector<std::int32_t> rounds;
    std::int32_t repetitions;
    std::int32_t average;
  } cases[] = {
      {{40, 45, 50, 100, 44}, 5, 55},  // 279 / 5: truncated, not rounded to 56
      {{45, 45, 45}, 3, 45},
      {{1, 1, 0}, 3, 0},
      {{}, 0, 0},    // no repetitions count as one
      {{7}, -3, 7},  // and so does a negative count
      // Rounds near the int32 limit add as 32-bit integers do: the sum wraps, never traps.
      {{std::numeric_limits<std::int32_t>::max(), 1}, 2, std::numeric_limits<std::int32_t>::min() / 2},
  };
  for (const Case& c : cases) EXPECT_EQ(AttemptAverage(c.rounds, c.repetitions), c.average) << c.rounds.size();
}

TEST(ResultRulesTest, ATimeIsFlooredToHundredthsInSinglePrecision) {
  EXPECT_EQ(tav::ResultOfTime(0.0f), 0);
  EXPECT_EQ(tav::ResultOfTime(0.456f), 45);
  EXPECT_EQ(tav::ResultOfTime(1.0f), 100);
  EXPECT_EQ(tav::ResultText(tav::ResultOfTime(12.345f)), "12:34");
}

}  // namespace
