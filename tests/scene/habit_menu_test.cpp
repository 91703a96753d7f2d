// The menu's streak line and today's pick, from a real round log, in the player's time zone and
// language; a tap on the pick opens its level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "habit/habit_texts.h"
#include "levelflow/catalogue.h"
#include "habit/badges.h"
#include "menu/habit_card.h"
#include "menu/habit_pages.h"
#include "ui/style.h"
#include "menu/menu.h"
#include "persistence/menu_data.h"
#include "persistence/round_log.h"
#include "persistence/setting_data.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/menu_data.h"

namespace tav {
namespace {

constexpr std::int64_t kNow = 1798000000;  // 22:13 UTC, 00:13 the next day at UTC+2
constexpr std::int64_t kDay = 86400;

LoggedAttempt Finished(int level, std::int64_t ended, int offset) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = ended - 30;
  a.endedUtc = ended;
  a.utcOffsetMinutes = offset;
  a.roundsAskedFor = 3;
  a.result = 900;
  a.target = Level(level).achievementToReach;
  a.gameVersion = "test";
  for (int i = 1; i <= 3; ++i) a.rounds.push_back({i, 900, 9.0, false, false, std::nullopt});
  return a;
}

FixedTimeZone g_plusTwo(120);

class HabitMenu : public ::testing::Test, public testing::SceneWorld {
 protected:
  HabitMenu() : SceneWorld(1, [](Services& s) { s.timeZone = &g_plusTwo; }) {
    log = std::make_unique<RoundLog>(dir.str(), RoundLog::Options{});
    RoundLog::SetActive(log.get());
    MenuData progress;
    progress.levelsUnlocked = {0, 1, 2};
    progress.levelsDone = {0, 1};
    SaveSystem::SaveMenuData(progress);
  }
  ~HabitMenu() override { RoundLog::SetActive(nullptr); }
  std::unique_ptr<RoundLog> log;
};

TEST_F(HabitMenu, TheStreakAndTodaysPickFollowTheLogInThePlayersDay) {
  // Level 2 two days ago and level 1 yesterday, by the player's UTC+2 calendar.
  ASSERT_TRUE(log->Write(Finished(1, kNow - 2 * kDay, 120)));
  ASSERT_TRUE(log->Write(Finished(0, kNow - kDay, 120)));
  ChangeSettings([](SettingData& s) { s.language = "de"; });
  Open("Menu");
  Frames(1);
  EXPECT_EQ(TextOf("DailyCard/StreakRow/Streak"), "Tage in Folge: 2 · Bestwert: 2");
  EXPECT_EQ(TextOf("TodaysPick/Caption"), habittext::kTodaysPick[kDe]);
  EXPECT_EQ(TextOf("TodaysPick/Label"), "2. Farbwechsel");
  EXPECT_EQ(Get<HabitCard>().pick(), 1);
  EXPECT_FALSE(Get<HabitCard>().streak().today);

  // A language picked on the settings page speaks on the card as soon as the player is back.
  Get<Menu>().OpenSettingsPage();
  ChangeSettings([](SettingData& s) { s.language = "en"; });
  Get<Menu>().CloseSettingsPage();
  EXPECT_EQ(TextOf("DailyCard/StreakRow/Streak"), "Days in a row: 2 · Best: 2");
  EXPECT_EQ(TextOf("TodaysPick/Label"), "2. Colour change");

  ASSERT_TRUE(TapIfOnTop(Find("TodaysPick")));
  Frames(1);
  EXPECT_EQ(rt.activeSceneName(), "Level2");
}

TEST_F(HabitMenu, AnAttemptJustAfterMidnightThereCountsForTodayThere) {
  // 22:00 UTC is midnight at UTC+2: a new day for the player, though not for UTC.
  ASSERT_TRUE(log->Write(Finished(0, kNow - kDay, 120)));
  ASSERT_TRUE(log->Write(Finished(0, kNow - 13 * 60, 120)));
  Open("Menu");
  Frames(1);
  EXPECT_EQ(TextOf("DailyCard/StreakRow/Streak"), "Days in a row: 2 · Best: 2");
  EXPECT_TRUE(Get<HabitCard>().streak().today);
}

TEST_F(HabitMenu, WithoutALogTheCardShowsNoStreakAndTheFirstLevel) {
  RoundLog::SetActive(nullptr);
  Open("Menu");
  Frames(1);
  EXPECT_EQ(TextOf("DailyCard/StreakRow/Streak"), "Days in a row: 0 · Best: 0");
  EXPECT_EQ(TextOf("TodaysPick/Label"), "1. Count up");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST_F(HabitMenu, TheStreakOpensTheCalendarOfTheDaysTrainedInThePlayersLanguage) {
  // 23 December at UTC+2 is today; two attempts on the 20th, a run alone on the 21st, and an
  // attempt in November.
  ASSERT_TRUE(log->Write(Finished(0, kNow - 3 * kDay, 120)));
  ASSERT_TRUE(log->Write(Finished(1, kNow - 3 * kDay + 60, 120)));
  ASSERT_TRUE(log->Write(LoggedDailyRun{kNow - 2 * kDay, 120, 9, true, "test"}));
  ASSERT_TRUE(log->Write(Finished(2, kNow - 30 * kDay, 120)));
  ChangeSettings([](SettingData& s) { s.language = "de"; });
  Open("Menu");
  Frames(1);
  ASSERT_TRUE(TapIfOnTop(Find("DailyCard/StreakRow")));
  ASSERT_TRUE(Shown("CalendarPage"));
  EXPECT_TRUE(Get<Menu>().EscapeClosesSomething());
  EXPECT_EQ(TextOf("CalendarPage/TopBar/Title"), "Trainingstage");
  EXPECT_EQ(TextOf("CalendarPage/List/Content/Summary/Streak"), "Tage in Folge: 0 · Bestwert: 2");
  const std::string dec = "CalendarPage/List/Content/Month0/";
  EXPECT_EQ(TextOf(dec + "Title"), "Dezember 2026");
  EXPECT_EQ(TextOf(dec + "Weekday1"), "Mo");
  EXPECT_EQ(TextOf(dec + "Weekday7"), "So");
  EXPECT_EQ(TextOf("CalendarPage/List/Content/Month1/Title"), "November 2026");
  EXPECT_EQ(TextOf("CalendarPage/List/Content/Month2/Title"), "Oktober 2026");
  // December 2026 begins on a Tuesday: its 1st is the second cell, the 20th the 21st.
  EXPECT_FALSE(Shown(dec + "Day0"));
  EXPECT_EQ(TextOf(dec + "Day1/Number"), "1");
  EXPECT_EQ(TextOf(dec + "Day20/Number"), "20");
  EXPECT_TRUE(Shown(dec + "Day20/Mark/Count"));
  EXPECT_EQ(TextOf(dec + "Day20/Mark/Count"), "2");
  EXPECT_TRUE(Shown(dec + "Day21/Mark/Run"));
  EXPECT_FALSE(Shown(dec + "Day21/Mark/Count"));
  EXPECT_FALSE(Shown(dec + "Day22/Mark"));
  EXPECT_FALSE(Shown(dec + "Day32"));  // 31 days end in cell 31
  EXPECT_TRUE(Shown(dec + "Day31"));
  EXPECT_GT(Find(dec + "Day23").image->color.a, 0.0f);  // today, the 23rd
  EXPECT_EQ(Find(dec + "Day22").image->color.a, 0.0f);
  // November 23rd, the attempt of a month ago: November began on a Sunday.
  EXPECT_EQ(TextOf("CalendarPage/List/Content/Month1/Day6/Number"), "1");
  EXPECT_EQ(TextOf("CalendarPage/List/Content/Month1/Day28/Mark/Count"), "1");

  // On to the badges, then back with Escape, one page at a time.
  ASSERT_TRUE(TapIfOnTop(Find("CalendarPage/List/Content/Summary/BadgesButton")));
  ASSERT_TRUE(Shown("BadgesPage"));
  Key("Escape");
  EXPECT_FALSE(Shown("BadgesPage"));
  EXPECT_TRUE(Shown("CalendarPage"));
  Key("Escape");
  EXPECT_FALSE(Shown("CalendarPage"));
  EXPECT_FALSE(Get<Menu>().EscapeClosesSomething());
}

TEST_F(HabitMenu, TheBadgesPageListsEveryBadgeEarnedOrNot) {
  ASSERT_TRUE(log->Earn("level-1", kNow - kDay, 120));
  ASSERT_TRUE(log->Earn("streak-7", kNow, 120));
  Open("Menu");
  Frames(1);
  Get<HabitPages>().OpenBadges();
  Frames(1);
  const std::string list = "BadgesPage/List/Content/";
  EXPECT_EQ(TextOf("BadgesPage/TopBar/Title"), "Badges");
  EXPECT_EQ(TextOf(list + "Summary/Count"), "2 of " + std::to_string(AllBadges().size()) + " earned");
  EXPECT_EQ(Find(list + "Levels/Level1").image->color, style::kSuccessText);
  EXPECT_EQ(Find(list + "Levels/Level2").image->color, style::kSurfaceAlt);
  EXPECT_EQ(TextOf(list + "Badge-streak-7/Name"), "7 days in a row");
  EXPECT_EQ(TextOf(list + "Badge-streak-7/Status"), "Earned 23/12/2026");  // the player's date, UTC+2
  EXPECT_EQ(TextOf(list + "Badge-streak-30/Status"), "Not yet");
  EXPECT_EQ(TextOf(list + "Badge-sharp-memory/How"), "Levels 10, 19, 23, 25: a result of 2/3 of the target or better");
  EXPECT_EQ(Find(list + "Badge-streak-7/Medal").image->color, style::kWarning);
  EXPECT_EQ(Find(list + "Badge-streak-30/Medal").image->color, style::kSurfaceAlt);
  for (const BadgeInfo& b : AllBadges()) {
    if (b.kind != BadgeKind::LevelPassed) {
      EXPECT_NE(FindOrNull(list + "Badge-" + b.id), nullptr) << b.id;
    }
  }
  // Another language while it is open: it speaks at once.
  ChangeSettings([](SettingData& s) { s.language = "de"; });
  Get<HabitPages>().CheckLanguage();
  EXPECT_EQ(TextOf(list + "Badge-streak-7/Status"), "Erhalten am 23.12.2026");
}

}  // namespace
}  // namespace tav
