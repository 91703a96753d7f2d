// What the page does for a phone, by the screen shown: where back stays in the game, when the
// screen stays awake, when a tap may tick, and when the game needs its next frame without input
// (the page's loop rests otherwise).
#include <gtest/gtest.h>

#include "app/phone_rules.h"
#include "common/profile.h"
#include "daily_fixture.h"
#include "menu/menu.h"
#include "support/scene_world.h"
#include "persistence/preference_data.h"

namespace tav {
namespace {

class PhoneRules : public ::testing::Test, public testing::SceneWorld {};

TEST_F(PhoneRules, BackLeavesOnlyFromTheBareMenu) {
  Open("Menu");
  Frames(2);
  EXPECT_FALSE(BackStaysInGame(rt));
  EXPECT_FALSE(ScreenStaysAwake(rt));
  EXPECT_TRUE(TickOnTap(rt));
  PressAndRelease("SettingsButton");
  ASSERT_TRUE(Shown("SettingsPage"));
  EXPECT_TRUE(BackStaysInGame(rt));
  // Back is Escape: it closes the page, and then back leaves.
  AfterDialog();
  Key("Escape");
  EXPECT_FALSE(Shown("SettingsPage"));
  EXPECT_FALSE(BackStaysInGame(rt));
  // A dialog that has just shown counts frames before its controls take presses.
  PressAndRelease("LevelBtn2");
  ASSERT_TRUE(Find("AdvertiseModal").shownSelf());
  Frames(static_cast<int>(Runtime::kKeyHoldAfterDialog / kDt) + 2);
  EXPECT_EQ(rt.frameNeededWithin().value_or(-1), 0.0);
  Frames(static_cast<int>(Runtime::kPressHoldAfterDialog / kDt) + 2);
  EXPECT_FALSE(rt.frameNeededWithin().has_value());
  Key("Escape");
  // A locked level's dialog on the menu keeps back in the game too.
  PressAndRelease("LevelBtn2");
  EXPECT_TRUE(Find("AdvertiseModal").shownSelf());
  EXPECT_TRUE(BackStaysInGame(rt));
}

TEST_F(PhoneRules, ALevelKeepsTheScreenAwakeAndTicksOnlyOnItsPanels) {
  Open("Level2");
  ui = &Get<GameUI>();
  EXPECT_TRUE(BackStaysInGame(rt));
  EXPECT_TRUE(ScreenStaysAwake(rt));
  ASSERT_TRUE(ui->startPanel->shownSelf());
  EXPECT_TRUE(TickOnTap(rt)) << "the start panel times nothing";
  PressAndRelease("StartPanel/Card/StartButton");
  ASSERT_FALSE(ui->startPanel->shownSelf());
  EXPECT_FALSE(TickOnTap(rt)) << "a round may be timing the next press";
  // The vibration setting turns the ticks off everywhere.
  PreferenceData p = Profile::Preferences();
  p.vibration = false;
  Profile::SavePreferences(p);
  Open("Menu");
  EXPECT_FALSE(TickOnTap(rt));
}

TEST_F(PhoneRules, TheVibrationLevelNeverTicks) {
  Open("Level7");
  ui = &Get<GameUI>();
  ASSERT_TRUE(ui->startPanel->shownSelf());
  EXPECT_FALSE(TickOnTap(rt));
  EXPECT_TRUE(ScreenStaysAwake(rt));
}

TEST_F(PhoneRules, TheMenuNeedsNoFrameOnceStillAndALevelNeedsEvery) {
  Open("Menu");
  Frames(30);
  EXPECT_FALSE(rt.frameNeededWithin().has_value()) << "the still menu counts no time";
  Open("Level2");
  Frames(2);
  ASSERT_TRUE(rt.frameNeededWithin().has_value());
  EXPECT_EQ(*rt.frameNeededWithin(), 0.0);
  // A load on its way needs the next frame.
  rt.LoadScene("Menu");
  EXPECT_EQ(rt.frameNeededWithin().value_or(-1), 0.0);
}

class PhoneDaily : public dailytest::DailyScene {};

TEST_F(PhoneDaily, TheTimeLeftAsksForTheFrameOfItsNextMinuteAndARunForEvery) {
  SaveRecord(0, std::chrono::hours(1) + std::chrono::seconds(20), 12);
  Open();
  EXPECT_TRUE(TickOnTap(rt)) << "the start dialog times nothing";
  PressAndRelease("StartModal/Card/StartButton");
  ASSERT_TRUE(Find("TimeTillChargingModal").shownSelf());
  Frames(static_cast<int>(Runtime::kPressHoldAfterDialog / kDt) + 2);  // a dialog just shown counts frames
  // Eight hours, 59 minutes and 40 seconds left: the text turns to "8h 58m" in 41 seconds.
  ASSERT_TRUE(rt.frameNeededWithin().has_value());
  EXPECT_EQ(*rt.frameNeededWithin(), 41.0);
  EXPECT_EQ(TextOf("TimeTillChargingModal/Card/TimeTillChargingInfo"), "8h 59m");
  EXPECT_TRUE(TickOnTap(rt));
  PressAndRelease("TimeTillChargingModal/Card/BackButton");
  ASSERT_TRUE(Find("StartModal").shownSelf());
  Frames(static_cast<int>(Runtime::kPressHoldAfterDialog / kDt) + 2);
  // With no run left, the start dialog's Start shows the same time, and wakes for its minute too.
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Next run in 8h 59m");
  ASSERT_TRUE(rt.frameNeededWithin().has_value());
  EXPECT_EQ(*rt.frameNeededWithin(), 41.0);
}

TEST_F(PhoneDaily, TheStartDialogWithRunsLeftAsksForNoFrame) {
  SaveRecord(2, std::chrono::hours(1), 12);
  Open();
  Frames(static_cast<int>(Runtime::kPressHoldAfterDialog / kDt) + 2);
  ASSERT_TRUE(Find("StartModal").shownSelf());
  EXPECT_FALSE(rt.frameNeededWithin().has_value());
}

TEST_F(PhoneDaily, ARunNeedsEveryFrameAndItsLanesNeverTick) {
  Open();
  PressAndRelease("StartModal/Card/StartButton");
  ASSERT_TRUE(game->gameIsRunning);
  Frames(2);
  EXPECT_EQ(rt.frameNeededWithin().value_or(-1), 0.0);
  EXPECT_FALSE(TickOnTap(rt));
  EXPECT_TRUE(ScreenStaysAwake(rt));
}

}  // namespace
}  // namespace tav
