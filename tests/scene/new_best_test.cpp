// "New best!" on the end panel's extra line: an attempt quicker than every earlier finished
// attempt of its level, with by how much, never on a first attempt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

// Each case saves a history of finished attempts, opens the level, puts a ready-made attempt into
// the game UI and has the end prepared, then reads the kind and text of the extra line. No round
// is played.
class NewBestTest : public ::testing::Test, public testing::SceneWorld {
 protected:
  NewBestTest() : SceneWorld(29) {}
};

TEST_F(NewBestTest, OnlyAnAttemptQuickerThanEveryEarlierOneOfItsLevelIsANewBest) {
  struct Case {
    const char* name;
    // Level 1 is the scene "Level2" opened below; 0 and 2 are other levels, whose quicker results
    // must not count.
    std::vector<std::pair<int, int>> earlier;  // level, result
    const char* language;
    const char* line;  // none: no line
  } cases[] = {
      {"a first attempt", {}, "en", nullptr},
      {"a first attempt beside other levels' quicker ones", {{0, 10}, {2, 20}}, "en", nullptr},
      {"quicker than every earlier one", {{1, 52}, {1, 45}, {0, 10}}, "en", "New best! −0:05"},
      {"in German", {{1, 41}}, "de", "Neue Bestzeit! −0:01"},
      {"as quick as the best", {{1, 40}}, "en", nullptr},
      {"slower than the best", {{1, 60}, {1, 38}}, "en", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AchievementsData h;
    for (auto [level, result] : c.earlier) {
      // The three lists run in parallel: one index is one finished attempt.
      h.levelIds.push_back(level);
      h.achievementsSortingIds.push_back(result);
      h.achievementsTexts.push_back(ResultText(result));
    }
    ASSERT_TRUE(SaveSystem::SaveAchievementsData(h));
    SettingData s;
    s.repeatTraining = 5;
    s.countdown = false;
    s.language = std::string(c.language);
    SaveSystem::SaveSettingData(s);
    Open("Level2");
    Frames(1);
    GameUI& g = Get<GameUI>();
    // Five equal rounds, as many as repeatTraining, give a result of 40. Against 52 and 45 the
    // best is 45, so the line shows 45 - 40 = 5 seconds.
    g.attempt = Attempt(std::vector<std::int32_t>(5, 40));
    g.PrepareEnd(1);
    Frames(1);
    if (c.line) {
      EXPECT_EQ(g.endLineKind(), EndLineKind::NewBest);
      EXPECT_EQ(g.endLineText->text->text, c.line);
    } else {
      // Covers the tie too: 40 against 40 leaves the kind empty.
      EXPECT_FALSE(g.endLineKind());
    }
  }
}

}  // namespace
}  // namespace tav
