/*
 * Works out the statistics of a level, and of the daily runs, from plain lists. Most level figures
 * rest on ascending lists of values with their counts, which are walked by rank instead of being
 * expanded. ComputeLevelStats fills one LevelStats in steps, and the order matters: the totals are
 * set before the figures that test them, and the merged rounds feed the histogram. The trend and
 * the chart use the separate list of last attempts, which must run from oldest to newest.
 */
#include "menu/level_stats.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tav {

std::int64_t Total(const std::vector<ValueCount>& counts) {
  std::int64_t n = 0;
  for (const ValueCount& c : counts) n += c.n;
  return n;
}

namespace {

// The value at 1-based rank r (1..total) of an ascending count list.
std::int32_t AtRank(const std::vector<ValueCount>& counts, std::int64_t rank) {
  // With 100 counted twice and 200 three times, rank 3 passes the first entry (seen 2) and stops
  // at the second (seen 5), giving 200.
  std::int64_t seen = 0;
  for (const ValueCount& c : counts) {
    seen += c.n;
    if (seen >= rank) return c.value;
  }
  return counts.empty() ? 0 : counts.back().value;
}

// Adds `more` (ascending) into `into` (ascending), counts of equal values together.
void Merge(std::vector<ValueCount>& into, const std::vector<ValueCount>& more) {
  std::vector<ValueCount> out;
  out.reserve(into.size() + more.size());
  std::size_t i = 0, j = 0;
  while (i < into.size() || j < more.size()) {
    // The end-of-list tests come before the comparisons, so neither list is read past its end once
    // the other still has entries.
    if (j == more.size() || (i < into.size() && into[i].value < more[j].value)) {
      out.push_back(into[i++]);
    } else if (i == into.size() || more[j].value < into[i].value) {
      out.push_back(more[j++]);
    } else {
      out.push_back({into[i].value, into[i].n + more[j].n});
      ++i;
      ++j;
    }
  }
  into = std::move(out);
}

// The cast to int happens only when have is below want, so a large count is never narrowed.
int Needed(std::int64_t have, int want) { return have >= want ? 0 : want - static_cast<int>(have); }

// The caller has already worked out the value, even from too few entries; here it is dropped and
// the shortfall given instead.
Figure Enough(std::int64_t have, int want, std::int32_t value) {
  if (have >= want) return {value, 0};
  return {std::nullopt, Needed(have, want)};
}

}  // namespace

std::int32_t Quantile(const std::vector<ValueCount>& counts, double q) {
  const std::int64_t n = Total(counts);
  if (n == 0) return 0;
  // Five values and q 0.9 give 4.5, so rank 5. The clamp lifts the rank 0 that q = 0 gives to the
  // first value.
  auto rank = static_cast<std::int64_t>(std::ceil(q * static_cast<double>(n)));
  return AtRank(counts, std::clamp<std::int64_t>(rank, 1, n));
}

std::int32_t Median(const std::vector<ValueCount>& counts) {
  const std::int64_t n = Total(counts);
  if (n == 0) return 0;
  // Four values use ranks 2 and 3; five use rank 3 twice. The 64-bit sum keeps two large values
  // from overflowing.
  const std::int64_t lo = AtRank(counts, (n + 1) / 2), hi = AtRank(counts, n / 2 + 1);
  return static_cast<std::int32_t>((lo + hi) / 2);
}

// Takes its own copy, since sorting the caller's list would lose the order of play.
std::int32_t Median(std::vector<std::int32_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return static_cast<std::int32_t>((static_cast<std::int64_t>(values[(n - 1) / 2]) + values[n / 2]) / 2);
}

// Attempt figures: finished attempts only.
void AttemptFigures(LevelStats& s, const std::vector<ValueCount>& a) {
  // s.attempts must already hold the total of this list: above 0 it means there is a first entry
  // to read as the best.
  if (s.attempts > 0) {
    s.best = {a.front().value, 0};
    long double sum = 0;
    for (const ValueCount& c : a) sum += static_cast<long double>(c.value) * static_cast<long double>(c.n);
    s.median = Enough(s.attempts, LevelStats::kMinMedian, Median(a));
    s.mean = Enough(s.attempts, LevelStats::kMinMedian,
                    static_cast<std::int32_t>(sum / static_cast<long double>(s.attempts)));
  } else {
    s.best = {std::nullopt, 1};
    s.median = s.mean = {std::nullopt, LevelStats::kMinMedian};
  }
  s.p10 = Enough(s.attempts, LevelStats::kMinBand, Quantile(a, 0.10));
  s.p90 = Enough(s.attempts, LevelStats::kMinBand, Quantile(a, 0.90));

}

// Round figures: every round that did not fail, of finished and abandoned attempts alike; gives
// the merged rounds for the histogram.
std::vector<ValueCount> RoundFigures(LevelStats& s, const LevelCounts& counts) {
  // These rounds belong to no part of the day, so they count in the totals and the histogram but
  // in none of the dayParts.
  std::vector<ValueCount> rounds = counts.roundsUntimed;
  for (int p = 0; p < kDayParts; ++p) {
    const auto& part = counts.rounds[static_cast<std::size_t>(p)];
    Merge(rounds, part);
    const std::int64_t n = Total(part);
    s.dayPartRounds[static_cast<std::size_t>(p)] = n;
    s.dayParts[static_cast<std::size_t>(p)] = Enough(n, LevelStats::kMinDayPart, Median(part));
  }
  s.rounds = Total(rounds);
  s.roundMedian = Enough(s.rounds, 1, Median(rounds));
  if (s.rounds >= LevelStats::kMinConsistency) {
    const std::int32_t q1 = Quantile(rounds, 0.25), q3 = Quantile(rounds, 0.75);
    // At least 1, because the spread is divided by it.
    const std::int32_t mid = std::max<std::int32_t>(1, Median(rounds));
    // Quartiles 900 and 1100 around a median of 1000 give 200 thousandths, which is FairlySteady.
    // The limit is applied in 64 bits, before the cast.
    const auto spread = static_cast<std::int32_t>(std::min<std::int64_t>(
        INT32_MAX, (static_cast<std::int64_t>(q3) - q1) * 1000 / mid));
    s.spread = {spread, 0};
    s.consistency = spread < 150   ? Consistency::Steady
                    : spread < 350 ? Consistency::FairlySteady
                                   : Consistency::VariesALot;
  } else {
    s.spread = {std::nullopt, Needed(s.rounds, LevelStats::kMinConsistency)};
  }
  return rounds;
}

void Histogram(LevelStats& s, const std::vector<ValueCount>& rounds) {
  if (s.rounds > 0) {
    // Bins from the quickest round to the 95th percentile; slower rounds go into the last bin.
    const std::int32_t lo = rounds.front().value, hi = std::max(lo, Quantile(rounds, 0.95));
    // The + 1 makes the bins reach hi: from 200 to 440 the width is 240 / 12 + 1 = 21, and twelve
    // bins cover 200 to 451.
    const std::int64_t width = std::max<std::int64_t>(1, (static_cast<std::int64_t>(hi) - lo) / LevelStats::kBins + 1);
    for (int b = 0; b < LevelStats::kBins; ++b) {
      const std::int64_t from = lo + b * width;
      // A narrow range gets fewer bins: 200 to 203 has width 1 and stops after four.
      if (from > hi && b > 0) break;
      s.histogram.push_back({static_cast<std::int32_t>(from), static_cast<std::int32_t>(std::min<std::int64_t>(
                                                                  INT32_MAX, from + width - 1)),
                             0});
    }
    // The last bin ends at the slowest round, wherever its regular width would have ended.
    s.histogram.back().to = rounds.back().value;
    for (const ValueCount& c : rounds) {
      auto b = static_cast<std::size_t>(std::min<std::int64_t>((static_cast<std::int64_t>(c.value) - lo) / width,
                                                               static_cast<std::int64_t>(s.histogram.size()) - 1));
      s.histogram[b].n += c.n;
    }
  }

}

// The trend: the last run of attempts against the run before it.
void Trend(LevelStats& s, const std::vector<AttemptPoint>& last) {
  const int run = LevelStats::kTrendRun;
  const auto have = static_cast<std::int64_t>(last.size());
  if (have >= 2 * run) {
    std::vector<std::int32_t> recent, before;
    // With 25 attempts, indexes 5 to 14 go to before and 15 to 24 to recent; older ones are left
    // out.
    for (std::int64_t i = have - 2 * run; i < have; ++i)
      (i < have - run ? before : recent).push_back(last[static_cast<std::size_t>(i)].result);
    s.trend = {Median(recent) - Median(before), 0};
  } else {
    s.trend = {std::nullopt, Needed(have, 2 * run)};
  }

}

// The chart of the last attempts, its moving median and its clipped scale.
void Chart(LevelStats& s, const std::vector<AttemptPoint>& last, std::int32_t target) {
  const std::size_t from = last.size() > LevelStats::kChartAttempts ? last.size() - LevelStats::kChartAttempts : 0;
  for (std::size_t i = from; i < last.size(); ++i) s.chart.push_back(last[i].result);
  for (std::size_t i = 0; i < s.chart.size(); ++i) {
    // The window ends at the point itself and is shorter at the start: index 0 stands alone, index
    // 8 is the first with nine values, and index 9 starts at 1.
    const std::size_t start = i + 1 >= LevelStats::kMovingMedian ? i + 1 - LevelStats::kMovingMedian : 0;
    s.chartMedian.push_back(Median(std::vector<std::int32_t>(s.chart.begin() + static_cast<std::ptrdiff_t>(start),
                                                             s.chart.begin() + static_cast<std::ptrdiff_t>(i + 1))));
  }
  if (!s.chart.empty()) {
    std::vector<std::int32_t> sorted = s.chart;
    std::sort(sorted.begin(), sorted.end());
    // With 20 points or more the slowest 5 % may lie above the scale; never the target.
    std::size_t keep = sorted.size() >= 20 ? (sorted.size() * 95 + 99) / 100 : sorted.size();
    // For 20 points keep is 19, so one may lie above the top; for 60 it is 57, so three may. A
    // tenth is added over the target, and the 1 keeps the top above zero.
    s.chartTop = std::max({sorted[keep - 1], target + target / 10, 1});
    for (std::int32_t v : s.chart) s.clipped += v > s.chartTop ? 1 : 0;
    const std::int32_t low = std::min(sorted.front(), target);
    // A top of 500 and a low of 200 put the foot at 200 - 30 = 170. When low equals the top there
    // is no height to scale, so the foot drops to 0.
    s.chartBottom = low >= s.chartTop ? 0 : std::max(0, low - (s.chartTop - low) / 10);
  }
}

LevelStats ComputeLevelStats(const LevelCounts& counts, const std::vector<AttemptPoint>& last, std::int32_t target) {
  LevelStats s;
  s.kept = true;
  s.target = target;
  s.attempts = Total(counts.attempts);
  s.failedRounds = counts.failedRounds;
  AttemptFigures(s, counts.attempts);
  // RoundFigures runs first, as the argument, and sets the s.rounds that Histogram tests.
  Histogram(s, RoundFigures(s, counts));
  Trend(s, last);
  Chart(s, last, target);
  return s;
}

LevelStats ComputeLevelStats(RoundStatsReader& reader, int levelId, std::int32_t target) {
  LevelCounts counts;
  std::vector<AttemptPoint> last;
  // If either read fails, whatever was read is discarded and kept stays false; only the target is
  // passed on.
  if (!reader.available() || !reader.Counts(levelId, counts) ||
      !reader.LastAttempts(levelId, std::max(LevelStats::kChartAttempts, 2 * LevelStats::kTrendRun), std::nullopt,
                           last)) {
    LevelStats none;
    none.target = target;
    return none;
  }
  return ComputeLevelStats(counts, last, target);
}

DailyStats ComputeDailyStats(const std::vector<DailyPoint>& runs) {
  DailyStats d;
  d.kept = true;
  std::map<std::int64_t, int> perDay;
  for (const DailyPoint& r : runs) {
    const std::int64_t local = r.atUtc + static_cast<std::int64_t>(r.utcOffsetMinutes) * 60;
    // Rounds down for times before 1970 too: -1 second belongs to day -1, where plain division
    // would give day 0.
    const std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    ++perDay[day];
    ++d.runs;
    // Must be compared before the next line raises d.record. The runs have to come in the order
    // played for the growth to be right.
    if (r.record && r.seconds > d.record) d.recordGrowth.push_back(r.seconds);
    d.record = std::max(d.record, r.seconds);
  }
  d.days = static_cast<int>(perDay.size());
  // Seven runs on three days give 233, the fraction cut off.
  if (d.days > 0) d.runsPerDayTimes100 = d.runs * 100 / d.days;
  return d;
}

}  // namespace tav
