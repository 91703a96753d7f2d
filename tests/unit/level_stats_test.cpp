// The statistics' figures on a fixture round log in a real SQLite file, written by the game's own
// round log, with answers worked out by hand beside each check.
#include <gtest/gtest.h>

#include <sqlite3.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <tuple>
#include <string>
#include <vector>

#include "levelflow/catalogue.h"
#include "menu/level_stats.h"
#include "menu/skill_profile.h"
#include "persistence/round_log.h"
#include "persistence/round_stats.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 86400, kHour = 3600;
constexpr std::int64_t D = 1798070400;  // a midnight in UTC
constexpr int kOffset = 120;            // the player is two hours east of UTC
constexpr std::int64_t kNow = D + 20 * kDay;

// One finished attempt of one round (or an abandoned one with the rounds given).
LoggedAttempt Played(int level, std::int64_t localStart, std::vector<std::pair<int, bool>> rounds,
                     bool abandoned = false) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = localStart - kOffset * 60;
  a.endedUtc = a.startedUtc + 60;
  a.utcOffsetMinutes = kOffset;
  a.roundsAskedFor = abandoned ? 5 : static_cast<int>(rounds.size());
  a.target = static_cast<std::int32_t>(kLevels[static_cast<std::size_t>(level)].achievementToReach);
  std::int64_t sum = 0;
  int i = 0;
  for (auto [result, failed] : rounds) {
    LoggedRound r;
    r.round = ++i;
    r.result = result;
    r.seconds = result / 100.0;
    r.failed = failed;
    if (failed) r.penalty = result;
    sum += result;
    a.rounds.push_back(r);
  }
  a.abandoned = abandoned;
  if (!abandoned) a.result = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(rounds.size()));
  a.passed = !abandoned && *a.result <= a.target;
  a.gameVersion = "test";
  return a;
}

// Level 3 (target 1:00): 25 attempts of one round, 300, 295, ... 180 in the order played; the
// first twelve at 08:00 of the player's day, 40 to 29 days before now, the rest at 20:00 in the
// last days; and one attempt left after two rounds at 03:00 (150, and a fail of 100).
// Level 1 (target 0:45): three attempts 45, 45, 90 now. Level 4: two attempts, too few.
struct Fixture {
  Fixture() {
    RoundLog log(dir.str(), {});
    for (int i = 0; i < 25; ++i) {
      const std::int64_t local =
          i < 12 ? D - 40 * kDay + i * kDay + 8 * kHour : D + (i - 12) * kDay + 20 * kHour;
      EXPECT_TRUE(log.Write(Played(3, local, {{300 - 5 * i, false}})));
      if (i == 20) {
        EXPECT_TRUE(log.Write(Played(3, D - 5 * kDay + 3 * kHour, {{150, false}, {100, true}}, true)));
      }
    }
    for (int r : {45, 45, 90}) EXPECT_TRUE(log.Write(Played(1, D + 12 * kHour, {{r, false}})));
    for (int r : {60, 80}) EXPECT_TRUE(log.Write(Played(4, D + 12 * kHour, {{r, false}})));
    // The daily test: two days of the player's calendar (five hours west of UTC), the record
    // raised three times.
    for (auto [at, seconds, record] : std::vector<std::tuple<std::int64_t, int, bool>>{
             {D + 10 * kHour, 10, true}, {D + 12 * kHour, 20, true}, {D + 26 * kHour, 15, false},
             {D + 40 * kHour, 30, true}})
      EXPECT_TRUE(log.Write(LoggedDailyRun{at, -300, seconds, record, "test"}));
  }
  std::string path() const { return dir.str() + "/" + RoundLog::kFileName; }
  testing::TempDir dir;
};

TEST(LevelStats, AttemptFiguresCountFinishedAttemptsOnly) {
  Fixture f;
  RoundStatsReader reader(f.path());
  ASSERT_TRUE(reader.available()) << reader.error();
  const LevelStats s = ComputeLevelStats(reader, 3, 100);
  EXPECT_TRUE(s.kept);
  EXPECT_EQ(s.attempts, 25);  // the abandoned one left out
  EXPECT_EQ(s.best.value, 180);
  EXPECT_EQ(s.median.value, 240);  // rank 13 of 180..300 in steps of 5
  EXPECT_EQ(s.mean.value, 240);
  EXPECT_EQ(s.p10.value, 190);  // rank ceil(2.5) = 3
  EXPECT_EQ(s.p90.value, 290);  // rank ceil(22.5) = 23
  // The last ten (225..180, median 202) against the ten before (275..230, median 252).
  EXPECT_EQ(s.trend.value, -50);
  for (const Figure* fig : {&s.best, &s.median, &s.mean, &s.p10, &s.p90, &s.trend}) EXPECT_EQ(fig->needed, 0);
}

TEST(LevelStats, RoundFiguresCountAbandonedAttemptsRoundsAndFailsApart) {
  Fixture f;
  RoundStatsReader reader(f.path());
  const LevelStats s = ComputeLevelStats(reader, 3, 100);
  EXPECT_EQ(s.rounds, 26);  // 25 and the abandoned attempt's 150
  EXPECT_EQ(s.failedRounds, 1);
  EXPECT_EQ(s.roundMedian.value, 237);  // ranks 13 and 14: 235 and 240
  // Quartiles at ranks 7 and 20 (205 and 270): 65 / 237.
  EXPECT_EQ(s.spread.value, 274);
  EXPECT_EQ(s.consistency, Consistency::FairlySteady);
  // Twelve bins of 13 from the quickest (150) to the 95th percentile (295); the last takes 300.
  ASSERT_EQ(s.histogram.size(), 12u);
  EXPECT_EQ(s.histogram.front().from, 150);
  EXPECT_EQ(s.histogram.front().to, 162);
  EXPECT_EQ(s.histogram.front().n, 1);
  EXPECT_EQ(s.histogram[2].n, 2);  // 176..188: 180 and 185
  EXPECT_EQ(s.histogram.back().from, 293);
  EXPECT_EQ(s.histogram.back().to, 300);
  EXPECT_EQ(s.histogram.back().n, 2);  // 295 and 300
  std::int64_t binned = 0;
  for (const HistogramBin& b : s.histogram) binned += b.n;
  EXPECT_EQ(binned, 26);
}

TEST(LevelStats, TimeOfDayComesFromTheStoredOffsetAndWaitsForEnoughRounds) {
  Fixture f;
  RoundStatsReader reader(f.path());
  const LevelStats s = ComputeLevelStats(reader, 3, 100);
  const auto at = [&](DayPart p) { return s.dayParts[static_cast<std::size_t>(p)]; };
  EXPECT_EQ(s.dayPartRounds, (std::array<std::int64_t, 4>{1, 12, 0, 13}));
  EXPECT_EQ(at(DayPart::Morning).value, 272);  // 245..300: ranks 6 and 7, 270 and 275
  EXPECT_EQ(at(DayPart::Evening).value, 210);  // 180..240: rank 7
  EXPECT_FALSE(at(DayPart::Night).value);
  EXPECT_EQ(at(DayPart::Night).needed, 9);
  EXPECT_EQ(at(DayPart::Afternoon).needed, 10);
}

TEST(LevelStats, TheChartClipsTheSlowestFewPerCentAndKeepsAMovingMedian) {
  Fixture f;
  RoundStatsReader reader(f.path());
  const LevelStats s = ComputeLevelStats(reader, 3, 100);
  ASSERT_EQ(s.chart.size(), 25u);
  EXPECT_EQ(s.chart.front(), 300);
  EXPECT_EQ(s.chart.back(), 180);
  EXPECT_EQ(s.chartTop, 295);  // the 24th of 25 sorted: the slowest one above it
  EXPECT_EQ(s.clipped, 1);
  EXPECT_EQ(s.chartBottom, 81);  // a tenth of 1:00..2:95 under the target
  EXPECT_EQ(s.chartMedian[0], 300);
  EXPECT_EQ(s.chartMedian[8], 280);   // 300..260
  EXPECT_EQ(s.chartMedian[24], 200);  // 220..180
  // One far outlier does not flatten the rest: it is clipped, the scale stays.
  LevelCounts counts;
  std::vector<AttemptPoint> last;
  for (int i = 0; i < 40; ++i) last.push_back({i + 1, i == 7 ? 90000 : 100 + i, std::nullopt});
  const LevelStats o = ComputeLevelStats(counts, last, 100);
  EXPECT_EQ(o.clipped, 2);  // two of 40 are above the 95th percentile's point
  EXPECT_LT(o.chartTop, 200);
}

TEST(LevelStats, TooFewAttemptsSayHowManyMoreEachFigureNeeds) {
  Fixture f;
  RoundStatsReader reader(f.path());
  const LevelStats s = ComputeLevelStats(reader, 4, 70);
  EXPECT_EQ(s.attempts, 2);
  EXPECT_EQ(s.best.value, 60);
  EXPECT_FALSE(s.median.value);
  EXPECT_EQ(s.median.needed, 1);
  EXPECT_EQ(s.mean.needed, 1);
  EXPECT_EQ(s.p10.needed, 8);
  EXPECT_EQ(s.trend.needed, 18);
  EXPECT_EQ(s.spread.needed, 8);
  EXPECT_EQ(s.consistency, Consistency::Unknown);
  // A level never played: nothing, and the first attempt is all the best needs.
  const LevelStats none = ComputeLevelStats(reader, 9, 80);
  EXPECT_TRUE(none.kept);
  EXPECT_EQ(none.attempts, 0);
  EXPECT_FALSE(none.best.value);
  EXPECT_EQ(none.best.needed, 1);
  EXPECT_TRUE(none.histogram.empty());
  EXPECT_TRUE(none.chart.empty());
}

TEST(LevelStats, TheDailyTestsRunsPerDayAndRecordGrowthUseThePlayersCalendar) {
  Fixture f;
  RoundStatsReader reader(f.path());
  std::vector<DailyPoint> runs;
  ASSERT_TRUE(reader.DailyRuns(runs));
  const DailyStats d = ComputeDailyStats(runs);
  EXPECT_EQ(d.runs, 4);
  EXPECT_EQ(d.days, 2);  // 02:00 UTC the next day is still 21:00 of the first day
  EXPECT_EQ(d.runsPerDayTimes100, 200);
  EXPECT_EQ(d.record, 30);
  EXPECT_EQ(d.recordGrowth, (std::vector<std::int32_t>{10, 20, 30}));
}

TEST(SkillProfile, AScorePerSkillFromRecentResultsAgainstTheTargetsAndAMonthAgo) {
  Fixture f;
  RoundStatsReader reader(f.path());
  const SkillProfile p = ComputeSkillProfile(reader, kNow);
  ASSERT_TRUE(p.kept);
  const auto& attention = p.skills[static_cast<std::size_t>(Skill::Attention)];
  EXPECT_EQ(attention.now, 100 * 100 / 202);  // level 3's last ten: median 2:02 against 1:00
  // A month before now only the first twelve had ended: the last ten of them, 290..245.
  EXPECT_EQ(attention.monthAgo, 100 * 100 / 267);
  EXPECT_EQ(attention.levels, 1);
  const auto& reaction = p.skills[static_cast<std::size_t>(Skill::Reaction)];
  EXPECT_EQ(reaction.now, 100);  // level 1 at its target; level 4's two attempts are too few
  EXPECT_EQ(reaction.levels, 1);
  EXPECT_FALSE(reaction.monthAgo);
  EXPECT_FALSE(p.skills[static_cast<std::size_t>(Skill::Memory)].now);
  EXPECT_EQ(LevelScore(0, 30), SkillProfile::kMaxScore);  // a perfect stopwatch is no division by 0
  EXPECT_EQ(LevelScore(90, 45), 50);
}

TEST(SkillProfile, EveryLevelBelongsToASkillAndEverySkillHasALevel) {
  std::array<int, kSkills> levels{};
  for (int id = 0; id < kLevelAmount; ++id) ++levels[static_cast<std::size_t>(SkillOf(id))];
  for (int n : levels) EXPECT_GT(n, 0);
}

TEST(RoundStats, NoLogAnOldLogAndAHandEditAreReadSafely) {
  testing::TempDir dir;
  const std::string path = dir.str() + "/rounds.sqlite";
  {
    RoundStatsReader none(path);
    EXPECT_FALSE(none.available());
    EXPECT_TRUE(none.missing());
    LevelCounts c;
    EXPECT_FALSE(none.Counts(3, c));
    EXPECT_FALSE(ComputeLevelStats(none, 3, 100).kept);
    EXPECT_FALSE(ComputeSkillProfile(none, kNow).kept);
  }
  {
    RoundLog::Options old;
    old.schemaVersion = 2;
    RoundLog log(dir.str(), old);
    ASSERT_TRUE(log.Write(Played(3, D, {{100, false}})));
  }
  {
    RoundStatsReader before(path);  // a log from before the counts: not read, not changed
    EXPECT_FALSE(before.available());
    EXPECT_FALSE(before.missing());
  }
  {
    RoundLog log(dir.str(), {});  // the game brings it up to date, counting what was there
    ASSERT_TRUE(log.Write(Played(3, D, {{120, false}})));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  {
    RoundStatsReader reader(path);
    ASSERT_TRUE(reader.available()) << reader.error();
    LevelStats s = ComputeLevelStats(reader, 3, 100);
    EXPECT_EQ(s.attempts, 2);
    EXPECT_EQ(s.best.value, 100);
    // A hand edit deletes the best attempt: its counts go with it, its round too.
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM attempts WHERE result = 100", nullptr, nullptr, nullptr), SQLITE_OK);
    s = ComputeLevelStats(reader, 3, 100);
    EXPECT_EQ(s.attempts, 1);
    EXPECT_EQ(s.rounds, 1);
    EXPECT_EQ(s.best.value, 120);
    // One that puts a result below zero past the checks is left out.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA ignore_check_constraints = ON;"
                           "INSERT INTO result_counts VALUES(3, 0, 1, -5, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(ComputeLevelStats(reader, 3, 100).best.value, 120);
  }
  sqlite3_close(db);
  // A directory or a FIFO where the log belongs is not opened (a FIFO would wait forever).
  testing::TempDir other;
  fs::create_directory(other.path() / "rounds.sqlite");
  EXPECT_FALSE(RoundStatsReader(other.str() + "/rounds.sqlite").available());
#ifndef _WIN32  // Windows has no FIFOs where a file belongs
  testing::TempDir fifo;
  ASSERT_EQ(mkfifo((fifo.str() + "/rounds.sqlite").c_str(), 0600), 0);
  EXPECT_FALSE(RoundStatsReader(fifo.str() + "/rounds.sqlite").available());
#endif
}

// The counts as they would be made afresh from the rows: the answer a kept count must equal.
std::string CountsOf(sqlite3* db, bool fresh) {
  const char* part =
      "(CASE WHEN a.started_utc IS NULL OR a.utc_offset_min IS NULL THEN 4 ELSE "
      "((a.started_utc + a.utc_offset_min * 60) % 86400 + 86400) % 86400 / 21600 END)";
  const std::string sql =
      fresh ? std::string("SELECT level_id, k, p, v, count(*) FROM (SELECT a.level_id, 0 AS k, ") + part +
                  " AS p, a.result AS v FROM attempts a WHERE a.abandoned = 0 AND a.result IS NOT NULL UNION ALL "
                  "SELECT a.level_id, r.failed + 1, " + part +
                  ", r.result FROM rounds r JOIN attempts a ON a.id = r.attempt_id) GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"
            : "SELECT level_id, kind, day_part, value, n FROM result_counts WHERE n != 0 ORDER BY 1, 2, 3, 4";
  std::string out;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < 5; ++c) out += std::to_string(sqlite3_column_int64(s, c)) + (c < 4 ? "," : ";");
  }
  sqlite3_finalize(s);
  return out;
}

// Hand edits made as a player would make them in SQLite's shell (foreign keys off): whatever a
// row is changed to, the counts the statistics read stay those of the rows.
TEST(RoundStats, TheCountsFollowAHandEditThatChangesRows) {
  struct Edit {
    const char* what;
    const char* sql;
    int best;  // level 3's best attempt afterwards (0: none)
    std::int64_t rounds;  // level 3's rounds afterwards, fails included
  } edits[] = {
      {"an attempt's result", "UPDATE attempts SET result = 90 WHERE level_id = 3 AND result = 300", 90, 27},
      {"every attempt's result", "UPDATE attempts SET result = result + 1", 181, 27},
      {"an attempt's level, with its rounds", "UPDATE attempts SET level_id = 5 WHERE level_id = 3 AND result = 180", 185, 26},
      {"an attempt's time", "UPDATE attempts SET started_utc = started_utc + 21600, ended_utc = ended_utc + 21600 WHERE level_id = 3", 180, 27},
      {"an attempt's offset", "UPDATE attempts SET utc_offset_min = -600 WHERE level_id = 3", 180, 27},
      {"an attempt's time taken away", "UPDATE attempts SET started_utc = NULL, ended_utc = NULL WHERE level_id = 3", 180, 27},
      {"an attempt marked abandoned", "UPDATE attempts SET abandoned = 1 WHERE level_id = 3 AND result = 180", 185, 27},
      {"an abandoned attempt given a result", "UPDATE attempts SET abandoned = 0, result = 125 WHERE abandoned = 1", 125, 27},
      {"a result taken away", "UPDATE attempts SET result = NULL WHERE level_id = 3 AND result = 180", 185, 27},
      {"an attempt's id, its rounds left behind", "UPDATE attempts SET id = 900 WHERE level_id = 3 AND result = 180", 180, 26},
      {"a round's result", "UPDATE rounds SET result = 5 WHERE failed = 0", 180, 27},
      {"a round made a fail", "UPDATE rounds SET failed = 1 - failed", 180, 27},
      {"a round moved to another level's attempt",
       "UPDATE rounds SET attempt_id = (SELECT min(id) FROM attempts WHERE level_id = 1), round = 2 WHERE attempt_id = "
       "(SELECT id FROM attempts WHERE result = 300)", 180, 26},
      {"a round moved to no attempt", "UPDATE rounds SET attempt_id = 5000 WHERE result = 150", 180, 26},
      {"rounds before their attempt",
       "INSERT INTO rounds(attempt_id, round, result, seconds, failed, interrupted, penalty) VALUES(777, 1, 60, 0.6, 0, 0, NULL), (777, 2, 61, 0.61, 1, 0, 61);"
       "INSERT INTO attempts(id, level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, target,"
       " passed, abandoned, countdown, input) VALUES(777, 3, 1798000000, 1798000060, 0, 2, 60, 6000, 1, 0, 1, 'key')",
       60, 29},
      {"rounds and attempts deleted", "DELETE FROM rounds WHERE failed = 1; DELETE FROM attempts WHERE result > 250", 180, 16},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    Fixture f;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, e.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const std::string fresh = CountsOf(db, true);
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(CountsOf(db, false), fresh);
    sqlite3_close(db);
    RoundStatsReader reader(f.path());
    const LevelStats s = ComputeLevelStats(reader, 3, 6000);
    EXPECT_EQ(s.best.value.value_or(0), e.best);
    EXPECT_EQ(s.rounds + s.failedRounds, e.rounds);
  }
}

// A log from a game that did not follow such edits has its counts made again when it is opened.
TEST(RoundStats, CountsLeftBehindByAnEarlierGameAreMadeAgain) {
  testing::TempDir dir;
  const std::string path = dir.str() + "/" + RoundLog::kFileName;
  {
    RoundLog::Options old;
    old.schemaVersion = 5;
    RoundLog log(dir.str(), old);
    ASSERT_TRUE(log.Write(Played(3, D, {{100, false}, {140, false}})));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE attempts SET result = 70; UPDATE rounds SET result = 20", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_NE(CountsOf(db, false), CountsOf(db, true));
  sqlite3_close(db);
  {
    RoundLog log(dir.str(), {});
    ASSERT_TRUE(log.Write(Played(3, D + kDay, {{200, false}})));
  }
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(CountsOf(db, false), CountsOf(db, true));
  sqlite3_close(db);
  RoundStatsReader reader(path);
  const LevelStats s = ComputeLevelStats(reader, 3, 6000);
  EXPECT_EQ(s.best.value, 70);
  EXPECT_EQ(s.rounds, 3);
  EXPECT_EQ(s.roundMedian.value, 20);
}

}  // namespace
}  // namespace tav
