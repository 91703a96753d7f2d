// The statistics page and the skill profile in the menu scene, built headless: opened from the
// history page, what they show from a real round log and where there is none, and the Copy
// choice that offers every round.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/catalogue.h"
#include "menu/menu.h"
#include "menu/stats_page.h"
#include "menu/stats_texts.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

// Builds attempts with known results, writes them to a round log in a temporary directory and
// checks what the menu's statistics pages make of them. Played turns a list of round results into
// one finished attempt, and OpenFromHistory points the page at a log and opens it by tapping
// through the history page. The log has to be written and its path set before the frame that
// follows the opening, because that frame reads it. Expected texts are compared in the stored
// language, so a test that changes the language does so before the scene is opened.
LoggedAttempt Played(int level, std::int64_t started, std::vector<int> rounds) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = started;
  a.endedUtc = started + 30;
  a.utcOffsetMinutes = 60;
  a.roundsAskedFor = static_cast<int>(rounds.size());
  // The level id is used directly as an index into the catalogue, so it must be a valid position
  // there.
  a.target = kLevels[static_cast<std::size_t>(level)].achievementToReach;
  int sum = 0, i = 0;
  for (int r : rounds) {
    LoggedRound lr;
    lr.round = ++i;
    lr.result = r;
    // Results are in hundredths of a second: 40 becomes 0.4 s.
    lr.seconds = r / 100.0;
    sum += r;
    a.rounds.push_back(lr);
  }
  // Integer division drops the remainder: {41, 52} sums to 93 and gives 46. An empty list would
  // divide by zero, so callers pass at least one round.
  a.result = sum / static_cast<int>(rounds.size());
  // A lower result is better, and one equal to the target still passes.
  a.passed = *a.result <= a.target;
  return a;
}

class StatsScene : public ::testing::Test, public testing::SceneWorld {
 protected:
  StatsScene() : SceneWorld(1, {}) {}
  // Leaves the page open with its log already read: the tap opens it and the last frame does the
  // reading. An empty from keeps the page's own log path. The tap is checked with EXPECT because
  // ASSERT needs a function returning void, so a missed tap is recorded but the test runs on.
  StatsPage& OpenFromHistory(int level, const std::string& from) {
    Open("Menu");
    StatsPage& page = Get<StatsPage>();
    if (!from.empty()) page.logPath = from + "/" + RoundLog::kFileName;
    Get<Menu>().OpenHistoryPage(level);
    Frames(1);
    EXPECT_TRUE(TapIfOnTop(Find("HistoryPage/Card/StatsButton")));
    Frames(1);
    return page;
  }
  // GoogleTest constructs the fixture anew for each test, so no test sees rounds logged by
  // another.
  testing::TempDir logDir;
};

TEST_F(StatsScene, WithoutARoundLogThePageSaysNoRoundsAreKeptYet) {
  StatsPage& page = OpenFromHistory(1, "");
  EXPECT_TRUE(Find("Statistics/StatsPage").ShownInHierarchy());
  EXPECT_TRUE(Find("Statistics/StatsPage/Card/NoRounds").ShownInHierarchy());
  EXPECT_FALSE(Find("Statistics/StatsPage/Card/Figures").ShownInHierarchy());
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/NoRounds/Title"), statstext::kNoRounds[kEn]);
  EXPECT_FALSE(page.stats().kept);
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/StatsPage/Card/SkillsButton")));
  Frames(1);
  EXPECT_TRUE(Find("Statistics/SkillProfilePage/Card/NoRounds").ShownInHierarchy());
  // The skill profile was opened from the statistics page and lies over it, so it has to close
  // first for the next tap to reach the button beneath.
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/SkillProfilePage/Card/CloseButton")));
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/StatsPage/Card/CloseButton")));
  EXPECT_FALSE(Find("Statistics/StatsPage").ShownInHierarchy());
  EXPECT_TRUE(Find("HistoryPage").ShownInHierarchy());  // back where it was opened from
}

TEST_F(StatsScene, TheFiguresOfTheLevelFromItsRoundsInThePlayersLanguage) {
  {
    // The inner block destroys the log object before the page opens the same file.
    RoundLog log(logDir.str(), {});
    // The four attempts start an hour apart and average 50, 51, 52 and 53, so the best is 50 and
    // the median falls between 51 and 52.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(log.Write(Played(1, 1798000000 + i * 3600, {40 + i, 50 + i, 60 + i})));
    ASSERT_TRUE(log.Write(Played(2, 1798000000, {90, 90, 90})));  // another level's
  }
  ChangeSettings([](SettingData& s) { s.language = "de"; });
  StatsPage& page = OpenFromHistory(1, logDir.str());
  EXPECT_TRUE(Find("Statistics/StatsPage/Card/Figures").ShownInHierarchy());
  EXPECT_EQ(page.stats().attempts, 4);
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/BestValue"), "0:50");
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/MedianValue"), "0:51");  // 50..53
  // Four attempts with six still to come: the band needs ten. The trend below asks for 16 more, so
  // it needs twenty.
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/Band"), "10–90 %: noch 6");
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/RoundsPanel/RoundsTitle"), "Runden: 12");
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/RoundsPanel/Fails"), "Fehler: 0");
  EXPECT_NE(TextOf("Statistics/StatsPage/Card/Figures/Trend").find("noch 16"), std::string::npos);
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Title"), "Statistik");
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/StatsPage/Card/SkillsButton")));
  Frames(1);
  EXPECT_TRUE(Find("Statistics/SkillProfilePage/Card/Figures").ShownInHierarchy());
  // Level 2 (reaction, target 0:45) at a median of 0:51: 88.
  EXPECT_EQ(TextOf("Statistics/SkillProfilePage/Card/Figures/Score0"), "88");
  EXPECT_EQ(TextOf("Statistics/SkillProfilePage/Card/Figures/Change1"), statstext::kNoScore[kDe]);
}

// A page shows in the frame it is opened in, with its captions and without figures; the log is
// read in the next frame, and then not again while the page stays open.
TEST_F(StatsScene, APageShowsAtOnceAndReadsTheLogInTheFrameAfter) {
  {
    RoundLog log(logDir.str(), {});
    // The averages are 45, 46 and 47, which makes 0:45 the best value checked at the end.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(log.Write(Played(1, 1798000000 + i * 3600, {40 + i, 50 + i})));
  }
  Open("Menu");
  StatsPage& page = Get<StatsPage>();
  page.logPath = logDir.str() + "/" + RoundLog::kFileName;
  Get<Menu>().OpenHistoryPage(1);
  Frames(1);
  // The order matters: the second button sits on the page that the first case opens.
  struct Case {
    const char* button;
    const char* page;
  } cases[] = {{"HistoryPage/Card/StatsButton", "Statistics/StatsPage"},
               {"Statistics/StatsPage/Card/SkillsButton", "Statistics/SkillProfilePage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // No Frames call may come between this tap and the checks up to the reading flag, since the
    // next frame reads the log and brings up the figures.
    ASSERT_TRUE(TapIfOnTop(Find(c.button)));
    EXPECT_TRUE(Find(c.page).ShownInHierarchy());
    EXPECT_EQ(TextOf(std::string(c.page) + "/Card/Title"),
              std::string(c.page).find("Skill") != std::string::npos ? statstext::kSkillProfile[kEn]
                                                                    : statstext::kStatistics[kEn]);
    EXPECT_FALSE(Find(std::string(c.page) + "/Card/Figures").ShownInHierarchy());
    // Until the log is read the page must not claim that there are no rounds either.
    EXPECT_FALSE(Find(std::string(c.page) + "/Card/NoRounds").ShownInHierarchy());
    EXPECT_TRUE(page.reading());
    EXPECT_EQ(rt.frameNeededWithin(), std::optional<double>(0));  // a resting loop wakes for it
    Frames(1);
    EXPECT_TRUE(Find(std::string(c.page) + "/Card/Figures").ShownInHierarchy());
    EXPECT_FALSE(page.reading());
  }
  EXPECT_EQ(page.stats().attempts, 3);
  EXPECT_EQ(TextOf("Statistics/StatsPage/Card/Figures/BestValue"), "0:45");
  // Closed before it read: nothing is read later, and it opens afresh.
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/SkillProfilePage/Card/CloseButton")));
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/StatsPage/Card/CloseButton")));
  page.Open(1);
  // Closing in the same frame as opening drops the pending read; the frames after it would expose
  // one that was left behind.
  page.Close();
  Frames(3);
  EXPECT_FALSE(page.reading());
  EXPECT_FALSE(Find("Statistics/StatsPage").ShownInHierarchy());
}

TEST_F(StatsScene, CopyOffersTheResultsOrEveryRoundOfTheLevel) {
  {
    RoundLog log(logDir.str(), {});
    ASSERT_TRUE(log.Write(Played(1, 1798000000, {41, 52})));
    ASSERT_TRUE(log.Write(Played(3, 1798000000, {99, 98})));
  }
  StatsPage& page = OpenFromHistory(1, logDir.str());
  // The statistics page would cover the history page, and TapIfOnTop needs the Copy button
  // uncovered.
  page.Close();
  Frames(1);
  // Clearing here lets the checks below count and index just the calls caused by the copy.
  platform.recorder.calls.clear();
  ASSERT_TRUE(TapIfOnTop(Find("HistoryPage/Card/CopyButton")));
  EXPECT_TRUE(Find("Statistics/CopyChoice").ShownInHierarchy());
  EXPECT_TRUE(platform.recorder.calls.empty());  // nothing is copied before the choice
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/CopyChoice/Card/RoundsButton")));
  EXPECT_FALSE(Find("Statistics/CopyChoice").ShownInHierarchy());
  ASSERT_EQ(platform.recorder.calls.size(), 2u);
  const std::string& csv = platform.recorder.calls[0];
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(csv.rfind("clipboard attempt,level_id,", 0), 0u) << csv;
  int lines = 0;
  // Counting newlines counts lines only because the last row ends with one too; with level 3's
  // rounds the total would be 5.
  for (char c : csv) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 3);  // the header and level 1's two rounds, not level 3's
  EXPECT_EQ(platform.recorder.calls[1], std::string("notice ") + std::string(statstext::kRoundsCopied[kEn]));
}

}  // namespace
}  // namespace tav
