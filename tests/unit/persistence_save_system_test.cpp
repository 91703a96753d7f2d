// SaveSystem: defaults on a fresh install, records that load back equal, damaged files moved
// aside with one log line, and hand-edited values read as the nearest sound value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/record_codec.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// SaveSystem is static and shared by the whole process, so SetUp points it at a new temporary
// directory and a new log before each test. Without that, files and log lines from one test would
// reach the next. The log collects what SaveSystem reports, and many tests use an empty log as
// proof that nothing was treated as damage.
class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveSystem::ResetForTests(dir.str(), [this](std::string_view line) { log.emplace_back(line); });
  }
  // Sorted because a directory iterator gives names in no fixed order, while the tests compare
  // against a fixed list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing::TempDir dir;
  std::vector<std::string> log;
};

TEST_F(SaveSystemTest, FreshInstallLoadsDefaultsAndCreatesNoFile) {
  const SettingData s = SaveSystem::LoadSettingData();
  EXPECT_EQ(s.repeatTraining, 5);
  EXPECT_TRUE(s.countdown);
  EXPECT_EQ(s.language, NullableString("en"));
  const MenuData m = SaveSystem::LoadMenuData();
  EXPECT_EQ(m.levelsUnlocked, std::vector<std::int32_t>{0});
  EXPECT_TRUE(m.levelsDone.empty());
  const AchievementsData a = SaveSystem::LoadAchievementsData();
  EXPECT_TRUE(a.achievementsTexts.empty() && a.achievementsSortingIds.empty() && a.levelIds.empty());
  const InterstitialData i = SaveSystem::LoadInterstitialData();
  EXPECT_EQ(i.adFrequency, 5);
  EXPECT_EQ(i.menuVisitsFromGameSinceLastInterstitial, 0);
  const DailyReactionPlatformerData d = SaveSystem::LoadDailyReactionPlatformerData();
  EXPECT_EQ(d.runsLeft, 3);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, NullableString("01.01.2000 00:00:00"));
  EXPECT_EQ(d.recordInSeconds, 0);
  EXPECT_TRUE(d.canRechargeRuns);
  // Loading alone must not write: the defaults are handed out without being stored.
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(SaveSystemTest, PathsAreTheDataDirectoryAndTheFileNames) {
  EXPECT_EQ(SaveSystem::settingDataPath(), dir.str() + "/setting.data");
  EXPECT_EQ(SaveSystem::menuDataPath(), dir.str() + "/menu.data");
  EXPECT_EQ(SaveSystem::achievementsDataPath(), dir.str() + "/achievements.data");
  EXPECT_EQ(SaveSystem::interstitialDataPath(), dir.str() + "/interstitial.data");
  EXPECT_EQ(SaveSystem::dailyReactionPlatformerDataPath(), dir.str() + "/dailyReactionPlatformer.data");
  // The app's Configure after the first use does not move them.
  SaveSystem::Configure("/somewhere/else", {});
  EXPECT_EQ(SaveSystem::settingDataPath(), dir.str() + "/setting.data");
}

TEST_F(SaveSystemTest, SavedRecordsLoadBackEqual) {
  // 20 is the top of the range that loading clamps to; a larger number would not come back equal.
  SettingData s{20, false, std::nullopt};
  // The levels are deliberately out of numeric order, since the order in the list has to survive
  // the round trip.
  MenuData m{{0, 5, 1, 2, 3, 4, 25, 6, 7}, {3, 0, 1}};
  // All three arrays have seven entries. With unequal lengths the load would cut them and move the
  // file aside, and the comparison would fail.
  AchievementsData a{{"0:45", std::nullopt, "12:34", "0:45", std::nullopt, std::nullopt, "ÿ-ü漢"},
                     {45, 0, 1234, 45, 0, 0, 7},
                     {0, 1, 2, 3, 4, 5, 25}};
  InterstitialData i{9, 123456};
  // A negative count of runs comes back unchanged: unlike the repetitions in the settings, it is
  // not clamped.
  DailyReactionPlatformerData d{-1, std::nullopt, 2147483647, false};
  SaveSystem::SaveSettingData(s);
  SaveSystem::SaveMenuData(m);
  SaveSystem::SaveAchievementsData(a);
  SaveSystem::SaveInterstitialData(i);
  SaveSystem::SaveDailyReactionPlatformerData(d);
  EXPECT_EQ(SaveSystem::LoadSettingData(), s);
  EXPECT_EQ(SaveSystem::LoadMenuData(), m);
  EXPECT_EQ(SaveSystem::LoadAchievementsData(), a);
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), i);
  EXPECT_EQ(SaveSystem::LoadDailyReactionPlatformerData(), d);
  // Only the five records: no temporary file is left behind.
  EXPECT_EQ(Files(), (std::vector<std::string>{"achievements.data", "dailyReactionPlatformer.data", "interstitial.data",
                                               "menu.data", "setting.data"}));
  EXPECT_TRUE(log.empty());
}

TEST_F(SaveSystemTest, TwoLoadsAreIndependentUntilSaved) {
  MenuData first = SaveSystem::LoadMenuData();
  MenuData second = SaveSystem::LoadMenuData();
  // Changes only this copy. The second copy must keep its single level both before and after the
  // save, so a load hands out a value and not a view of shared state.
  first.levelsUnlocked.push_back(1);
  EXPECT_EQ(second.levelsUnlocked, std::vector<std::int32_t>{0});
  SaveSystem::SaveMenuData(first);
  EXPECT_EQ(second.levelsUnlocked, std::vector<std::int32_t>{0});
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(SaveSystemTest, DamagedFileLoadsDefaultsIsMovedAsideAndLoggedOnce) {
  const std::string path = SaveSystem::settingDataPath();
  const std::string junk = "not a record at all";
  testing::WriteFile(path, junk);
  EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("setting.data.corrupt"), std::string::npos) << log[0];
  // The file is moved, not copied. Were it left in place, the next load would find the same damage
  // and log it again.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(testing::ReadFile(path + ".corrupt"), junk);
  // The next load finds no file: defaults, and nothing more in the log.
  EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(SaveSystemTest, MovingAsideNeverOverwritesAnOlderCopy) {
  const std::string path = SaveSystem::menuDataPath();
  // Each load moves the damaged file away, so each round writes a new one at the same path. The
  // copies become .corrupt, .corrupt.1 and .corrupt.2, and the oldest keeps the plain name.
  for (int n = 0; n < 3; ++n) {
    testing::WriteFile(path, "damage " + std::to_string(n));
    EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{});
  }
  EXPECT_EQ(testing::ReadFile(path + ".corrupt"), "damage 0");
  EXPECT_EQ(testing::ReadFile(path + ".corrupt.1"), "damage 1");
  EXPECT_EQ(testing::ReadFile(path + ".corrupt.2"), "damage 2");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[2].find("menu.data.corrupt.2"), std::string::npos) << log[2];
}

TEST_F(SaveSystemTest, AnotherRecordsClassCountsAsDamage) {
  // A settings record in the progress file.
  testing::WriteFile(SaveSystem::menuDataPath(), EncodeRecord(SettingData{}));
  // The file is well formed and only its class is wrong, so it passes as a record but not as this
  // one. The log line names the class that was found.
  EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("SettingData"), std::string::npos) << log[0];
  EXPECT_TRUE(fs::exists(SaveSystem::menuDataPath() + ".corrupt"));
}

// A file's class name is the file's own text: it reaches the log with its escape sequences
// written out, never as a command to the terminal.
TEST_F(SaveSystemTest, NamesFromAFileReachTheLogEscaped) {
  std::string bytes = EncodeRecord(SettingData{});
  const std::string name = "SettingData";
  const std::string hostile = "Se\x1b[2J\xc2\x9b" "tDa";  // as long as the name: the prefix stays right
  ASSERT_EQ(hostile.size(), name.size());
  // Swaps the name inside finished bytes. The equal length matters because the text is stored
  // behind a length prefix, and a mismatch would shift everything after it and test a different
  // kind of damage.
  bytes.replace(bytes.find(name), name.size(), hostile);
  testing::WriteFile(SaveSystem::settingDataPath(), bytes);
  EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{});
  ASSERT_EQ(log.size(), 1u);
  // Looks for the raw bytes, 1b for the escape character and 9b for the second byte of U+009B,
  // which terminals may also take as the start of a command.
  EXPECT_EQ(log[0].find_first_of("\x1b\x9b"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("Se\\x1b[2J\\u009btDa"), std::string::npos) << log[0];
}

// Saved values outside 3 to 20 come back as the nearer end: 2 loads as 3 and 21 as 20. The empty
// log at the end shows that such a value is corrected quietly and does not cost the player the
// file.
TEST_F(SaveSystemTest, RepetitionsAreClampedIntoTheirRange) {
  struct Case {
    std::int32_t stored, loaded;
  };
  // The lowest 32-bit value is spelled as a subtraction because 2147483648 does not fit an int
  // literal.
  for (Case c : {Case{-2147483647 - 1, 3}, Case{0, 3}, Case{2, 3}, Case{3, 3}, Case{12, 12}, Case{20, 20}, Case{21, 20},
                 Case{2147483647, 20}}) {
    SaveSystem::SaveSettingData(SettingData{c.stored, true, "fr"});
    EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, c.loaded) << c.stored;
  }
  EXPECT_TRUE(log.empty());
}

// A hand-edited history whose arrays differ in length: the file is kept aside as a damaged one is,
// and the history goes on with the common length, saved at once so that it is kept aside once.
TEST_F(SaveSystemTest, UnequalHistoryArraysAreKeptAsideAndCutToTheCommonLength) {
  const std::string path = SaveSystem::achievementsDataPath();
  // Lengths 3, 2 and 4. The shortest decides, so two entries remain: "1:00" and the level ids 3
  // and 4 are dropped. Saving does not even the arrays out, which is how the test gets such a
  // file.
  SaveSystem::SaveAchievementsData(AchievementsData{{"0:45", "0:50", "1:00"}, {45, 50}, {1, 2, 3, 4}});
  const std::string original = testing::ReadFile(path);
  const AchievementsData common{{"0:45", "0:50"}, {45, 50}, {1, 2}};
  EXPECT_EQ(SaveSystem::LoadAchievementsData(), common);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("achievements.data.corrupt"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("3 texts, 2 results, 4 level ids"), std::string::npos) << log[0];
  // The copy holds the bytes from before the cut, so the dropped entries can still be found there.
  EXPECT_EQ(testing::ReadFile(path + ".corrupt"), original);
  // The first load already saved the cut history, so these loads find equal arrays and add neither
  // a log line nor another copy.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SaveSystem::LoadAchievementsData(), common);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"achievements.data", "achievements.data.corrupt"}));

  // One empty array makes the common length 0, so the whole history loads as empty. The earlier
  // copy still holds the plain name, so this one becomes .corrupt.1.
  SaveSystem::SaveAchievementsData(AchievementsData{{"0:45"}, {}, {1}});
  EXPECT_EQ(SaveSystem::LoadAchievementsData(), AchievementsData{});
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(fs::exists(path + ".corrupt.1"));
}

// Null has to stay distinct from the defaults, which are "en" and a date: a null that was read as
// "not set" would come back as one of those.
TEST_F(SaveSystemTest, NullStringsStayNull) {
  SaveSystem::SaveDailyReactionPlatformerData(DailyReactionPlatformerData{2, std::nullopt, 14, true});
  EXPECT_EQ(SaveSystem::LoadDailyReactionPlatformerData().lastTimeWhenPlayerGot2RunsLeft, std::nullopt);
  SaveSystem::SaveSettingData(SettingData{5, true, std::nullopt});
  EXPECT_EQ(SaveSystem::LoadSettingData().language, std::nullopt);
}

TEST_F(SaveSystemTest, SaveIntoAMissingDirectoryCreatesIt) {
  const std::string sub = dir.str() + "/a/b";
  // Points SaveSystem at a path two levels below the directory the fixture made, neither of which
  // exists yet.
  SaveSystem::ResetForTests(sub, [this](std::string_view line) { log.emplace_back(line); });
  SaveSystem::SaveInterstitialData(InterstitialData{3, 1});
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), (InterstitialData{3, 1}));
  EXPECT_TRUE(log.empty());
}

TEST_F(SaveSystemTest, AFailedSaveKeepsTheOldRecordAndSaysSoOnce) {
  SaveSystem::SaveInterstitialData(InterstitialData{3, 1});
  std::vector<SaveSystem::SaveProblem> told;
  // Registered after the first, successful save, so the list can only hold problems from the saves
  // below.
  SaveSystem::OnSaveProblem([&](SaveSystem::SaveProblem p) { told.push_back(p); });
  {
    // No file may grow beyond a few bytes: every write fails, for root as well.
    testing::FileSizeLimit limit(8);
    // Each save has different content but fails for the same reason. The fifty failures must give
    // one log line and one call to the handler, not fifty.
    for (int i = 0; i < 50; ++i) SaveSystem::SaveInterstitialData(InterstitialData{7, i});
  }
  // The old values survive because a failed write does not touch the existing file.
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), (InterstitialData{3, 1}));
  ASSERT_EQ(log.size(), 1u) << "one line for fifty failures of the same cause";
  EXPECT_NE(log[0].find("interstitial.data"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("the old record stays"), std::string::npos) << log[0];
  EXPECT_EQ(told, std::vector<SaveSystem::SaveProblem>{SaveSystem::SaveProblem::Failed});
  EXPECT_EQ(Files(), std::vector<std::string>{"interstitial.data"}) << "no temporary file is left behind";
  // The limit ended with the block above, so saving works again: a run of failures does not switch
  // it off.
  SaveSystem::SaveInterstitialData(InterstitialData{7, 7});
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), (InterstitialData{7, 7}));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// A program that never gives the records a data directory (a test or a benchmark that forgot)
// leaves no record file where it was started, reads none from there, and says so once.
TEST(SaveSystemUnconfigured, SavesNothingReadsNothingAndSaysSoOnce) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  // The working directory belongs to the whole process, so it is remembered here and put back
  // before the temporary directory goes away.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // A record a program started here might have found.
  SettingData stray;
  // 17 lies within the allowed range and differs from the default of 5, so reading the stray file
  // would show in the result and not be hidden by clamping.
  stray.repeatTraining = 17;
  { std::ofstream(dir.path() / "setting.data", std::ios::binary) << EncodeRecord(stray); }
  SaveSystem::UnconfigureForTests();
  ::testing::internal::CaptureStderr();
  // All five kinds of record are saved without a directory, followed by two loads and a claim, so
  // that the single message is tested across the different calls and not only for one.
  SettingData s;
  s.repeatTraining = 9;
  SaveSystem::SaveSettingData(s);
  SaveSystem::SaveMenuData(MenuData{{0, 1}, {0}});
  SaveSystem::SaveAchievementsData(AchievementsData{{"0:45"}, {45}, {1}});
  SaveSystem::SaveInterstitialData(InterstitialData{3, 1});
  SaveSystem::SaveDailyReactionPlatformerData(DailyReactionPlatformerData{});
  EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{}) << "the file in the working directory is not read";
  EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{});
  // With no directory there is nothing to lock, and the claim reports that instead of failing.
  EXPECT_EQ(SaveSystem::ClaimDataDirectory().ownership, SaveSystem::Ownership::Unlocked);
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> files;
  // Collected while the test is still in this directory and after all the calls, so any file
  // written by a relative path would be in the list.
  for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
  fs::current_path(before);
  EXPECT_EQ(files, std::vector<std::string>{"setting.data"}) << "nothing written beside the stray record";
  EXPECT_NE(said.find("no data directory"), std::string::npos) << said;
  // The first and the last place where the text occurs are the same, so it occurs exactly once.
  EXPECT_EQ(said.find("no data directory"), said.rfind("no data directory")) << "said once: " << said;
  EXPECT_TRUE(SaveSystem::settingDataPath().empty());

  // Given a directory now, the records go there (nothing was read or written before).
  SaveSystem::Configure(dir.str() + "/records", {});
  // Unlike in PathsAreTheDataDirectoryAndTheFileNames, where a late Configure changes nothing,
  // this one takes effect, since no directory had been set. The earlier save of 9 was dropped, so
  // the record has to be saved again.
  SaveSystem::SaveSettingData(s);
  EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, 9);
  EXPECT_TRUE(fs::exists(dir.path() / "records" / "setting.data"));
  // Replaces the directory configured above, so that this test's setting does not stay in the
  // shared state for whatever runs next.
  SaveSystem::ResetForTests(dir.str());
}

}  // namespace
}  // namespace tav
