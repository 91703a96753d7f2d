// The spatial levels built headless and played through their tap targets: the numbers at the
// sides of the red dot (Level3).
#include <gtest/gtest.h>

#include <string>

#include "levelflow/game_ui.h"
#include "levels/spatial_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"

namespace tav {
namespace {

class SpatialLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  template <class L>
  L& Load(const std::string& scene) {
    Open(scene);
    ui = &Get<GameUI>();
    return Get<L>();
  }
  // From the start panel or between rounds: through the countdown until the level runs.
  template <class L>
  void StartRound(L& level) {
    if (ui->startPanel->shownSelf()) Tap(Find("StartButton"));
    for (int i = 0; i < 400 && !level.running; ++i) rt.Step(0.05f);
    ASSERT_TRUE(level.running);
  }
  GameUI* ui = nullptr;
};

void StoreLanguage(const std::string& code) {
  SettingData s = SaveSystem::LoadSettingData();
  s.language = code;
  SaveSystem::SaveSettingData(s);
}

// ---- PeripheralView ----

class PeripheralViewTest : public SpatialLevels {
 protected:
  PeripheralView& Level3() { return Load<PeripheralView>("Level3"); }
  // Frames of a sixtieth until the numbers show; the clock then stands at 0.
  void UntilNumbers(PeripheralView& level) {
    for (int i = 0; i < 400 && !level.showedNumbers; ++i) rt.Step(kDt);
    ASSERT_TRUE(level.showedNumbers);
    ASSERT_EQ(level.time, 0.0f);
  }
  int NumberOn(int side) { return std::stoi(TextOf(side == 1 ? "Number1" : "Number2")); }
  Object& Larger() { return Find(NumberOn(1) > NumberOn(2) ? "LeftNumber" : "RightNumber"); }
  Object& Smaller() { return Find(NumberOn(1) > NumberOn(2) ? "RightNumber" : "LeftNumber"); }
};

TEST_F(PeripheralViewTest, SceneStartSetsTargetBreakAndEmptyFields) {
  PeripheralView& level = Level3();
  EXPECT_EQ(ui->achievementToReach, 90);
  EXPECT_TRUE(level.breakPossible);
  EXPECT_EQ(TextOf("Description"),
            "Look at the red dot. Then 2 numbers appear on the right and left. Touch the larger one.");
  EXPECT_EQ(TextOf("Number1"), "");
  EXPECT_EQ(TextOf("Number2"), "");
  EXPECT_EQ(Find("FixationDot").image->color, PeripheralView::kFixationDot);
}

// The numbers come between 2.50 and 5.99 s into the round, in whole hundredths, always two
// different ones from 0 to 98; the larger one tapped 0.5 s later reports 50. Many rounds.
TEST_F(PeripheralViewTest, NumbersComeAfterTheWaitDifferAndTheLargerReportsTheTime) {
  PeripheralView& level = Level3();
  SettingData s = SaveSystem::LoadSettingData();
  s.repeatTraining = 20;
  SaveSystem::SaveSettingData(s);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    StartRound(level);
    float wait = level.showNumbersTime;
    EXPECT_GE(wait, 2.5f);
    EXPECT_LE(wait, 5.99f);
    EXPECT_FLOAT_EQ(wait * 100, std::round(wait * 100));
    float elapsed = 0;
    while (!level.showedNumbers && elapsed < 7) {
      EXPECT_EQ(TextOf("Number1"), "");
      rt.Step(kDt);
      elapsed += kDt;
    }
    ASSERT_TRUE(level.showedNumbers);
    EXPECT_NEAR(elapsed, wait, kDt + 1e-3f);
    int a = NumberOn(1), b = NumberOn(2);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a >= 0 && a <= 98 && b >= 0 && b <= 98) << a << " " << b;
    EXPECT_EQ(level.isNumber1Greater, a > b);
    rt.Step(0.5f);
    Tap(Larger(), 0.1f);  // the press comes before the frame's clock step
    EXPECT_FALSE(level.running);
    EXPECT_EQ(ui->roundAchievements.back(), 50);
    EXPECT_FALSE(ui->failActive);
    // Both fields are empty again once answered.
    EXPECT_EQ(TextOf("Number1"), "");
    EXPECT_EQ(TextOf("Number2"), "");
  }
  EXPECT_TRUE(ui->endPanel->shownSelf());
}

// A tap before the numbers is a fail of 100 on either side, and the numbers of that round never
// come; so is a tap on the smaller number. Taps after the answer change nothing.
TEST_F(PeripheralViewTest, AnEarlyTapOrTheSmallerNumberIsAFail) {
  PeripheralView& level = Level3();
  for (const char* side : {"LeftNumber", "RightNumber"}) {
    SCOPED_TRACE(side);
    StartRound(level);
    rt.Step(2.4f);
    Tap(Find(side));
    EXPECT_FALSE(level.running);
    EXPECT_TRUE(ui->failActive);
    EXPECT_EQ(ui->roundAchievements.back(), 100);
    rt.Step(0.5f);
    EXPECT_EQ(TextOf("Number1"), "");
    EXPECT_FALSE(level.showedNumbers);
    for (int i = 0; i < 40; ++i) rt.Step(0.05f);  // past the fail notice
  }
  StartRound(level);
  UntilNumbers(level);
  Object& larger = Larger();
  Tap(Smaller());
  EXPECT_EQ(ui->roundAchievements, (std::vector<std::int32_t>{100, 100, 100}));
  EXPECT_EQ(TextOf("Number1"), "");
  Tap(larger);
  EXPECT_EQ(ui->absolvedRounds, 3);
}

// A break stops the wait and the reaction clock and lets no tap through; after it the round
// goes on where it stood.
TEST_F(PeripheralViewTest, TheBreakHoldsTheWaitAndTheClock) {
  PeripheralView& level = Level3();
  StartRound(level);
  Tap(Find("BreakButton"));
  EXPECT_TRUE(level.pause);
  rt.Step(9.0f);
  EXPECT_FALSE(level.showedNumbers);
  EXPECT_TRUE(Shown("ContinueButton"));
  Tap(Find("ContinueButton"));  // acts on release: the dialog closes in that frame
  EXPECT_FALSE(level.pause);
  UntilNumbers(level);
  rt.Step(0.2f);
  level.Pause();
  level.ButtonClick(level.isNumber1Greater ? 1 : 0);
  level.ButtonClick(level.isNumber1Greater ? 0 : 1);
  rt.Step(3.0f);
  EXPECT_TRUE(level.running);
  EXPECT_FLOAT_EQ(level.time, 0.2f);
  level.PauseEnd();
  rt.Step(0.1f);
  Tap(Larger());
  EXPECT_EQ(ui->roundAchievements, (std::vector<std::int32_t>{30}));
}

// On a keyboard the arrow keys answer for the two sides, with a tap's timing.
TEST_F(PeripheralViewTest, ArrowKeysAnswerForTheirSides) {
  PeripheralView& level = Level3();
  StartRound(level);
  UntilNumbers(level);
  rt.Step(0.25f);
  Key(level.isNumber1Greater ? "Left" : "Right");
  EXPECT_EQ(ui->roundAchievements, (std::vector<std::int32_t>{25}));
  StartRound(level);
  UntilNumbers(level);
  Key(level.isNumber1Greater ? "Right" : "Left");
  EXPECT_EQ(ui->roundAchievements, (std::vector<std::int32_t>{25, 100}));
}

TEST_F(PeripheralViewTest, DescriptionFollowsTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* text;
  };
  for (Case c : {Case{"us", "Look at the red dot. Then 2 numbers appear on the right and left. Tap the larger one."},
                 Case{"fr", "Regarde le point rouge. Deux chiffres apparaissent ensuite à droite et à gauche. Touche "
                            "le plus grand."},
                 Case{"pt-br", "Olhe para o ponto vermelho. Dois números aparecerão então à direita e à esquerda. "
                               "Toque no número maior."},
                 Case{"EN", "Look at the red dot. Then 2 numbers appear on the right and left. Touch the larger "
                            "one."}}) {
    StoreLanguage(c.code);
    Level3();
    EXPECT_EQ(TextOf("Description"), c.text) << c.code;
  }
}

}  // namespace
}  // namespace tav
