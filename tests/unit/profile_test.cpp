// The game's record operations: each loads the record it needs, changes it and saves it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "common/profile.h"
#include "i18n/language.h"
#include "persistence/save_system.h"
#include "support/test_support.h"
#include "persistence/daily_platformer_data.h"
#include "persistence/interstitial_data.h"
#include "persistence/menu_data.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

// Each test runs on its own temporary directory, which SetUp hands to SaveSystem, so no record
// carries over from one test to the next. The tests seed a record or start without one, call
// Profile, and then load the record again through SaveSystem, so what is checked is what was saved
// and not only what a call returned.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveSystem::ResetForTests(dir.str()); }
  testing::TempDir dir;
};

TEST_F(ProfileTest, AMenuVisitIsCountedAndSavedAndTheAdvertIsDueAtTheFrequency) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t frequency, visits;
    std::int32_t visitsAfter;
    // Passing the frequency is not enough: 100 visits at frequency 9 become 101 and no advert is
    // due, while 4 at frequency 5 become 5 and one is. A count already at kMax stays there instead
    // of overflowing and is due, and a frequency of 0 or -3 is due at the first visit.
    bool due;
  } cases[] = {
      {5, 3, 4, false}, {5, 4, 5, true},  {1, 0, 1, true},     {9, 100, 101, false}, {12, 20, 21, false},
      {5, kMax, kMax, true}, {0, 0, 1, true}, {8, 7, 8, true}, {-3, 0, 1, true},
  };
  for (const auto& c : cases) {
    SaveSystem::SaveInterstitialData({c.frequency, c.visits});
    const Profile::MenuVisit visit = Profile::CountMenuVisit();
    EXPECT_EQ(visit.adFrequency, c.frequency);
    EXPECT_EQ(visit.advertDue, c.due) << c.frequency << " after " << c.visits;
    EXPECT_EQ(SaveSystem::LoadInterstitialData(), (InterstitialData{c.frequency, c.visitsAfter}));
  }
  Profile::ResetMenuVisits();
  // The -3 is left from the last case above, so a reset clears the count and keeps the frequency;
  // a case added at the end changes this value.
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), (InterstitialData{-3, 0}));
}

TEST_F(ProfileTest, ProgressAndUnlocks) {
  EXPECT_TRUE(Profile::LevelUnlocked(0));
  EXPECT_FALSE(Profile::LevelUnlocked(1));
  EXPECT_FALSE(std::filesystem::exists(SaveSystem::menuDataPath())) << "reading saves nothing";
  // A change that changes nothing is saved all the same.
  EXPECT_FALSE(Profile::ChangeProgress([](MenuData&) { return false; }));
  EXPECT_TRUE(std::filesystem::exists(SaveSystem::menuDataPath()));
  EXPECT_TRUE(Profile::ChangeProgress([](MenuData& d) {
    d.levelsDone = {0, 3};
    return true;
  }));
  Profile::UnlockLevel(7);
  EXPECT_TRUE(Profile::LevelUnlocked(7));
  Profile::CatchUpUnlocks(26);
  // Each finished level unlocks the one after it, 0 giving 1 and 3 giving 4, appended behind the 7
  // unlocked earlier.
  EXPECT_EQ(SaveSystem::LoadMenuData(), (MenuData{{0, 7, 1, 4}, {0, 3}}));
}

TEST_F(ProfileTest, TheLanguageAndTheDailyRefill) {
  EXPECT_EQ(Profile::Language(), std::optional<int>(kEn));
  Profile::SetLanguage("de");
  EXPECT_EQ(Profile::Language(), std::optional<int>(kDe));
  EXPECT_EQ(Profile::LanguageOrEnglish(), kDe);
  Profile::SetLanguage("xx");
  EXPECT_EQ(Profile::Language(), std::nullopt);
  EXPECT_EQ(Profile::LanguageOrEnglish(), kEn);
  // The unknown code is stored as given; only reading it falls back to English.
  EXPECT_EQ(SaveSystem::LoadSettingData().language, NullableString("xx"));

  DailyReactionPlatformerData d;
  d.runsLeft = 0;
  d.lastTimeWhenPlayerGot2RunsLeft = std::string("24.12.2026 08:00:00");
  Profile::SaveDailyRecord(d);
  Profile::RechargeDailyRuns();
  const DailyReactionPlatformerData after = SaveSystem::LoadDailyReactionPlatformerData();
  EXPECT_EQ(after.runsLeft, 3);
  EXPECT_FALSE(after.canRechargeRuns);
  EXPECT_EQ(after.lastTimeWhenPlayerGot2RunsLeft, d.lastTimeWhenPlayerGot2RunsLeft) << "the window stays";
}

}  // namespace
}  // namespace tav
