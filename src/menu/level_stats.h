#pragma once
// What a coach would read from a level's rounds: the figures of the statistics page, worked out
// from the round log's counts and the level's last attempts. Every figure waits for enough
// attempts or rounds to mean something and, until then, says how many more it needs.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/round_stats.h"

namespace tav {

// A figure's value once there is enough to show it, or how many more attempts (or rounds) it needs.
struct Figure {
  std::optional<std::int32_t> value;
  int needed = 0;  // more attempts or rounds before the value is shown; 0 when it is
};

enum class Consistency { Unknown, Steady, FairlySteady, VariesALot };

struct HistogramBin {
  std::int32_t from = 0;  // results from..to, inclusive
  std::int32_t to = 0;
  std::int64_t n = 0;
};

struct LevelStats {
  // The least of each kind that makes a figure worth showing.
  static constexpr int kMinMedian = 3;       // attempts
  static constexpr int kMinBand = 10;        // attempts
  static constexpr int kTrendRun = 10;       // attempts in each of the two runs compared
  static constexpr int kMinConsistency = 10; // rounds
  static constexpr int kMinDayPart = 10;     // rounds in a part of the day
  static constexpr int kChartAttempts = 60;  // the chart's attempts, the last ones
  static constexpr int kMovingMedian = 9;    // attempts in the chart's moving median
  static constexpr int kBins = 12;

  bool kept = false;  // the round log could be read
  std::int32_t target = 0;
  std::int64_t attempts = 0;  // finished attempts
  std::int64_t rounds = 0;    // rounds that did not fail, abandoned attempts' included
  std::int64_t failedRounds = 0;

  Figure best, median, mean, p10, p90;
  // Round results' spread: the distance between their quartiles against their median, in
  // thousandths; the verdict once there are kMinConsistency rounds.
  Figure spread;
  Consistency consistency = Consistency::Unknown;
  // The median of the last kTrendRun attempts minus that of the kTrendRun before (below 0: faster).
  Figure trend;

  // The chart: the last attempts in the order played, their moving median, and the scale's top:
  // the slowest few per cent of points lie above it, drawn at the top and marked as clipped.
  std::vector<std::int32_t> chart;
  std::vector<std::int32_t> chartMedian;
  std::int32_t chartTop = 0;
  std::int32_t chartBottom = 0;  // the scale's foot: a little under the quickest point or the target
  int clipped = 0;

  // Round results in kBins bins (the last holds everything slower), with the median of rounds.
  std::vector<HistogramBin> histogram;
  Figure roundMedian;

  // The median round per part of the day, once it has kMinDayPart rounds.
  std::array<Figure, kDayParts> dayParts;
  std::array<std::int64_t, kDayParts> dayPartRounds{};
};

// The value at rank ceil(q × n) of a count list in ascending order (q in 0..1; the first for 0).
std::int32_t Quantile(const std::vector<ValueCount>& counts, double q);
// The middle value, or the two middle ones' integer mean.
std::int32_t Median(const std::vector<ValueCount>& counts);
std::int32_t Median(std::vector<std::int32_t> values);
std::int64_t Total(const std::vector<ValueCount>& counts);

LevelStats ComputeLevelStats(RoundStatsReader& reader, int levelId, std::int32_t target);
// The same from what was read (for the tests and the bench).
LevelStats ComputeLevelStats(const LevelCounts& counts, const std::vector<AttemptPoint>& last, std::int32_t target);

struct DailyStats {
  bool kept = false;
  int runs = 0;
  int days = 0;                  // days of the player's calendar with a run
  int runsPerDayTimes100 = 0;    // runs on a day that had any, as hundredths
  std::int32_t record = 0;       // the best run in whole seconds
  std::vector<std::int32_t> recordGrowth;  // the record after each run that raised it, in order
};
DailyStats ComputeDailyStats(const std::vector<DailyPoint>& runs);

}  // namespace tav
