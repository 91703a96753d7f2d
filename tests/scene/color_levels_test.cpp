// The colour reaction levels (Level6, Level9), built headless and played through their controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "levelflow/game_ui.h"
#include "levels/color_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"

namespace tav {
namespace {

class ColorLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  explicit ColorLevels(std::uint64_t seed = 1) : SceneWorld(seed) {}

  void Language(const char* code) {
    SettingData s;
    s.language = std::string(code);
    SaveSystem::SaveSettingData(s);
  }

};

Color ColorOf(const Object& o) { return o.image->color; }

// ---- ColorDot ----

TEST_F(ColorLevels, ColorDotStartsWithItsTargetAndSixGreyDots) {
  auto& level = Load<ColorDot>("Level6");
  EXPECT_EQ(ui->achievementToReach, 150);
  EXPECT_TRUE(level.breakPossible);
  ASSERT_EQ(level.dots.size(), 6u);
  StartRound(level);
  for (const Object& d : level.dots) EXPECT_EQ(ColorOf(d), ColorDot::kWaiting);
  EXPECT_EQ(level.clickTimes, std::vector<float>(6, 0.0f));
}

// Over many rounds: every switch time is a whole hundredth from 2.00 to 5.99 s, and each dot turns
// red in exactly the first frame whose clock has reached its time, never before.
TEST_F(ColorLevels, DotsTurnRedAtTheirOwnTimesBetweenTwoAndSixSeconds) {
  auto& level = Load<ColorDot>("Level6");
  constexpr float kStep = 0.01f;
  for (int round = 0; round < 20; ++round) {
    level.StartNewLevel();  // straight at the level: each call begins a round
    ASSERT_EQ(level.timesToSwitch.size(), 6u);
    for (float t : level.timesToSwitch) {
      EXPECT_GE(t, 2.0f);
      EXPECT_LE(t, 5.99f);
      float hundredths = t * 100;
      EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3) << t;
    }
    while (level.time < 6.0f) {
      rt.Step(kStep);
      for (size_t i = 0; i < 6; ++i)
        ASSERT_EQ(ColorOf(level.dots[i].get()) == ColorDot::kTurned, level.time >= level.timesToSwitch[i])
            << "dot " << i << " at " << level.time << " switches at " << level.timesToSwitch[i];
    }
  }
}

// Each dot is tapped a chosen number of frames of 0.01 s after it turned red; the six reaction
// times add up to 2.31 s, and the round reports their average rounded down: 38, not 39.
TEST_F(ColorLevels, TheRoundReportsTheAverageReactionRoundedDown) {
  auto& level = Load<ColorDot>("Level6");
  StartRound(level);
  level.timesToSwitch = {2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f};
  const std::array<int, 6> reactionFrames = {30, 35, 40, 38, 43, 45};  // 231 hundredths in all
  std::array<int, 6> redFrames{};
  int tapped = 0;
  for (int frame = 0; frame < 2000 && tapped < 6; ++frame) {
    // The frame that turns a dot red counts nothing, each one after it 0.01 s; the tap comes at
    // the press of the frame after the last counted one.
    for (size_t i = 0; i < 6; ++i) {
      if (level.switched[i] && !level.clicked[i] && redFrames[i] == reactionFrames[i] + 1) {
        rt.input().QueuePointer({PointerEvent::Type::Down, CanvasCentre(level.dots[i].get()), 0});
        rt.input().QueuePointer({PointerEvent::Type::Up, CanvasCentre(level.dots[i].get()), 0});
        ++tapped;
      }
    }
    rt.Step(0.01f);
    for (size_t i = 0; i < 6; ++i)
      if (level.switched[i] && !level.clicked[i]) ++redFrames[i];
    // The frame that turns a dot red adds nothing to its time.
    for (size_t i = 0; i < 6; ++i)
      if (level.switched[i] && !level.clicked[i] && redFrames[i] == 1) {
        EXPECT_EQ(level.clickTimes[i], 0.0f);
      }
  }
  ASSERT_EQ(tapped, 6);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(level.clickTimes[i], static_cast<float>(reactionFrames[i]) / 100.0f, 1e-4);
    EXPECT_EQ(ColorOf(level.dots[i].get()), ColorDot::kTapped);
  }
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{38}));
  EXPECT_EQ(LogCount("click"), 6);
}

// The average of six reaction times in hundredths, rounded down in single precision.
TEST_F(ColorLevels, TheAverageIsRoundedDown) {
  struct Case {
    std::vector<float> times;
    int result;
  } cases[] = {
      {{0.30f, 0.35f, 0.40f, 0.38f, 0.43f, 0.45f}, 38},  // 2.31 s: 0.385
      {{0.40f, 0.40f, 0.40f, 0.40f, 0.40f, 0.44f}, 40},  // 2.44 s: 0.4067, not 41
      {{0, 0, 0, 0, 0, 0}, 0},
      {{1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, 150},  // the target itself
  };
  auto& level = Load<ColorDot>("Level6");
  for (const Case& c : cases) {
    StartRound(level);
    level.timesToSwitch.assign(6, 0.0f);
    rt.Step(SceneWorld::kDt);  // every dot turns red
    for (int i = 0; i < 5; ++i) level.DotClick(i);
    level.clickTimes = c.times;
    level.DotClick(5);
    EXPECT_FALSE(level.running);
    EXPECT_EQ(ui->attempt.roundAchievements().back(), c.result);
  }
}

// A tap on a grey dot, a tap while paused and a second tap on a green dot change nothing of the
// round (the second tap only logs again); paused time counts for no dot.
TEST_F(ColorLevels, GreyDotsPausedTapsAndSecondTapsCostNothing) {
  auto& level = Load<ColorDot>("Level6");
  StartRound(level);
  level.timesToSwitch = {2.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};
  rt.Step(1.0f);
  for (Object& d : level.dots) Tap(d);  // all grey
  EXPECT_EQ(LogCount("click"), 0);
  EXPECT_TRUE(level.running);
  EXPECT_EQ(std::count(level.clicked.begin(), level.clicked.end(), true), 0);

  rt.Step(1.0f);  // dot 0 turns red at 2.0 s and collects from the next frame on
  ASSERT_EQ(ColorOf(level.dots[0].get()), ColorDot::kTurned);
  rt.Step(0.25f);
  Tap(Find("BreakButton"));
  ASSERT_TRUE(level.pause);
  rt.Step(5.0f);
  level.DotClick(0);  // the pause dialog covers the dots; straight at the level
  EXPECT_FALSE(level.clicked[0]);
  EXPECT_FLOAT_EQ(level.clickTimes[0], 0.25f);
  EXPECT_EQ(ColorOf(level.dots[1].get()), ColorDot::kWaiting) << "no dot turns red while paused";
  ui->PauseEnd();

  level.DotClick(0);
  EXPECT_EQ(ColorOf(level.dots[0].get()), ColorDot::kTapped);
  level.DotClick(0);
  EXPECT_EQ(LogCount("click"), 2);
  EXPECT_FLOAT_EQ(level.clickTimes[0], 0.25f);
  EXPECT_TRUE(level.running);
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());
  level.DotClick(-1);  // no such dot
  level.DotClick(6);
  EXPECT_EQ(LogCount("click"), 2);
}

// Five rounds, each dot tapped as soon as it shows red, end on the end panel inside the target.
TEST_F(ColorLevels, ColorDotAttemptPlaysToTheEndPanel) {
  auto& level = Load<ColorDot>("Level6");
  for (int round = 0; round < 5; ++round) {
    StartRound(level);
    for (int f = 0; f < 1000 && level.running; ++f) {
      rt.Step(SceneWorld::kDt);
      for (Object& d : level.dots)
        if (level.running && ColorOf(d) == ColorDot::kTurned) Tap(d, 0.0f);
    }
  }
  EXPECT_TRUE(ui->endPanel->shownSelf());
  ASSERT_EQ(ui->attempt.roundAchievements().size(), 5u);
  for (int r : ui->attempt.roundAchievements()) EXPECT_LE(r, 2);
  EXPECT_EQ(TextOf("EndPanel/Card/AchievementInfo"), "A new level was unlocked!");
}

// ---- ColorText ----

// What the player sees: the word's index and the font colour's index in the level's tables.
int WordIndex(const ColorText& l) {
  auto it = std::find(l.colorTexts.begin(), l.colorTexts.end(), l.colorText.text->text);
  return it == l.colorTexts.end() ? -1 : static_cast<int>(it - l.colorTexts.begin());
}
int ColourIndex(const ColorText& l) {
  auto it = std::find(l.colors.begin(), l.colors.end(), l.colorText.text->color);
  return it == l.colors.end() ? -1 : static_cast<int>(it - l.colors.begin());
}

TEST_F(ColorLevels, ColorTextStartsWithItsTargetAndTheColourTable) {
  auto& level = Load<ColorText>("Level9");
  EXPECT_EQ(ui->achievementToReach, 75);
  EXPECT_TRUE(level.breakPossible);
  EXPECT_EQ(level.colors, std::vector<Color>(ColorText::kColors.begin(), ColorText::kColors.end()));
  EXPECT_EQ(level.colorTexts, (std::vector<std::string>{"GREEN", "RED", "BLACK", "BLUE", "GREY"}));
}

// Frames of 0.25 s (exact in binary): a new combination comes in the first frame after each
// 1.3 s until one matches; the match is flagged exactly when the word names its font colour, and
// from then on nothing changes.
TEST_F(ColorLevels, CombinationsChangeEvery1point3SecondsUntilTheMatch) {
  auto& level = Load<ColorText>("Level9");
  for (int round = 0; round < 10; ++round) {
    level.StartNewLevel();
    ASSERT_EQ(level.differentVariations, 1);
    std::string word = level.colorText.text->text;
    while (!level.showedRightCombination && level.time < 60) {
      EXPECT_EQ(WordIndex(level) == ColourIndex(level), level.showedRightCombination);
      rt.Step(0.25f);
      int due = 1;  // the first combination, and one more for every 1.3 s the clock has passed
      while (static_cast<double>(level.time) - 1.3 * due > 0) ++due;
      if (!level.showedRightCombination) {
        ASSERT_EQ(level.differentVariations, due) << level.time;
      }
    }
    ASSERT_TRUE(level.showedRightCombination);
    EXPECT_EQ(WordIndex(level), ColourIndex(level));
    EXPECT_EQ(level.time, 0.0f);
    int shown = level.differentVariations;
    word = level.colorText.text->text;
    Color colour = level.colorText.text->color;
    rt.Step(5.0f);
    EXPECT_EQ(level.differentVariations, shown);
    EXPECT_EQ(level.colorText.text->text, word);
    EXPECT_EQ(level.colorText.text->color, colour);
  }
}

// A tap 0.5 s after the match reports 50 however many combinations came first; if the very first
// one matches, the time counts from the round's start. A tap before the match is the penalty.
TEST_F(ColorLevels, ATapCountsFromTheMatchAndATapBeforeItFails) {
  SettingData settings;
  settings.repeatTraining = 20;
  SaveSystem::SaveSettingData(settings);
  auto& level = Load<ColorText>("Level9");
  bool sawLateMatch = false, sawFirstMatch = false, sawEarlyTap = false;
  for (int round = 0; round < 20 && !(sawLateMatch && sawFirstMatch && sawEarlyTap); ++round) {
    StartRound(level);
    if (level.showedRightCombination) {
      sawFirstMatch = true;
      EXPECT_EQ(level.differentVariations, 1);
      rt.Step(0.3f);
      Tap(Find("Play/Screen"));
      EXPECT_EQ(ui->attempt.roundAchievements().back(), 30);
    } else if (!sawEarlyTap) {
      sawEarlyTap = true;
      rt.Step(0.5f);
      Tap(Find("Play/Screen"));
      EXPECT_EQ(ui->attempt.roundAchievements().back(), 125);
      EXPECT_TRUE(ui->attempt.failActive());
      Tap(Find("Play/Screen"));  // during the fail notice
      EXPECT_EQ(ui->attempt.absolvedRounds(), round + 1);
    } else {
      while (!level.showedRightCombination) rt.Step(0.1f);
      sawLateMatch = sawLateMatch || level.differentVariations > 2;
      rt.Step(0.5f);
      Tap(Find("Play/Screen"));
      EXPECT_EQ(ui->attempt.roundAchievements().back(), 50);
    }
    EXPECT_FALSE(level.running);
    EXPECT_EQ(ui->attempt.absolvedRounds(), round + 1);
  }
  EXPECT_TRUE(sawFirstMatch);
  EXPECT_TRUE(sawEarlyTap);
  EXPECT_TRUE(sawLateMatch);
}

// Paused, no combination changes, the clock stands and a tap is ignored.
TEST_F(ColorLevels, ColorTextHoldsWhilePaused) {
  auto& level = Load<ColorText>("Level9");
  StartRound(level);
  rt.Step(0.2f);
  Tap(Find("BreakButton"));
  ASSERT_TRUE(level.pause);
  int shown = level.differentVariations;
  rt.Step(9.0f);
  level.ButtonClick();
  EXPECT_EQ(level.differentVariations, shown);
  EXPECT_FLOAT_EQ(level.time, 0.2f);
  EXPECT_TRUE(level.running);
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());
}

// The colour words of every language, in the order green, red, black, blue, grey; a code that is
// none of the ten keeps the English words.
TEST_F(ColorLevels, TheColourWordsSpeakTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* grey;
  } cases[] = {{"en", "GREY"}, {"us", "GRAY"}, {"sp", "GRIS"},  {"fr", "GRIS"},  {"de", "GRAU"},  {"da", "GRÅ"},
               {"nl", "GRIJS"}, {"pl", "SZARY"}, {"pt", "CINZA"}, {"pt-br", "CINZA"}, {"EN", "GREY"}};
  for (const Case& c : cases) {
    Language(c.code);
    auto& level = Load<ColorText>("Level9");
    ASSERT_EQ(level.colorTexts.size(), 5u) << c.code;
    EXPECT_EQ(level.colorTexts[4], c.grey) << c.code;
  }
  Language("de");
  auto& level = Load<ColorText>("Level9");
  EXPECT_EQ(level.colorTexts, (std::vector<std::string>{"GRÜN", "ROT", "SCHWARZ", "BLAU", "GRAU"}));
  EXPECT_EQ(TextOf("StartPanel/Card/Description"), level.levelDescription);
  EXPECT_NE(level.levelDescription.find("Schriftfarbe"), std::string::npos);
}

}  // namespace
}  // namespace tav
