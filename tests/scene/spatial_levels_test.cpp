// The spatial levels built headless and played through their tap targets: the turned patterns
// (Level11), the cells that point another way (Level12) and the numbers at the sides of the red
// dot (Level3).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "levelflow/game_ui.h"
#include "levels/spatial_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

class SpatialLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  void Repetitions(int n) {
    ChangeSettings([n](SettingData& s) { s.repeatTraining = n; });
  }
};

void StoreLanguage(const std::string& code) {
  testing::SceneWorld::ChangeSettings([&code](SettingData& s) { s.language = code; });
}

// ---- Rotated ----

// A pattern with one of every kind of cell in its corners, so every turn looks different.
Pattern Asymmetric() {
  Pattern p{};
  p[0] = {true, true, false, false, false, false};
  p[1] = {true, false, false, false, false, false};
  p[3] = {false, false, false, true, false, false};
  p[5] = {false, false, false, false, false, true};
  return p;
}

// The turns as a player sees them: a quarter turn counter-clockwise moves the top right corner to
// the top left, and so on; four quarter turns are none.
TEST(RotateField, EachTurnMovesTheCellsWhereItShould) {
  Pattern p = Asymmetric();
  Pattern q = Rotated::RotateField(p, 90), h = Rotated::RotateField(p, 180), t = Rotated::RotateField(p, 270);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(q[r][c], p[5 - c][r]) << r << c;
      EXPECT_EQ(h[r][c], p[5 - r][5 - c]) << r << c;
      EXPECT_EQ(t[r][c], p[c][5 - r]) << r << c;
    }
  EXPECT_EQ(Rotated::RotateField(q, 90), h);
  EXPECT_EQ(Rotated::RotateField(h, 90), t);
  EXPECT_EQ(Rotated::RotateField(t, 90), p);
  EXPECT_NE(q, p);
  EXPECT_NE(h, p);
  EXPECT_NE(t, p);
  EXPECT_EQ(Rotated::RotateField(p, 45), p);
}

class RotatedTest : public SpatialLevels {
 protected:
  Rotated& Level11() { return Load<Rotated>("Level11"); }
  // A pattern as its cells show it: green is set, white is empty.
  Pattern Shown(const Object& image) {
    Pattern p{};
    EXPECT_EQ(image.children().size(), 36u);
    for (size_t i = 0; i < 36; ++i) {
      Color c = image.children()[i]->image->color;
      EXPECT_TRUE(c == Rotated::kOn || c == Rotated::kOff) << i;
      p[i / 6][i % 6] = c == Rotated::kOn;
    }
    return p;
  }
};

TEST_F(RotatedTest, SceneStartSetsTargetAndNoBreak) {
  Rotated& level = Level11();
  EXPECT_EQ(ui->achievementToReach, 90);
  EXPECT_FALSE(level.breakPossible);
  EXPECT_EQ(TextOf("Description"),
            "Look at the two pictures on the right and left and decide if they match when rotated by any angle.");
}

// Over many rounds: an equal pair is always the first pattern turned by 90, 180 or 270 degrees,
// never unturned, and every turn comes; the right button reports the time, the wrong one 150.
TEST_F(RotatedTest, ATurnedCopyIsAlwaysTurnedAndTheAnswersCount) {
  Rotated& level = Level11();
  Repetitions(20);
  std::set<int> turns;
  int equalRounds = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    StartRound(level);
    Pattern first = Shown(*level.image1), second = Shown(*level.image2);
    if (level.equal) {
      ++equalRounds;
      EXPECT_NE(first, second);
      int turn = 0;
      for (int t : {90, 180, 270})
        if (Rotated::RotateField(first, t) == second) turn = t;
      EXPECT_NE(turn, 0) << "the second pattern is no turned copy of the first";
      turns.insert(turn);
    }
    rt.Step(0.6f);
    bool right = round % 2 == 0;
    Tap(Find((level.equal == right) ? "MatchButton" : "NoMatchButton"));
    EXPECT_FALSE(level.running);
    EXPECT_EQ(ui->attempt.roundAchievements().back(), right ? 60 : 150);
    EXPECT_EQ(ui->attempt.failActive(), !right);
    Tap(Find("MatchButton"));  // after the answer nothing counts
    EXPECT_EQ(ui->attempt.absolvedRounds(), round + 1);
    for (int i = 0; i < 30; ++i) rt.Step(0.05f);
  }
  EXPECT_GE(equalRounds, 3);
  EXPECT_LE(equalRounds, 17);
  EXPECT_EQ(turns.size(), 3u);
}

TEST_F(RotatedTest, NoAnswerCountsDuringTheBreak) {
  Rotated& level = Level11();
  StartRound(level);
  rt.Step(0.4f);
  ui->Pause();
  level.ButtonClick(0);
  level.ButtonClick(1);
  rt.Step(2);
  EXPECT_TRUE(level.running);
  EXPECT_FLOAT_EQ(level.time, 0.4f);
}

// ---- ExcessCells ----

class ExcessCellsTest : public SpatialLevels {
 protected:
  ExcessCells& Level12() { return Load<ExcessCells>("Level12"); }
  float TurnOf(int cell) { return Find("Cell" + std::to_string(cell) + "/Triangle").rect.rotation; }
  // The cells whose triangle points another way than most, as the player sees them.
  std::vector<int> OddCells() {
    std::map<float, int> count;
    for (int i = 0; i < 16; ++i) ++count[TurnOf(i)];
    float common = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })
                       ->first;
    std::vector<int> odd;
    for (int i = 0; i < 16; ++i)
      if (TurnOf(i) != common) odd.push_back(i);
    return odd;
  }
};

TEST_F(ExcessCellsTest, SceneStartSetsTargetAndNoBreak) {
  ExcessCells& level = Level12();
  EXPECT_EQ(ui->achievementToReach, 200);
  EXPECT_FALSE(level.breakPossible);
  EXPECT_EQ(level.triangles.size(), 4u);
  EXPECT_EQ(TextOf("Description"), "Remove the two cells that point in a different direction than the others.");
}

// Every round: all sixteen cells on show, fourteen pointing one way and two other cells another
// (the two may share theirs), and those two are the ones to remove. Every direction comes.
TEST_F(ExcessCellsTest, TwoDifferentCellsPointAnotherWay) {
  ExcessCells& level = Level12();
  Repetitions(20);
  std::set<float> commons;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    StartRound(level);
    for (Object* c : level.cells) EXPECT_TRUE(c->ShownInHierarchy());
    std::vector<int> odd = OddCells();
    ASSERT_EQ(odd.size(), 2u);
    std::vector<int> toRemove = level.cellsToRemove;
    std::sort(toRemove.begin(), toRemove.end());
    EXPECT_EQ(toRemove, odd);
    int normal = 0;
    while (normal == odd[0] || normal == odd[1]) ++normal;
    commons.insert(TurnOf(normal));
    for (int id : odd) Tap(Find("Cell" + std::to_string(id)));
    EXPECT_FALSE(level.running);
  }
  EXPECT_EQ(commons.size(), 4u);
}

// Normal cells tapped are removed and cost only time; the round ends exactly when the second odd
// cell goes, with the time in hundredths; a cell tapped again changes nothing.
TEST_F(ExcessCellsTest, TheRoundEndsWithTheSecondOddCell) {
  ExcessCells& level = Level12();
  StartRound(level);
  std::vector<int> odd = OddCells();
  int normal = 0;
  while (normal == odd[0] || normal == odd[1]) ++normal;
  Tap(Find("Cell" + std::to_string(normal)), 0);
  EXPECT_FALSE(Shown("Cell" + std::to_string(normal)));
  EXPECT_TRUE(Shown("Cell" + std::to_string(normal) + "Slot")) << "the place of a removed cell stays";
  Tap(Find("Cell" + std::to_string(odd[0])), 0);
  EXPECT_FALSE(Shown("Cell" + std::to_string(odd[0])));
  level.ButtonClick(odd[0]);  // a second time: hidden, no finger reaches it
  level.ButtonClick(normal);
  EXPECT_TRUE(level.running);
  EXPECT_EQ(level.cellsToRemove, (std::vector<int>{odd[1]}));
  rt.Step(1.25f);
  Tap(Find("Cell" + std::to_string(odd[1])));
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{125}));
  EXPECT_FALSE(ui->attempt.failActive());
  // The next round shows every cell again.
  StartRound(level);
  for (Object* c : level.cells) EXPECT_TRUE(c->ShownInHierarchy());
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
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 50);
    EXPECT_FALSE(ui->attempt.failActive());
    // Both fields are empty again once answered.
    EXPECT_EQ(TextOf("Number1"), "");
    EXPECT_EQ(TextOf("Number2"), "");
  }
  EXPECT_TRUE(ui->endPanel->shownSelf());
}

// A tap before the numbers is a fail of 100 on either side, and the numbers of that round never
// come; so is a tap on the smaller number, whose numbers stay for the fail notice. Taps after the
// answer change nothing.
TEST_F(PeripheralViewTest, AnEarlyTapOrTheSmallerNumberIsAFail) {
  PeripheralView& level = Level3();
  for (const char* side : {"LeftNumber", "RightNumber"}) {
    SCOPED_TRACE(side);
    StartRound(level);
    rt.Step(2.4f);
    Tap(Find(side));
    EXPECT_FALSE(level.running);
    EXPECT_TRUE(ui->attempt.failActive());
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 100);
    rt.Step(0.5f);
    EXPECT_EQ(TextOf("Number1"), "");
    EXPECT_FALSE(level.showedNumbers);
    for (int i = 0; i < 40; ++i) rt.Step(0.05f);  // past the fail notice
  }
  StartRound(level);
  UntilNumbers(level);
  Object& larger = Larger();
  const std::string shown = TextOf("Number1");
  Tap(Smaller());
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{100, 100, 100}));
  // The numbers stay for the fail notice, so the player sees which was larger.
  EXPECT_EQ(TextOf("Number1"), shown);
  Tap(larger);
  EXPECT_EQ(ui->attempt.absolvedRounds(), 3);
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
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{30}));
}

// On a keyboard the arrow keys answer for the two sides, with a tap's timing.
TEST_F(PeripheralViewTest, ArrowKeysAnswerForTheirSides) {
  PeripheralView& level = Level3();
  StartRound(level);
  UntilNumbers(level);
  rt.Step(0.25f);
  Key(level.isNumber1Greater ? "Left" : "Right");
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{25}));
  StartRound(level);
  UntilNumbers(level);
  Key(level.isNumber1Greater ? "Right" : "Left");
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{25, 100}));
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
