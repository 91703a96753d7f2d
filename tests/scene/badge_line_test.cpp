// A badge earned shows once, in the end panel's extra line or the daily test's end dialog, in the
// player's language; the round log keeps it, so it never shows again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "daily_fixture.h"
#include "habit/badges.h"
#include "levelflow/game_ui.h"
#include "persistence/menu_data.h"
#include "persistence/round_log.h"
#include "persistence/setting_data.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"

namespace tav {
namespace {

class BadgeLine : public ::testing::Test, public testing::SceneWorld {
 protected:
  BadgeLine() : SceneWorld(29) {
    log = std::make_unique<RoundLog>(dir.str(), RoundLog::Options{});
    RoundLog::SetActive(log.get());
  }
  ~BadgeLine() override { RoundLog::SetActive(nullptr); }

  // An attempt at level 2 whose rounds all give `result`, ended as the level ends one.
  GameUI& Play(int result, const char* language) {
    SettingData s;
    s.repeatTraining = 5;
    s.countdown = false;
    s.language = std::string(language);
    SaveSystem::SaveSettingData(s);
    Open("Level2");
    Frames(1);
    GameUI& g = Get<GameUI>();
    g.StartLevel();
    g.attempt = Attempt(std::vector<std::int32_t>(5, result));
    g.PrepareEnd(1);
    Frames(1);
    return g;
  }
  std::vector<std::string> Kept() {
    std::vector<std::string> ids;
    for (const EarnedBadge& b : log->Badges()) ids.push_back(b.id);
    return ids;
  }
  std::unique_ptr<RoundLog> log;
};

TEST_F(BadgeLine, APassShowsItsBadgeOnceAndAFarQuickerOneNamesTheRarerBadge) {
  GameUI& first = Play(60, "en");  // over the target (0:45): nothing earned
  EXPECT_FALSE(first.endLineKind());
  EXPECT_TRUE(Kept().empty());

  GameUI& pass = Play(40, "de");  // a pass, and a new best too: the new best has the line
  EXPECT_EQ(pass.endLineKind(), EndLineKind::NewBest);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"level-2"}));

  GameUI& same = Play(40, "en");  // passed again, no quicker: nothing new
  EXPECT_FALSE(same.endLineKind());

  // Far past the target and quicker than before: the new best holds the line, the badge is kept.
  GameUI& sharp = Play(30, "en");
  EXPECT_EQ(sharp.endLineKind(), EndLineKind::NewBest);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"level-2", "sharp-reaction"}));
}

TEST_F(BadgeLine, TheBadgeTakesTheLineWhenNothingOutranksIt) {
  GameUI& g = Play(30, "de");  // a first attempt: no new best, two badges
  EXPECT_EQ(g.endLineKind(), EndLineKind::Badge);
  EXPECT_EQ(g.endLineText->text->text, "Abzeichen: Blitzreflexe +1");
  EXPECT_TRUE(g.endLine->ShownInHierarchy());
  // A standing offered later gives way to it.
  EXPECT_FALSE(g.OfferEndLine(EndLineKind::Standing, "x"));
  GameUI& again = Play(30, "de");
  EXPECT_FALSE(again.endLineKind());
}

}  // namespace

namespace dailytest {
namespace {

class DailyBadge : public DailyScene {
 protected:
  DailyBadge() {
    log = std::make_unique<RoundLog>(dir.str(), RoundLog::Options{});
    RoundLog::SetActive(log.get());
  }
  ~DailyBadge() override { RoundLog::SetActive(nullptr); }
  std::string EndWith(float seconds) {
    Open();
    ui->StartGame();
    EXPECT_TRUE(game->gameIsRunning);
    RunFor(seconds, 0.1f);
    HitLane(0);
    rt.Step(0);
    EXPECT_TRUE(Shown("EndModal"));
    return TextOf("EndModal/Card/TodayRank");
  }
  std::unique_ptr<RoundLog> log;
};

TEST_F(DailyBadge, BeatingARecordShowsItsBadgeOnceInTheEndDialog) {
  SaveRecord(3, std::chrono::hours(24), 0);
  EXPECT_EQ(EndWith(4.2f), "");  // the first run sets a record over nothing
  EXPECT_EQ(EndWith(3.1f), "");
  EXPECT_EQ(EndWith(6.5f), "Badge: Record broken");
  SaveRecord(3, std::chrono::hours(24), 6);
  EXPECT_EQ(EndWith(9.5f), "");  // beaten again: the badge is had
  // A rank that comes later leaves the badge's line alone (and shows where there is none).
  SaveRecord(3, std::chrono::hours(24), 20);
  EXPECT_EQ(EndWith(1.2f), "");
  ui->ShowTodayRank(3, 40);
  EXPECT_NE(TextOf("EndModal/Card/TodayRank"), "");
}

}  // namespace
}  // namespace dailytest
}  // namespace tav
