// The daily streak over sequences of days (gaps, time zones, summer time, a clock set back), the
// calendar's dates, today's pick, and every badge's condition, with a real round log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "habit/badges.h"
#include "habit/streak.h"
#include "habit/todays_pick.h"
#include "i18n/language.h"
#include "persistence/achievements_data.h"
#include "persistence/menu_data.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "support/test_support.h"
#include "persistence/menu_data.h"

namespace tav {
namespace {

// 2026-03-01 00:00 UTC, a Sunday.
constexpr std::int64_t kMarch1 = 1772323200;
constexpr std::int64_t kDay = 86400, kHour = 3600;

// A moment as the player's clock showed it: the day from 1 March, the local time and the offset.
struct Played {
  int day;
  double localHour;
  int offset;  // minutes east of UTC then
  std::int64_t utc() const {
    return kMarch1 + day * kDay + static_cast<std::int64_t>(localHour * kHour) - static_cast<std::int64_t>(offset) * 60;
  }
};

std::vector<std::int64_t> DaysOf(const std::vector<Played>& played) {
  std::vector<std::int64_t> days;
  for (const Played& p : played) days.push_back(LocalDay(p.utc(), p.offset));
  return days;
}

TEST(Streak, FollowsThePlayersOwnCalendar) {
  const std::int64_t first = LocalDay(kMarch1, 0);
  struct Case {
    const char* what;
    std::vector<Played> played;
    Played now;
    int current, best;
    bool today;
  } cases[] = {
      {"nothing played", {}, {0, 12, 0}, 0, 0, false},
      {"one attempt today", {{0, 9, 60}}, {0, 20, 60}, 1, 1, true},
      {"three days running, today too", {{0, 9, 0}, {1, 23.9, 0}, {2, 0.1, 0}}, {2, 12, 0}, 3, 3, true},
      {"yesterday keeps the streak until today ends", {{0, 9, 0}, {1, 9, 0}}, {2, 23.99, 0}, 2, 2, false},
      {"a day missed breaks it", {{0, 9, 0}, {1, 9, 0}}, {3, 0.01, 0}, 0, 2, false},
      {"a gap: the best stays", {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}, {5, 9, 0}, {6, 9, 0}}, {6, 10, 0}, 2, 3, true},
      {"many on one day count once", {{0, 9, 0}, {0, 10, 0}, {0, 22, 0}}, {0, 23, 0}, 1, 1, true},
      // 23:30 at UTC+1 is 22:30 UTC; the same day by the player's calendar, not by UTC's.
      {"late at night east of UTC", {{0, 23.5, 60}, {1, 0.5, 60}}, {1, 8, 60}, 2, 2, true},
      // Played at 20:00 in UTC+9, then 16 hours later at 19:00 of the same date in UTC-8, then
      // the next morning there: the longer day is one date, and the next follows it.
      {"flying west keeps the dates", {{0, 20, 540}, {0, 19, -480}, {1, 7, -480}}, {1, 20, -480}, 2, 2, true},
      // From UTC-8 at 20:00 to UTC+9: arriving two dates later skips a day of the calendar.
      {"flying west to east can skip a date", {{0, 20, -480}, {2, 9, 540}}, {2, 10, 540}, 1, 1, true},
      // Summer time begins overnight (+1:00 to +2:00) and ends (+2:00 to +1:00): the dates stand.
      {"summer time begins", {{27, 23.5, 60}, {28, 0.5, 120}, {28, 23.5, 120}}, {29, 8, 120}, 2, 2, false},
      {"summer time ends", {{237, 23.5, 120}, {238, 0.5, 60}}, {238, 12, 60}, 2, 2, true},
      // The clock set back two days after a three-day streak: the streak stands as it was.
      {"a clock set back keeps the streak", {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}}, {0, 18, 0}, 3, 3, true},
      {"a clock set back before any day played", {{5, 9, 0}, {6, 9, 0}}, {1, 9, 0}, 2, 2, false},
      // Days played while the clock was back count on their own dates once it is right again.
      {"a clock set right again", {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}, {0, 19, 0}, {3, 9, 0}}, {3, 10, 0}, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Streak s = StreakOf(DaysOf(c.played), LocalDay(c.now.utc(), c.now.offset));
    EXPECT_EQ(s.current, c.current);
    EXPECT_EQ(s.best, c.best);
    EXPECT_EQ(s.today, c.today);
  }
  EXPECT_EQ(LocalDay(kMarch1, 0), first);
  EXPECT_EQ(LocalDay(kMarch1 - 1, 0), first - 1);
  EXPECT_EQ(LocalDay(kMarch1, -1), first - 1);
  EXPECT_EQ(LocalDay(kMarch1 - 60, 1), first);
  // Before 1970 the day still rounds down.
  EXPECT_EQ(LocalDay(-1, 0), -1);
  EXPECT_EQ(LocalDay(0, -1080), -1);
}

TEST(Streak, CalendarDatesAndWeekdays) {
  struct Case {
    int year, month, day, weekday;  // weekday 0 is Monday
  } cases[] = {{1970, 1, 1, 3}, {2026, 3, 1, 6}, {2026, 12, 25, 4}, {2000, 2, 29, 1},
               {2024, 12, 31, 1}, {1969, 12, 31, 2}, {2100, 3, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    const std::int64_t n = DayOfDate(c.year, c.month, c.day);
    const CivilDate d = DateOfDay(n);
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(d.weekday, c.weekday);
  }
  EXPECT_EQ(DayOfDate(2026, 3, 1), LocalDay(kMarch1, 0));
  for (auto [y, m, n] : {std::tuple{2024, 2, 29}, {2025, 2, 28}, {2000, 2, 29}, {1900, 2, 28}, {2026, 4, 30}, {2026, 12, 31}})
    EXPECT_EQ(DaysInMonth(y, m), n) << y << "-" << m;
}

LoggedAttempt Finished(int level, std::int32_t result, std::int64_t endedUtc, int offset = 0) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = endedUtc - 40;
  a.endedUtc = endedUtc;
  a.utcOffsetMinutes = offset;
  a.roundsAskedFor = 3;
  a.result = result;
  a.target = Level(level).achievementToReach;
  a.passed = result <= a.target;
  a.gameVersion = "test";
  for (int i = 1; i <= 3; ++i) a.rounds.push_back({i, result, result / 100.0, false, false, std::nullopt});
  return a;
}

TEST(TodaysPick, TheLevelFinishedLongestAgoBeforeToday) {
  using Last = std::vector<std::optional<std::int64_t>>;
  struct Case {
    const char* what;
    Last last;
    std::vector<std::int32_t> unlocked;
    int pick;
  } cases[] = {
      {"nothing played: the first open level", {}, {0}, 0},
      {"nothing played, level 1 not open", {}, {3, 2}, 2},
      {"nothing open at all", {}, {}, 0},
      {"the one played longest ago", {100, 50, 300}, {0, 1, 2}, 1},
      {"the history's untimed entries are the oldest", {100, 0, 300}, {0, 1, 2}, 1},
      {"a tie goes to the lower level", {100, 50, 50}, {0, 1, 2}, 1},
      {"a level never played is no candidate", {100, std::nullopt, 300}, {0, 1, 2}, 0},
      {"a level no longer open is left out", {100, 50, 300}, {0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TodaysPick(c.last, c.unlocked, kLevelAmount), c.pick);
  }
}

TEST(TodaysPick, StaysTheSameAllDayWhateverIsPlayed) {
  testing::TempDir dir;
  RoundLog log(dir.str(), {});
  const int offset = 120;
  // Levels 1 to 3 finished on earlier days: level 2 longest ago.
  ASSERT_TRUE(log.Write(Finished(0, 800, kMarch1 + 3 * kDay, offset)));
  ASSERT_TRUE(log.Write(Finished(1, 40, kMarch1 + 1 * kDay, offset)));
  ASSERT_TRUE(log.Write(Finished(2, 80, kMarch1 + 2 * kDay, offset)));
  const std::vector<std::int32_t> open = {0, 1, 2, 3};
  // Today is 5 March for the player (UTC+2): from 00:00 to 23:59 local time.
  const std::int64_t todayBegins = kMarch1 + 4 * kDay - offset * 60;
  EXPECT_EQ(TodaysPick(&log, open, todayBegins, offset, kLevelAmount), 1);
  // The pick is played, and so is a level never played before: nothing changes today.
  ASSERT_TRUE(log.Write(Finished(1, 40, todayBegins + 600, offset)));
  ASSERT_TRUE(log.Write(Finished(3, 90, todayBegins + 700, offset)));
  for (std::int64_t t : {todayBegins, todayBegins + 1, todayBegins + 12 * kHour, todayBegins + kDay - 1})
    EXPECT_EQ(TodaysPick(&log, open, t, offset, kLevelAmount), 1) << t - todayBegins;
  // Tomorrow the pick is the next one finished longest ago.
  EXPECT_EQ(TodaysPick(&log, open, todayBegins + kDay, offset, kLevelAmount), 2);
  // No log at all: the first open level.
  EXPECT_EQ(TodaysPick(nullptr, open, todayBegins, offset, kLevelAmount), 0);
}

TEST(Badges, EachConditionHoldsExactlyWhenItShould) {
  auto state = [] {
    BadgeState s;
    s.facts.bestByLevel.assign(kLevelAmount, std::nullopt);
    return s;
  };
  auto has = [](const BadgeState& s, const std::string& id) {
    const std::vector<std::string> due = BadgesDue(s);
    return std::find(due.begin(), due.end(), id) != due.end();
  };
  EXPECT_TRUE(BadgesDue(state()).empty());
  std::vector<std::int32_t> all;
  for (int id = 0; id < kLevelAmount; ++id) all.push_back(id);
  std::vector<std::int32_t> allButLast(all.begin(), all.end() - 1);

  struct Case {
    const char* what;
    std::function<void(BadgeState&)> set;
    const char* id;
    bool due;
  } cases[] = {
      {"a level done", [](BadgeState& s) { s.levelsDone = {4}; }, "level-5", true},
      {"another level done", [](BadgeState& s) { s.levelsDone = {4}; }, "level-4", false},
      {"every level done", [&](BadgeState& s) { s.levelsDone = all; }, "all-levels", true},
      {"all but one done", [&](BadgeState& s) { s.levelsDone = allButLast; }, "all-levels", false},
      {"the record beaten in the log", [](BadgeState& s) { s.facts.dailyRecordBeaten = true; }, "daily-record", true},
      {"the record beaten just now", [](BadgeState& s) { s.recordBeatenNow = true; }, "daily-record", true},
      {"streak of 6", [](BadgeState& s) { s.bestStreak = 6; }, "streak-7", false},
      {"streak of 7", [](BadgeState& s) { s.bestStreak = 7; }, "streak-7", true},
      {"streak of 29", [](BadgeState& s) { s.bestStreak = 29; }, "streak-30", false},
      {"streak of 30", [](BadgeState& s) { s.bestStreak = 30; }, "streak-30", true},
      {"99 attempts", [](BadgeState& s) { s.facts.finishedAttempts = 99; }, "attempts-100", false},
      {"100 attempts", [](BadgeState& s) { s.facts.finishedAttempts = 100; }, "attempts-100", true},
      {"999 attempts", [](BadgeState& s) { s.facts.finishedAttempts = 999; }, "attempts-1000", false},
      {"1000 attempts", [](BadgeState& s) { s.facts.finishedAttempts = 1000; }, "attempts-1000", true},
      // Level 2 (target 0:45): 0:30 is two thirds of it, 0:31 is not enough.
      {"reaction at 2/3", [](BadgeState& s) { s.facts.bestByLevel[1] = 30; }, "sharp-reaction", true},
      {"reaction just over 2/3", [](BadgeState& s) { s.facts.bestByLevel[1] = 31; }, "sharp-reaction", false},
      {"a reaction level says nothing of memory", [](BadgeState& s) { s.facts.bestByLevel[1] = 10; }, "sharp-memory", false},
      // Level 10 (target 0:80): 53 is 2/3 rounded down.
      {"memory at 2/3", [](BadgeState& s) { s.facts.bestByLevel[9] = 53; }, "sharp-memory", true},
      {"memory over 2/3", [](BadgeState& s) { s.facts.bestByLevel[9] = 54; }, "sharp-memory", false},
      {"attention", [](BadgeState& s) { s.facts.bestByLevel[0] = 600; }, "sharp-attention", true},
      {"calculation", [](BadgeState& s) { s.facts.bestByLevel[13] = 116; }, "sharp-calculation", true},
      {"perception", [](BadgeState& s) { s.facts.bestByLevel[11] = 133; }, "sharp-perception", true},
      {"perception over", [](BadgeState& s) { s.facts.bestByLevel[11] = 134; }, "sharp-perception", false},
      {"timing", [](BadgeState& s) { s.facts.bestByLevel[20] = 20; }, "sharp-timing", true},
      {"timing over", [](BadgeState& s) { s.facts.bestByLevel[20] = 21; }, "sharp-timing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BadgeState s = state();
    c.set(s);
    EXPECT_EQ(has(s, c.id), c.due) << c.id;
    ASSERT_NE(FindBadge(c.id), nullptr) << c.id;
  }
  // Every family has its badge, every level its own, and every badge a name and a rule in each language.
  EXPECT_EQ(AllBadges().size(), static_cast<std::size_t>(1 + kLevelAmount + 1 + 2 + 2 + kSkills));
  for (const BadgeInfo& b : AllBadges())
    for (int lang = 0; lang < kLanguageCount; ++lang) {
      EXPECT_FALSE(BadgeName(b, lang).empty()) << b.id;
      EXPECT_FALSE(BadgeHow(b, lang).empty()) << b.id;
      EXPECT_EQ(BadgeName(b, lang).find('{'), std::string::npos) << b.id;
      EXPECT_EQ(BadgeHow(b, lang).find('{'), std::string::npos) << b.id;
    }
  EXPECT_EQ(SharpLine(45), 30);
  EXPECT_EQ(SharpLine(0), 0);
  EXPECT_EQ(SharpLine(2147483647), 1431655764);
}

class BadgesInTheLog : public ::testing::Test {
 protected:
  void SetUp() override { SaveSystem::ResetForTests(dir.str()); }
  void TearDown() override { SaveSystem::UnconfigureForTests(); }
  static std::vector<std::string> Ids(const std::vector<const BadgeInfo*>& earned) {
    std::vector<std::string> ids;
    for (const BadgeInfo* b : earned) ids.push_back(b->id);
    return ids;
  }
  testing::TempDir dir;
};

TEST_F(BadgesInTheLog, AreEarnedOnceAndKeptThroughAReopenAndAReconcile) {
  MenuData progress;
  progress.levelsDone = {0};
  progress.levelsUnlocked = {0, 1};
  ASSERT_TRUE(SaveSystem::SaveMenuData(progress));
  {
    RoundLog log(dir.str(), {});
    ASSERT_TRUE(log.Write(Finished(0, 500, kMarch1)));
    // Level 1 passed well past its target (9:00): its badge and attention's, the rarer first.
    EXPECT_EQ(Ids(EarnBadges(log, kMarch1 + 60, 0)), (std::vector<std::string>{"sharp-attention", "level-1"}));
    EXPECT_EQ(BadgeLine(EarnBadges(log, kMarch1 + 90, 0), kEn), "");
    EXPECT_TRUE(EarnBadges(log, kMarch1 + 120, 0).empty());
  }
  RoundLog log(dir.str(), {});
  // A restored history without these attempts takes none of the badges.
  EXPECT_TRUE(log.Reconcile(AchievementsData{}).ok);
  std::vector<EarnedBadge> kept = log.Badges();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].earnedUtc, kMarch1 + 60);
  EXPECT_TRUE(EarnBadges(log, kMarch1 + 180, 0).empty());
  // Two more come together: the line names the rarer and counts the other.
  for (int day = 1; day < 7; ++day) ASSERT_TRUE(log.Write(Finished(1, 60, kMarch1 + day * kDay, 60)));
  progress.levelsDone = {0, 1};
  ASSERT_TRUE(SaveSystem::SaveMenuData(progress));
  const std::vector<const BadgeInfo*> earned = EarnBadges(log, kMarch1 + 6 * kDay + 100, 60);
  EXPECT_EQ(Ids(earned), (std::vector<std::string>{"streak-7", "level-2"}));
  EXPECT_EQ(BadgeLine(earned, kEn), "Badge: 7 days in a row +1");
  EXPECT_EQ(BadgeLine(earned, kDe), "Abzeichen: 7 Tage in Folge +1");
}

TEST_F(BadgesInTheLog, TheDailyRecordCountsOnlyOverAnEarlierRun) {
  RoundLog log(dir.str(), {});
  HabitFacts facts;
  // The first run sets a record over nothing; a run of 0 s over it beats nothing either.
  ASSERT_TRUE(log.Write(LoggedDailyRun{kMarch1, 0, 0, false, "t"}));
  ASSERT_TRUE(log.Write(LoggedDailyRun{kMarch1 + 10, 0, 12, true, "t"}));
  ASSERT_TRUE(log.Facts(kLevelAmount, facts));
  EXPECT_FALSE(facts.dailyRecordBeaten);
  EXPECT_TRUE(EarnBadges(log, kMarch1 + 20, 0).empty());
  ASSERT_TRUE(log.Write(LoggedDailyRun{kMarch1 + 30, 0, 9, false, "t"}));
  ASSERT_TRUE(log.Facts(kLevelAmount, facts));
  EXPECT_FALSE(facts.dailyRecordBeaten);
  ASSERT_TRUE(log.Write(LoggedDailyRun{kMarch1 + 40, 0, 13, true, "t"}));
  ASSERT_TRUE(log.Facts(kLevelAmount, facts));
  EXPECT_TRUE(facts.dailyRecordBeaten);
  EXPECT_EQ(Ids(EarnBadges(log, kMarch1 + 50, 0)), (std::vector<std::string>{"daily-record"}));
}

TEST_F(BadgesInTheLog, TheTrainedDaysLeaveOutWhatDoesNotCount) {
  RoundLog log(dir.str(), {});
  ASSERT_TRUE(log.Write(Finished(0, 500, kMarch1 + 10 * kHour, 0)));
  ASSERT_TRUE(log.Write(Finished(0, 500, kMarch1 + 11 * kHour, 0)));
  LoggedAttempt abandoned = Finished(1, 40, kMarch1 + kDay);
  abandoned.abandoned = true;
  abandoned.result.reset();
  ASSERT_TRUE(log.Write(abandoned));
  ASSERT_TRUE(log.Write(LoggedDailyRun{kMarch1 + 2 * kDay + 23 * kHour, 120, 7, false, "t"}));  // 01:00 on the 4th
  // The history's entries have no time: no day.
  AchievementsData history;
  history.levelIds = {5};
  history.achievementsSortingIds = {100};
  history.achievementsTexts = {"1:00"};
  ASSERT_TRUE(log.Reconcile(history).ok);
  std::vector<TrainedDay> days;
  ASSERT_TRUE(log.TrainedDays(days));
  const std::int64_t first = LocalDay(kMarch1, 0);
  EXPECT_EQ(days, (std::vector<TrainedDay>{{first, 2, 0}, {first + 3, 0, 1}}));
  // Times a hand edit put past the year 9999 are left out.
  ASSERT_TRUE(log.Write(LoggedDailyRun{253402300800, 0, 7, false, "t"}));
  ASSERT_TRUE(log.Earn("streak-7", 9223372036854775000, 0));
  EXPECT_TRUE(log.Badges().empty());
  ASSERT_TRUE(log.TrainedDays(days));
  EXPECT_EQ(days, (std::vector<TrainedDay>{{first, 2, 0}, {first + 3, 0, 1}}));
  HabitFacts facts;
  ASSERT_TRUE(log.Facts(kLevelAmount, facts));
  EXPECT_EQ(facts.finishedAttempts, 3);  // two played, one the history brought
  EXPECT_EQ(facts.bestByLevel[5], 100);
  EXPECT_FALSE(facts.bestByLevel[1]);
}

TEST_F(BadgesInTheLog, ReadingANewPlayersLogLeavesNoFile) {
  RoundLog log(dir.str(), {});
  std::vector<TrainedDay> days;
  HabitFacts facts;
  std::vector<std::optional<std::int64_t>> last;
  EXPECT_TRUE(log.TrainedDays(days));
  EXPECT_TRUE(log.Facts(kLevelAmount, facts));
  EXPECT_TRUE(log.LastFinished(kLevelAmount, kMarch1, last));
  EXPECT_TRUE(log.Badges().empty());
  EXPECT_TRUE(EarnBadges(log, kMarch1, 0).empty());
  EXPECT_TRUE(days.empty());
  EXPECT_EQ(facts.finishedAttempts, 0);
  EXPECT_EQ(last.size(), static_cast<std::size_t>(kLevelAmount));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / RoundLog::kFileName));
}

TEST_F(BadgesInTheLog, ALogThatCannotBeWrittenKeepsThemForTheRun) {
  // A newer schema: nothing is written, the badge shows once all the same.
  {
    RoundLog log(dir.str(), {});
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.str() + "/rounds.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  RoundLog log(dir.str(), {});
  EXPECT_FALSE(log.writable());
  EXPECT_TRUE(log.Earn("streak-7", kMarch1, 0));
  EXPECT_FALSE(log.Earn("streak-7", kMarch1 + 1, 0));
  ASSERT_EQ(log.Badges().size(), 1u);
  std::vector<TrainedDay> days;
  EXPECT_FALSE(log.TrainedDays(days));
  EXPECT_TRUE(days.empty());
}

}  // namespace
}  // namespace tav
