// The odd field levels (Level16, Level22), built headless and played through their controls.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "levelflow/game_ui.h"
#include "levels/odd_field_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"

namespace tav {
namespace {

class OddFieldLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  template <class L>
  L& Load(const std::string& scene, int repeat = 5) {
    SettingData s;
    s.repeatTraining = repeat;
    SaveSystem::SaveSettingData(s);
    Open(scene);
    ui = &Get<GameUI>();
    return Get<L>();
  }

};

Color ColorOf(const Object& o) { return o.image->color; }

// ---- DifferentColor ----

// What the player sees: the one box whose colour differs from all the others, or -1.
int OddBox(const DifferentColor& l) {
  for (size_t i = 0; i < l.colorBtns.size(); ++i) {
    int same = 0;
    for (const Object& b : l.colorBtns) same += ColorOf(b) == ColorOf(l.colorBtns[i]) ? 1 : 0;
    if (same == 1) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(OddFieldLevels, DifferentColorStartsWithItsTargetAndSixteenBoxes) {
  auto& level = Load<DifferentColor>("Level16");
  EXPECT_EQ(ui->achievementToReach, 100);
  EXPECT_FALSE(level.breakPossible);
  EXPECT_EQ(level.colorBtns.size(), 16u);
  EXPECT_EQ(level.colors, std::vector<Color>(DifferentColor::kBaseColors.begin(), DifferentColor::kBaseColors.end()));
  EXPECT_EQ(level.differentColors,
            std::vector<Color>(DifferentColor::kOddShades.begin(), DifferentColor::kOddShades.end()));
}

// In every round exactly one box differs: it is the stored odd box, in the odd shade of the pair
// whose base colour the fifteen others show. Over many rounds every pair and box places come up.
TEST_F(OddFieldLevels, EveryRoundPaintsFifteenBaseBoxesAndOneOddShadeOfTheSamePair) {
  auto& level = Load<DifferentColor>("Level16");
  std::set<int> pairs, places;
  for (int round = 0; round < 120; ++round) {
    level.StartNewLevel();
    int odd = OddBox(level);
    ASSERT_EQ(odd, level.differentColorIndex);
    Color base = ColorOf(level.colorBtns[static_cast<size_t>((odd + 1) % 16)]);
    int pair = -1;
    for (int p = 0; p < 6; ++p)
      if (DifferentColor::kBaseColors[static_cast<size_t>(p)] == base) pair = p;
    ASSERT_GE(pair, 0) << "the boxes show no base colour";
    EXPECT_EQ(ColorOf(level.colorBtns[static_cast<size_t>(odd)]), DifferentColor::kOddShades[static_cast<size_t>(pair)]);
    for (size_t i = 0; i < 16; ++i)
      if (static_cast<int>(i) != odd) {
        EXPECT_EQ(ColorOf(level.colorBtns[i]), base);
      }
    pairs.insert(pair);
    places.insert(odd);
  }
  EXPECT_EQ(pairs.size(), 6u);
  EXPECT_EQ(places.size(), 16u);
}

// A tap on the odd box 1.234 s into the round reports 123; a tap on any other box is the penalty
// 150, however fast.
TEST_F(OddFieldLevels, TheOddBoxReportsTheTimeAndEveryOtherBoxThePenalty) {
  auto& level = Load<DifferentColor>("Level16", 20);
  StartRound(level);
  rt.Step(1.234f);
  Tap(Find("Play/Box" + std::to_string(OddBox(level))));
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{123}));
  EXPECT_FALSE(ui->attempt.failActive());
  for (int wrong = 0; wrong < 16; ++wrong) {
    StartRound(level);
    if (wrong == OddBox(level)) wrong = (wrong + 1) % 16;
    rt.Step(0.1f);
    Tap(Find("Play/Box" + std::to_string(wrong)));
    EXPECT_FALSE(level.running);
    EXPECT_TRUE(ui->attempt.failActive());
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 150) << "box " << wrong;
  }
}

// The pause dialog offers no break here, but the level still holds its clock and its input.
TEST_F(OddFieldLevels, DifferentColorIgnoresTapsWhilePaused) {
  auto& level = Load<DifferentColor>("Level16");
  StartRound(level);
  rt.Step(0.4f);
  Tap(Find("BreakButton"));
  ASSERT_TRUE(level.pause);
  EXPECT_FALSE(ui->breakContinueBtn->shownSelf());
  rt.Step(3.0f);
  level.ButtonClick(level.differentColorIndex);
  EXPECT_TRUE(level.running);
  EXPECT_FLOAT_EQ(level.time, 0.4f);
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());
}

// ---- Undyed ----

// One round watched frame by frame: how many frames each field showed the flash, in how many
// separate runs, and the clock when every flash was over.
struct Watched {
  std::array<int, 9> redFrames{};
  std::array<int, 9> runs{};
  float endOfFlashes = -1;  // the round's time in the frame that ended the last flash
};

Watched WatchFlashes(testing::SceneWorld& world, Undyed& level, float dt) {
  Watched w;
  std::array<bool, 9> wasRed{};
  float total = 0;
  for (int f = 0; f < 2000 && !level.showedAll; ++f) {
    world.rt.Step(dt);
    total += dt;
    for (size_t i = 0; i < 9; ++i) {
      bool red = ColorOf(level.buttonImages[i]) == Undyed::kFlash;
      if (red) ++w.redFrames[i];
      if (red && !wasRed[i]) ++w.runs[i];
      wasRed[i] = red;
    }
    if (level.showedAll) w.endOfFlashes = total;
  }
  return w;
}

// The field the player saw never flash.
int NeverRed(const Watched& w) {
  for (int i = 0; i < 9; ++i)
    if (w.runs[static_cast<size_t>(i)] == 0) return i;
  return -1;
}

TEST_F(OddFieldLevels, UndyedStartsWithItsTargetAndNineFieldsAtRest) {
  auto& level = Load<Undyed>("Level22");
  EXPECT_EQ(ui->achievementToReach, 65);
  EXPECT_TRUE(level.breakPossible);
  ASSERT_EQ(level.buttonImages.size(), 9u);
  for (const Object& f : level.buttonImages) EXPECT_EQ(ColorOf(f), Undyed::kRest);
}

// At 60 frames a second each of the eight fields shows its flash in one run of five to seven
// frames (0.1 s), at a whole hundredth from 1.00 to 4.99 s; the ninth never flashes and is the
// stored answer. Every field is at rest again when the flashes are over.
TEST_F(OddFieldLevels, EightFieldsFlashOnceForATenthOfASecondAndOneNever) {
  auto& level = Load<Undyed>("Level22");
  for (int round = 0; round < 12; ++round) {
    level.StartNewLevel();
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_GE(level.showColorTime[i], 1.0f);
      EXPECT_LE(level.showColorTime[i], 4.99f);
    }
    Watched w = WatchFlashes(*this, level, SceneWorld::kDt);
    ASSERT_TRUE(level.showedAll);
    for (int i = 0; i < 9; ++i) {
      size_t k = static_cast<size_t>(i);
      if (i == level.undyedBtnIndex) {
        EXPECT_EQ(w.redFrames[k], 0);
      } else {
        EXPECT_EQ(w.runs[k], 1) << "field " << i;
        EXPECT_GE(w.redFrames[k], 5) << "field " << i;
        EXPECT_LE(w.redFrames[k], 7) << "field " << i;
      }
      EXPECT_EQ(ColorOf(level.buttonImages[k]), Undyed::kRest);
    }
    EXPECT_EQ(NeverRed(w), level.undyedBtnIndex);
    EXPECT_LE(w.endOfFlashes, 5.09f + SceneWorld::kDt);
  }
}

// Taps during the flashes count for nothing, even on the right field. The last flash ends 3.2 s
// into the round; the right field tapped 0.65 s later reports 65.
TEST_F(OddFieldLevels, TapsCountOnlyAfterTheLastFlashAndFromItsEnd) {
  auto& level = Load<Undyed>("Level22");
  StartRound(level);
  int right = level.undyedBtnIndex;
  int wrong = (right + 1) % 9;
  for (size_t i = 0; i < 9; ++i) level.showColorTime[i] = 1.0f + 0.2f * static_cast<float>(i % 5);
  level.showColorTime[static_cast<size_t>(wrong)] = 3.1f;
  constexpr float kStep = 0.0625f;  // exact in binary: the clock reads 3.1875, then 3.25
  while (level.time < 3.0f) rt.Step(kStep);
  Tap(Find("Play/Field" + std::to_string(right)), kStep);
  Tap(Find("Play/Field" + std::to_string(wrong)), kStep);
  EXPECT_TRUE(level.running);
  EXPECT_FALSE(level.showedAll);
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());
  while (level.time < 3.1875f) rt.Step(kStep);
  EXPECT_FALSE(level.showedAll);
  rt.Step(kStep);  // 3.25: the last flash has ended
  ASSERT_TRUE(level.showedAll);
  EXPECT_EQ(level.time, 0.0f);
  rt.Step(0.65f);
  Tap(Find("Play/Field" + std::to_string(right)));
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{65}));
}

// Each of the eight fields that flashed is a wrong answer: the penalty 100.
TEST_F(OddFieldLevels, EveryFlashedFieldIsTheWrongAnswer) {
  auto& level = Load<Undyed>("Level22", 10);
  std::set<int> wrongTried;
  for (int round = 0; round < 10 && wrongTried.size() < 8; ++round) {
    StartRound(level);
    Watched w = WatchFlashes(*this, level, SceneWorld::kDt);
    int right = NeverRed(w);
    int wrong = -1;
    for (int i = 0; i < 9 && wrong < 0; ++i)
      if (i != right && !wrongTried.count((i - right + 9) % 9)) wrong = i;
    wrongTried.insert((wrong - right + 9) % 9);
    Tap(Find("Play/Field" + std::to_string(wrong)));
    EXPECT_TRUE(ui->attempt.failActive());
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 100) << "field " << wrong << ", right " << right;
  }
  EXPECT_EQ(wrongTried.size(), 8u);
}

// A flash at 4.99 s ends at 5.09 s of round time; a pause in between delays the end by its length
// and no flash ends meanwhile.
TEST_F(OddFieldLevels, APauseDelaysTheEndOfAFlash) {
  auto& level = Load<Undyed>("Level22");
  StartRound(level);
  size_t last = static_cast<size_t>((level.undyedBtnIndex + 4) % 9);
  for (float& t : level.showColorTime) t = 1.0f;
  level.showColorTime[last] = 4.99f;
  for (int i = 0; i < 100; ++i) rt.Step(0.05f);  // 5.0 s
  ASSERT_EQ(ColorOf(level.buttonImages[last]), Undyed::kFlash);
  Tap(Find("BreakButton"));
  ASSERT_TRUE(level.pause);
  rt.Step(10.0f);
  EXPECT_EQ(ColorOf(level.buttonImages[last]), Undyed::kFlash);
  EXPECT_FALSE(level.showed[last]);
  level.ButtonClick(level.undyedBtnIndex);
  EXPECT_TRUE(level.running);
  ui->PauseEnd();
  rt.Step(0.08f);  // 5.08 s
  EXPECT_EQ(ColorOf(level.buttonImages[last]), Undyed::kFlash);
  EXPECT_FALSE(level.showedAll);
  rt.Step(0.02f);  // 5.10 s
  EXPECT_EQ(ColorOf(level.buttonImages[last]), Undyed::kRest);
  EXPECT_TRUE(level.showedAll);
}

// A frame longer than a flash passes over it whole. The round goes by its rules (the flash is
// over in that frame, and if it was the last, the reaction time starts), but the field shows red
// in that frame and is back at rest in the next, so the player sees it flash.
TEST_F(OddFieldLevels, AFlashInsideOneLongFrameStillShowsForThatFrame) {
  auto& level = Load<Undyed>("Level22");
  StartRound(level);
  size_t early = static_cast<size_t>((level.undyedBtnIndex + 1) % 9);
  size_t last = static_cast<size_t>((level.undyedBtnIndex + 2) % 9);
  for (float& t : level.showColorTime) t = 1.0f;
  level.showColorTime[early] = 2.0f;
  level.showColorTime[last] = 3.0f;
  rt.Step(1.5f);  // the flashes at 1.0 s pass in this frame too
  rt.Step(0.7f);  // 2.2 s: over the whole flash of `early`
  EXPECT_EQ(ColorOf(level.buttonImages[early]), Undyed::kFlash);
  EXPECT_TRUE(level.showed[early]);
  rt.Step(SceneWorld::kDt);
  EXPECT_EQ(ColorOf(level.buttonImages[early]), Undyed::kRest);

  rt.Step(1.0f);  // 3.2 s: over the whole last flash
  EXPECT_EQ(ColorOf(level.buttonImages[last]), Undyed::kFlash);
  EXPECT_TRUE(level.showedAll);
  EXPECT_EQ(level.time, 0.0f);
  // The next frame's tap comes before the field turns back, and counts from the end of the flash.
  Tap(Find("Play/Field" + std::to_string(level.undyedBtnIndex)));
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{0}));
  for (const Object& f : level.buttonImages) EXPECT_EQ(ColorOf(f), Undyed::kRest);
}

// Five rounds of each level, answered by what the player sees, end on the end panel.
TEST_F(OddFieldLevels, BothAttemptsPlayToTheEndPanel) {
  {
    auto& level = Load<DifferentColor>("Level16");
    for (int round = 0; round < 5; ++round) {
      StartRound(level);
      rt.Step(0.4f);
      Tap(Find("Play/Box" + std::to_string(OddBox(level))));
    }
    EXPECT_TRUE(ui->endPanel->shownSelf());
    EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), "0:40");
  }
  {
    auto& level = Load<Undyed>("Level22");
    for (int round = 0; round < 5; ++round) {
      StartRound(level);
      Watched w = WatchFlashes(*this, level, SceneWorld::kDt);
      rt.Step(0.3f);
      Tap(Find("Play/Field" + std::to_string(NeverRed(w))));
    }
    EXPECT_TRUE(ui->endPanel->shownSelf());
    EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), "0:30");
    EXPECT_EQ(TextOf("EndPanel/Card/AchievementInfo"), "A new level was unlocked!");
  }
}

}  // namespace
}  // namespace tav
