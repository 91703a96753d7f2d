/*
 * Checks an allowance of three runs that refills ten hours after its window opened, the countdown
 * text for it, and the loading of stored records. The current time is an argument built from fixed
 * text, so window edges are tested to the second without waiting. The record holds its window
 * start as text, and the allowance functions change that record in place. AcceptDailyRecord
 * corrects a record in memory, while LoadDailyRecord reads through SaveSystem and also stores a
 * corrected window start. SaveSystem is shared static state, so a test that loads or saves must
 * first point it at its own directory.
 */
#include "common/daily_allowance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/headless/headless_platform.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::chrono;

// Dereferences the parse result unchecked, so the text must be in the form ParseMoment reads.
UtcTime At(const std::string& moment) { return *ParseMoment(moment); }

// Passing false for canRecharge describes a refill already used; recordInSeconds keeps its
// default.
DailyReactionPlatformerData WindowFrom(const std::string& moment, int runsLeft, bool canRecharge = true) {
  DailyReactionPlatformerData d;
  d.lastTimeWhenPlayerGot2RunsLeft = moment;
  d.runsLeft = runsLeft;
  d.canRechargeRuns = canRecharge;
  return d;
}

TEST(DailyMoment, ReadsAndWritesTheDefaultForm) {
  UtcTime t = At("23.12.2026 07:05:09");
  // The expected value comes from chrono's calendar, so a mistake shared by the parser and the
  // formatter cannot cancel out.
  EXPECT_EQ(t, sys_days{2026y / December / 23} + 7h + 5min + 9s);
  EXPECT_EQ(FormatMoment(t), "23.12.2026 07:05:09");
  EXPECT_EQ(FormatMoment(At(kDefaultDailyMoment)), kDefaultDailyMoment);
  // Reading is more lenient than writing: outer spaces and one-digit days, months and hours are
  // accepted, though FormatMoment pads to two digits.
  EXPECT_EQ(At(" 1.2.2027 9:00:00 "), sys_days{2027y / February / 1} + 9h);
}

TEST(DailyMoment, RejectsWhatItCannotRead) {
  for (const char* bad : {"", "12/23/2026 7:05:09 AM", "2026-12-23T07:05:09Z", "31.02.2026 10:00:00",
                          "23.12.2026 24:00:00", "23.12.2026 10:60:00", "23.12.26 10:00:00", "23.12.2026",
                          "23.12.2026 10:00:00 x", "23.12.2026  10:0:00"})
    EXPECT_FALSE(ParseMoment(std::string(bad))) << bad;
  EXPECT_FALSE(ParseMoment(std::nullopt));
}

TEST(DailyAllowance, NewRecordHasThreeRunsAndTheRefill) {
  DailyReactionPlatformerData d;
  EXPECT_EQ(GetRunsLeft(d, At("23.12.2026 07:00:00")), 3);
  EXPECT_TRUE(d.canRechargeRuns);
}

// The window counts from the first run taken out of a full three, not from the latest one: the
// runs at 08:00 and 09:00 leave the start at 07:00.
TEST(DailyAllowance, OnlyTheRunFromThreeStoresTheMoment) {
  DailyReactionPlatformerData d;
  RemoveRunLeft(d, At("23.12.2026 07:00:00"));
  EXPECT_EQ(d.runsLeft, 2);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  RemoveRunLeft(d, At("23.12.2026 08:00:00"));
  RemoveRunLeft(d, At("23.12.2026 09:00:00"));
  EXPECT_EQ(d.runsLeft, 0);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  RemoveRunLeft(d, At("23.12.2026 09:30:00"));  // refused by the screen; never below zero here
  EXPECT_EQ(d.runsLeft, 0);
}

TEST(DailyAllowance, TenHourWindowEdges) {
  struct Case {
    const char* now;
    int runsBefore;
    int runsAfter;
  } cases[] = {
      {"23.12.2026 16:59:00", 0, 0},  // 9 h 59 min: nothing changes
      {"23.12.2026 16:59:59", 1, 1},
      {"23.12.2026 17:00:00", 0, 3},  // exactly ten hours: full again
      {"23.12.2026 17:00:00", 1, 3},
      {"23.12.2026 17:00:00", 2, 3},
      {"24.12.2026 03:00:00", 0, 3},
  };
  for (const Case& c : cases) {
    // The refill starts out as used, so a true canRechargeRuns afterwards can only come from the
    // check.
    DailyReactionPlatformerData d = WindowFrom("23.12.2026 07:00:00", c.runsBefore, false);
    CheckIfRunsCanBeRecharged(d, At(c.now));
    // A refill sets the count to three instead of adding to it, so 0, 1 and 2 all end at 3.
    EXPECT_EQ(d.runsLeft, c.runsAfter) << c.now << " from " << c.runsBefore;
    EXPECT_EQ(d.canRechargeRuns, c.runsAfter == 3) << c.now;
    EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");  // the check never moves it
  }
}

TEST(DailyAllowance, RefillComesBackTenHoursAfterTheNextRun) {
  DailyReactionPlatformerData d = WindowFrom("23.12.2026 07:00:00", 0);
  RechargeRunsLeft(d);
  d.canRechargeRuns = false;  // what the reward does after the refill
  EXPECT_EQ(d.runsLeft, 3);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  RemoveRunLeft(d, At("23.12.2026 12:00:00"));  // the first run after the refill opens a window
  // The old window from 07:00 would have ended at 17:00. No refill at 21:59:59 shows that the run
  // at 12:00 replaced it, which moves the end to 22:00.
  CheckIfRunsCanBeRecharged(d, At("23.12.2026 21:59:59"));
  EXPECT_FALSE(d.canRechargeRuns);
  EXPECT_EQ(d.runsLeft, 2);
  CheckIfRunsCanBeRecharged(d, At("23.12.2026 22:00:00"));
  EXPECT_TRUE(d.canRechargeRuns);
  EXPECT_EQ(d.runsLeft, 3);
}

// Hours and minutes are cut toward zero, not rounded: 9 h 59 min 59 s reads "9h 59m" and the last
// 30 seconds read "0h 0m". Past the end both parts turn negative, so 61 minutes late reads "-1h
// -1m".
TEST(DailyAllowance, TimeTillRecharging) {
  DailyReactionPlatformerData d = WindowFrom("23.12.2026 07:00:00", 0);
  struct Case {
    const char* now;
    const char* text;
  } cases[] = {
      {"23.12.2026 07:00:00", "10h 0m"},  {"23.12.2026 07:00:01", "9h 59m"},
      {"23.12.2026 16:59:00", "0h 1m"},   {"23.12.2026 16:59:30", "0h 0m"},
      {"23.12.2026 17:00:00", "0h 0m"},   {"23.12.2026 17:01:00", "0h -1m"},
      {"23.12.2026 18:01:00", "-1h -1m"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetTimeTillRecharging(d, At(c.now)), c.text) << c.now;
  // The text stays as it is until the seconds say it changes, and changes then.
  for (const char* now : {"23.12.2026 07:00:00", "23.12.2026 07:00:01", "23.12.2026 16:58:59", "23.12.2026 16:59:00"}) {
    // A full minute still shows its own number, so the text changes one second after it. At
    // 16:58:59 there are 61 seconds left, shown as "0h 1m"; 60 still reads the same and 59 reads
    // "0h 0m", so the wait is 2.
    int wait = SecondsTillNextMinuteShown(d, At(now));
    ASSERT_GT(wait, 0) << now;
    for (int s = 0; s < wait; ++s)
      EXPECT_EQ(GetTimeTillRecharging(d, At(now) + std::chrono::seconds(s)), GetTimeTillRecharging(d, At(now))) << now;
    EXPECT_NE(GetTimeTillRecharging(d, At(now) + std::chrono::seconds(wait)), GetTimeTillRecharging(d, At(now))) << now;
  }
  // Zero marks the end of the window, even though the text would move on to "0h -1m" a minute
  // later.
  EXPECT_EQ(SecondsTillNextMinuteShown(d, At("23.12.2026 17:00:00")), 0);
}

// Minutes are not carried into hours, so 6000 seconds read "100:00". Dashes stand for exactly zero
// only; a negative time is held to "00:00" in both forms.
TEST(TimerFormatter, Values) {
  struct Case {
    int seconds;
    const char* format;
    const char* withLines;
  } cases[] = {
      {0, "00:00", "--:--"},   {5, "00:05", "00:05"},    {59, "00:59", "00:59"},   {60, "01:00", "01:00"},
      {65, "01:05", "01:05"},  {75, "01:15", "01:15"},   {599, "09:59", "09:59"},  {600, "10:00", "10:00"},
      {700, "11:40", "11:40"}, {6000, "100:00", "100:00"}, {-5, "00:00", "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimerFormatter::Format(c.seconds), c.format) << c.seconds;
    EXPECT_EQ(TimerFormatter::FormatWithLines(c.seconds), c.withLines) << c.seconds;
  }
}

TEST(DailyRecordLoad, UnreadableMomentCountsAsOverWithOneLogLinePerLoad) {
  RecordingServices log;
  DailyReactionPlatformerData stored = WindowFrom("12/23/2026 7:00:00 AM", 0, false);
  DailyReactionPlatformerData d = AcceptDailyRecord(stored, log);
  ASSERT_EQ(log.logLines.size(), 1u);
  EXPECT_NE(log.logLines[0].find("12/23/2026 7:00:00 AM"), std::string::npos);
  // The replacement is itself a readable moment, long past, so the ordinary ten-hour check grants
  // the runs and later frames have nothing to log.
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, kDefaultDailyMoment);
  // The screens check every frame; none of that logs again.
  UtcTime now = At("23.12.2026 07:00:00");
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_EQ(GetRunsLeft(d, now), 3);
    GetTimeTillRecharging(d, now);
  }
  EXPECT_TRUE(d.canRechargeRuns);
  EXPECT_EQ(log.logLines.size(), 1u);
  // A second load logs its own line.
  AcceptDailyRecord(stored, log);
  // The correction went into the returned record; stored still holds the unreadable text and is
  // reported again.
  EXPECT_EQ(log.logLines.size(), 2u);
}

TEST(DailyRecordLoad, NullMomentAndOddValues) {
  RecordingServices log;
  // runsLeft, moment, record, refill.
  DailyReactionPlatformerData d = AcceptDailyRecord({99, std::nullopt, -4, true}, log);
  // Three fields are corrected here, yet the load logs a single line.
  EXPECT_EQ(log.logLines.size(), 1u);
  EXPECT_EQ(d.runsLeft, 3);
  EXPECT_EQ(d.recordInSeconds, 0);
  // A readable record passes unchanged and quietly.
  DailyReactionPlatformerData good = WindowFrom("23.12.2026 07:00:00", 1, false);
  good.recordInSeconds = 42;
  EXPECT_EQ(AcceptDailyRecord(good, log), good);
  EXPECT_EQ(log.logLines.size(), 1u);
  // A moment that is a long line of control characters is logged as one short line.
  AcceptDailyRecord(WindowFrom(std::string(500, '\n'), 3), log);
  ASSERT_EQ(log.logLines.size(), 2u);
  EXPECT_EQ(log.logLines[1].find('\n'), std::string::npos);
  // The 500 characters of the stored text cannot have been copied whole into a line this short.
  EXPECT_LT(log.logLines[1].size(), 200u);
}

TEST(DailyRecordLoad, FreshInstallLoadsDefaultsQuietly) {
  testing::TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  RecordingServices log;
  EXPECT_EQ(LoadDailyRecord(log, At("23.12.2026 07:00:00")), DailyReactionPlatformerData{});
  EXPECT_TRUE(log.logLines.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "loading writes nothing";
}

// The clock put back, or a file from a device whose clock runs ahead: a window that starts in the
// future would keep the runs away for longer than ten hours.
TEST(DailyRecordLoad, AWindowStartInTheFutureStartsNowAndIsSavedWithOneLogLine) {
  testing::TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  RecordingServices log;
  const UtcTime now = At("23.12.2026 07:00:00");
  SaveSystem::SaveDailyReactionPlatformerData(WindowFrom("01.01.2031 00:00:00", 0, false));
  DailyReactionPlatformerData d = LoadDailyRecord(log, now);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  // Moving the start to now grants nothing; the player still waits the ten hours.
  EXPECT_EQ(d.runsLeft, 0);
  ASSERT_EQ(log.logLines.size(), 1u);
  EXPECT_NE(log.logLines[0].find("01.01.2031 00:00:00"), std::string::npos) << log.logLines[0];
  // Reads through SaveSystem directly, since LoadDailyRecord would correct the moment again and
  // hide a missing save.
  EXPECT_EQ(SaveSystem::LoadDailyReactionPlatformerData().lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  // The next load finds nothing to set right, and the runs come back ten hours after the check.
  d = LoadDailyRecord(log, now + 1h);
  EXPECT_EQ(log.logLines.size(), 1u);
  // The ten hours run from the first load at 07:00, not the second at 08:00, so the refill falls
  // at 17:00.
  EXPECT_EQ(GetRunsLeft(d, now + 9h + 59min), 0);
  EXPECT_EQ(GetRunsLeft(d, now + 10h), 3);
  // A record in memory is set right by the check itself.
  DailyReactionPlatformerData ahead = WindowFrom("23.12.2027 07:00:00", 1, false);
  // GetRunsLeft is more than a query: it moves the future start to now inside the record passed to
  // it.
  EXPECT_EQ(GetRunsLeft(ahead, now), 1);
  EXPECT_EQ(ahead.lastTimeWhenPlayerGot2RunsLeft, "23.12.2026 07:00:00");
  EXPECT_EQ(GetTimeTillRecharging(ahead, now), "10h 0m");
}

TEST(DailyRecordLoad, AnUnreadableMomentIsSetRightOnceNotAtEveryLoad) {
  testing::TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  RecordingServices log;
  SaveSystem::SaveDailyReactionPlatformerData(WindowFrom("12/23/2026 7:00:00 AM", 0, false));
  // Reads the field instead of calling GetRunsLeft, so no refill check steps in. Only the first
  // load logs, because later ones find a readable moment in the file.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LoadDailyRecord(log, At("23.12.2026 07:00:00")).runsLeft, 0);
  EXPECT_EQ(log.logLines.size(), 1u);
}

TEST(DailyRecordLoad, CountsAtTheirLimitsStayAtTheNearestSoundValue) {
  testing::TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  RecordingServices log;
  const UtcTime now = At("23.12.2026 07:00:00");
  for (std::int32_t runs : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    // The window is one hour old, so a count of 3 must come from limiting the stored number, not
    // from a refill.
    DailyReactionPlatformerData stored = WindowFrom("23.12.2026 06:00:00", runs, false);
    stored.recordInSeconds = std::numeric_limits<std::int32_t>::max();
    SaveSystem::SaveDailyReactionPlatformerData(stored);
    DailyReactionPlatformerData d = LoadDailyRecord(log, now);
    EXPECT_EQ(d.runsLeft, runs < 0 ? 0 : 3) << runs;
    RemoveRunLeft(d, now);
    EXPECT_GE(d.runsLeft, 0);
    EXPECT_EQ(d.recordInSeconds, std::numeric_limits<std::int32_t>::max());
    // 2147483647 seconds are 35791394 full minutes and 7 seconds; the best time has no upper limit
    // of its own.
    EXPECT_EQ(TimerFormatter::Format(d.recordInSeconds), "35791394:07");
  }
}

}  // namespace
}  // namespace tav
