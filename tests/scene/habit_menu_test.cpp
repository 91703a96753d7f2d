// The menu's streak line and today's pick, from a real round log, in the player's time zone and
// language; a tap on the pick opens its level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "habit/habit_texts.h"
#include "levelflow/catalogue.h"
#include "menu/habit_card.h"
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
  EXPECT_EQ(TextOf("DailyCard/Streak"), "Tage in Folge: 2 · Bestwert: 2");
  EXPECT_EQ(TextOf("TodaysPick/Caption"), habittext::kTodaysPick[kDe]);
  EXPECT_EQ(TextOf("TodaysPick/Label"), "2. Farbwechsel");
  EXPECT_EQ(Get<HabitCard>().pick(), 1);
  EXPECT_FALSE(Get<HabitCard>().streak().today);

  // A language picked on the settings page speaks on the card as soon as the player is back.
  Get<Menu>().OpenSettingsPage();
  ChangeSettings([](SettingData& s) { s.language = "en"; });
  Get<Menu>().CloseSettingsPage();
  EXPECT_EQ(TextOf("DailyCard/Streak"), "Days in a row: 2 · Best: 2");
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
  EXPECT_EQ(TextOf("DailyCard/Streak"), "Days in a row: 2 · Best: 2");
  EXPECT_TRUE(Get<HabitCard>().streak().today);
}

TEST_F(HabitMenu, WithoutALogTheCardShowsNoStreakAndTheFirstLevel) {
  RoundLog::SetActive(nullptr);
  Open("Menu");
  Frames(1);
  EXPECT_EQ(TextOf("DailyCard/Streak"), "Days in a row: 0 · Best: 0");
  EXPECT_EQ(TextOf("TodaysPick/Label"), "1. Count up");
}

}  // namespace
}  // namespace tav
