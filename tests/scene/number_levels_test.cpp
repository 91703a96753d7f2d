// The number levels built headless and played through their buttons and keys: the number
// memory levels (Level19, Level23), the arithmetic levels (Level14, Level8) and the number
// perception levels (Level20, Level17).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/random.h"
#include "levelflow/game_ui.h"
#include "levels/arithmetic_levels.h"
#include "levels/number_memory_levels.h"
#include "levels/number_perception_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

using Results = std::vector<std::int32_t>;

class NumberLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  void Countdown(bool on) {
    ChangeSettings([on](SettingData& s) { s.countdown = on; });
  }
  // A key in a frame of `dt`.
  void KeyIn(const std::string& key, float dt = kDt) {
    rt.input().QueueKey(key);
    rt.Step(dt);
  }
};

int Label(const Object* label) { return std::stoi(label->text->text); }

// ---- MemorizeNumbers ----

TEST_F(NumberLevels, MemorizeNumbersShowsNineDistinctDigitsUntilHidden) {
  auto& level = Load<MemorizeNumbers>("Level19");
  EXPECT_EQ(ui->achievementToReach, 600);
  EXPECT_FALSE(level.breakPossible);
  EXPECT_FALSE(Shown("HideButton"));  // nothing to hide before the first round
  for (Object* b : level.buttons) EXPECT_FALSE(b->ShownInHierarchy());

  std::set<std::vector<int>> orders;
  for (int round = 0; round < 40; ++round) {
    level.StartNewLevel();
    std::vector<int> sorted = level.numbers;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));  // never a 0, never twice
    const std::string& shown = level.numberText->text->text;
    ASSERT_EQ(shown.size(), 17u) << shown;
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(shown[2 * i] - '0', level.numbers[i]);
    orders.insert(level.numbers);
  }
  EXPECT_GT(orders.size(), 35u);  // a new order every round
  for (Object* b : level.buttons) EXPECT_FALSE(b->shownSelf());
  EXPECT_TRUE(Shown("HideButton"));
  EXPECT_EQ(level.progress, 0);
}

// The clock runs from the start of the round, memorising included; a wrong digit changes
// nothing; each right one is appended and its key goes.
TEST_F(NumberLevels, MemorizeNumbersTimesTheWholeRoundAndIgnoresWrongDigits) {
  auto& level = Load<MemorizeNumbers>("Level19");
  StartRound(level);
  rt.Step(3.20f);
  Tap(Find("HideButton"));
  EXPECT_FALSE(Shown("HideButton"));
  EXPECT_EQ(level.numberText->text->text, "");
  for (Object* b : level.buttons) EXPECT_TRUE(b->ShownInHierarchy());

  std::vector<int> digits = level.numbers;
  int wrong = digits[0] % 9 + 1;
  Tap(Find("Digit" + std::to_string(wrong)));
  EXPECT_EQ(level.progress, 0);
  EXPECT_EQ(level.numberText->text->text, "");
  EXPECT_TRUE(Shown("Digit" + std::to_string(wrong)));
  Tap(Find("Digit" + std::to_string(digits[0])));
  EXPECT_EQ(level.numberText->text->text, std::to_string(digits[0]));
  EXPECT_FALSE(Shown("Digit" + std::to_string(digits[0])));
  Tap(Find("Digit" + std::to_string(digits[1])));
  EXPECT_EQ(level.numberText->text->text, std::to_string(digits[0]) + " " + std::to_string(digits[1]));
  for (size_t i = 2; i < 8; ++i) Tap(Find("Digit" + std::to_string(digits[i])));
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());

  // The clock kept the 3.20 s of memorising; the last digit lands when it reads 6.05.
  EXPECT_GT(level.time, 3.20f);
  level.time = 6.05f;
  Tap(Find("Digit" + std::to_string(digits[8])));
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{605}));
  EXPECT_FALSE(ui->attempt.failActive());
  for (Object* b : level.buttons) EXPECT_FALSE(b->ShownInHierarchy());
  std::string whole;
  for (int d : digits) whole += (whole.empty() ? "" : " ") + std::to_string(d);
  EXPECT_EQ(level.numberText->text->text, whole);
}

// Enter presses "Hide", the digit keys (top row or keypad give the same names) the pad. A key
// presses only a key of the pad that is shown: not before the digits are hidden, not twice.
TEST_F(NumberLevels, MemorizeNumbersPlaysByKeyboard) {
  auto& level = Load<MemorizeNumbers>("Level19");
  StartRound(level);
  std::vector<int> digits = level.numbers;
  KeyIn(std::to_string(digits[0]));  // the pad is not open yet
  EXPECT_EQ(level.progress, 0);
  KeyIn("Return");
  EXPECT_FALSE(Shown("HideButton"));
  EXPECT_TRUE(Shown("Digit1"));
  KeyIn(std::to_string(digits[0]));
  KeyIn(std::to_string(digits[0]));  // its key is gone
  EXPECT_EQ(level.progress, 1);
  KeyIn("Return");  // nothing to hide any more
  EXPECT_EQ(level.progress, 1);
  level.time = 0;
  for (size_t i = 1; i < 8; ++i) KeyIn(std::to_string(digits[i]));
  KeyIn(std::to_string(digits[8]), 0.5f);  // taken before the frame's time, as a tap is
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{ResultOfTime(7 * kDt)}));
}

// With the countdown off, Enter on the start panel starts the round, and the same press does
// not hide the digits that the round has just shown.
TEST_F(NumberLevels, EnterThatStartsTheRoundDoesNotAlsoHideTheDigits) {
  Countdown(false);
  auto& level = Load<MemorizeNumbers>("Level19");
  Frames(30);  // keys wait a moment after the start panel shows
  KeyIn("Return");
  ASSERT_TRUE(level.running);
  EXPECT_TRUE(Shown("HideButton"));
  EXPECT_EQ(level.numberText->text->text.size(), 17u);
}

TEST_F(NumberLevels, MemorizeNumbersPausedPressesDoNothingAndTheClockHolds) {
  auto& level = Load<MemorizeNumbers>("Level19");
  StartRound(level);
  level.HideNumberText();
  rt.Step(0.3f);
  ui->Pause();
  rt.Step(5.0f);
  level.ButtonClick(level.numbers[0]);
  EXPECT_EQ(level.progress, 0);
  EXPECT_FLOAT_EQ(level.time, 0.3f);
  ui->PauseEnd();
  level.ButtonClick(level.numbers[0]);
  EXPECT_EQ(level.progress, 1);
}

TEST_F(NumberLevels, MemorizeNumbersHideLabelFollowsTheLanguage) {
  struct Case {
    const char* code;
    const char* label;
  };
  for (Case c : {Case{"en", "Hide"}, Case{"nl", "Verstoppertje"}, Case{"sp", "Esconderse"}, Case{"pt-br", "Esconder"},
                 Case{"EN", "Hide"}}) {
    SettingData s = SaveSystem::LoadSettingData();
    s.language = std::string(c.code);
    SaveSystem::SaveSettingData(s);
    auto& level = Load<MemorizeNumbers>("Level19");
    EXPECT_EQ(TextOf("HideButton/Label"), c.label) << c.code;
    // The description quotes the label of its language.
    EXPECT_NE(level.levelDescription.find(c.label), std::string::npos) << c.code;
  }
}

// ---- NumberSequence ----

TEST_F(NumberLevels, NumberSequenceTakesTheShownDigitsInOrder) {
  auto& level = Load<NumberSequence>("Level23");
  EXPECT_EQ(ui->achievementToReach, 350);
  EXPECT_FALSE(level.breakPossible);
  StartRound(level);
  std::vector<int> sorted = level.numberSequence;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Label(level.numberTexts[i]), level.numberSequence[i]);

  // The round 3 1 6 2 5 4.
  level.numberSequence = {3, 1, 6, 2, 5, 4};
  Tap(Find("Digit1"));  // not the first
  EXPECT_EQ(level.currentIndex, 0);
  EXPECT_TRUE(level.numberTexts[0]->shownSelf());
  Tap(Find("Digit3"));
  EXPECT_FALSE(level.numberTexts[0]->shownSelf());
  EXPECT_TRUE(level.numberTexts[1]->shownSelf());
  EXPECT_FALSE(Shown("Digit3"));
  EXPECT_EQ(level.currentIndex, 1);
  for (int d : {1, 6, 2, 5}) Tap(Find("Digit" + std::to_string(d)));
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());
  level.time = 2.0f;
  Tap(Find("Digit4"), 0.2f);
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{200}));
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FALSE(level.numberTexts[i]->shownSelf());
    EXPECT_FALSE(level.numberButtons[i]->shownSelf());
  }
  // The next round brings them all back.
  StartRound(level);
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(level.numberButtons[i]->shownSelf() && level.numberTexts[i]->shownSelf());
}

// The digits still to press stand centred on their card, one step apart as the full row, after
// every press and again for the next round.
TEST_F(NumberLevels, NumberSequenceKeepsTheRemainingDigitsCentredOnTheCard) {
  auto& level = Load<NumberSequence>("Level23");
  Object& card = Find("SequenceCard");
  auto centres = [&] {
    std::vector<float> xs;
    for (Object* t : level.numberTexts)
      if (t->shownSelf()) xs.push_back(CanvasCentre(*t).x);
    return xs;
  };
  const float middle = CanvasCentre(card).x;
  for (int round = 0; round < 2; ++round) {
    StartRound(level);
    const std::vector<float> full = centres();
    ASSERT_EQ(full.size(), 6u);
    const float step = full[1] - full[0];
    for (int pressed = 0; pressed < 5; ++pressed) {
      std::vector<float> xs = centres();
      ASSERT_EQ(xs.size(), static_cast<size_t>(6 - pressed));
      EXPECT_NEAR((xs.front() + xs.back()) / 2, middle, 0.5f) << pressed << " pressed";
      for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], step, 0.5f);
      Tap(*level.numberButtons[static_cast<size_t>(level.numberSequence[static_cast<size_t>(pressed)] - 1)]);
    }
    EXPECT_NEAR(centres().front(), middle, 0.5f) << "the last digit in the middle";
    Tap(*level.numberButtons[static_cast<size_t>(level.numberSequence[5] - 1)]);
    while (Find("Countdown").shownSelf() || !level.running) {
      if (ui->endPanel->shownSelf()) break;
      Frames(1);
    }
  }
}

TEST_F(NumberLevels, NumberSequenceDigitKeysAndPause) {
  auto& level = Load<NumberSequence>("Level23");
  StartRound(level);
  std::vector<int> digits = level.numberSequence;
  KeyIn(std::to_string(digits[1]));  // not the next one
  KeyIn("7");                        // no such button
  KeyIn("0");
  EXPECT_EQ(level.currentIndex, 0);
  KeyIn(std::to_string(digits[0]));
  EXPECT_EQ(level.currentIndex, 1);
  ui->Pause();
  level.ClickNumber(digits[1] - 1);
  EXPECT_EQ(level.currentIndex, 1);
  ui->PauseEnd();
  level.time = 0;
  for (size_t i = 1; i < 6; ++i) KeyIn(std::to_string(digits[i]));
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{ResultOfTime(4 * kDt)}));
}

// ---- Maths ----

// The answer of every equation makes it true, and stands 0 to 9.
TEST(MathsTable, EveryAnswerSolvesItsEquation) {
  auto table = MathsTaskTable();
  ASSERT_EQ(table.size(), 94u);
  std::map<std::string, int> count;
  for (const MathsTask& t : table) {
    ASSERT_EQ(t.equation.size(), 5u);
    EXPECT_EQ(t.equation[0], '_');
    EXPECT_EQ(t.equation[3], '=');
    int k = t.equation[2] - '0', r = t.equation[4] - '0', a = t.answer;
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 9);
    switch (t.equation[1]) {
      case '/': EXPECT_EQ(a, k * r) << t.equation; break;
      case '*': EXPECT_EQ(a * k, r) << t.equation; break;
      case '+': EXPECT_EQ(a + k, r) << t.equation; break;
      default: ADD_FAILURE() << t.equation;
    }
    ++count[std::string(t.equation)];
  }
  // Two equations stand twice, at places 9 and 23, and 26 and 41.
  EXPECT_EQ(count.size(), 92u);
  EXPECT_EQ(table[8].equation, "_/1=1");
  EXPECT_EQ(table[22].equation, "_/1=1");
  EXPECT_EQ(table[25].equation, "_*1=1");
  EXPECT_EQ(table[40].equation, "_*1=1");
}

// b stands where the four candidates fit in the range: a solution of 2 in 0 to 9 can stand at
// 0, 1 or 2 (2 3 4 5, 1 2 3 4, 0 1 2 3); 0 only first, 9 only last; 3 to 6 anywhere.
TEST(Candidates, TheValueStandsWhereAllFourFit) {
  GeneratorSeeds seeds(5);
  struct Case {
    int value, lowest, highest;
    std::set<int> places;
  };
  for (const Case& c : {Case{2, 0, 9, {0, 1, 2}}, Case{0, 0, 9, {0}}, Case{9, 0, 9, {3}}, Case{4, 0, 9, {0, 1, 2, 3}},
                        Case{3, 3, 9, {0}}, Case{9, 3, 9, {3}}, Case{6, 3, 9, {0, 1, 2, 3}}, Case{4, 3, 9, {0, 1}}}) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      Generator random(seeds);
      seen.insert(DrawCandidatePlace(random, c.value, c.lowest, c.highest));
    }
    EXPECT_EQ(seen, c.places) << c.value << " in " << c.lowest << " to " << c.highest;
  }
}

TEST_F(NumberLevels, MathsCandidatesHoldTheSolutionOnceAtTheRightButton) {
  auto& level = Load<Maths>("Level14");
  EXPECT_EQ(ui->achievementToReach, 175);
  EXPECT_FALSE(level.breakPossible);
  ASSERT_EQ(level.tasks.size(), 94u);
  std::set<std::string> seen;
  for (int round = 0; round < 300; ++round) {
    level.StartNewLevel();
    const std::string& shown = level.task->text->text;
    auto at = std::find(level.tasks.begin(), level.tasks.end(), shown);
    ASSERT_NE(at, level.tasks.end()) << shown;
    int solution = level.answers[static_cast<size_t>(at - level.tasks.begin())];
    int found = 0;
    for (int i = 0; i < 4; ++i) {
      int v = Label(level.answerBtns[static_cast<size_t>(i)]);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 9);
      EXPECT_EQ(v, Label(level.answerBtns[0]) + i);  // consecutive
      found += v == solution;
    }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(Label(level.answerBtns[static_cast<size_t>(level.rightAnswer)]), solution);
    seen.insert(shown);
  }
  EXPECT_GT(seen.size(), 80u);
}

// The right tap 2.349 s in reports 234; a wrong one the penalty however fast; a second answer,
// also during the fail notice, does nothing.
TEST_F(NumberLevels, MathsRightIsTheTimeWrongIsThePenalty) {
  auto& level = Load<Maths>("Level14");
  StartRound(level);
  rt.Step(2.349f);
  Tap(Find("Answer" + std::to_string(level.rightAnswer)), 0.3f);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{234}));
  StartRound(level);
  Tap(Find("Answer" + std::to_string((level.rightAnswer + 1) % 4)));
  EXPECT_TRUE(ui->attempt.failActive());
  Tap(Find("Answer" + std::to_string(level.rightAnswer)));
  level.ButtonClick(level.rightAnswer);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{234, 225}));
  EXPECT_EQ(ui->attempt.absolvedRounds(), 2);
}

// A digit key takes the candidate that reads it, wherever it stands this round; a digit that no
// candidate reads does nothing.
TEST_F(NumberLevels, MathsDigitKeysTakeTheCandidateTheyRead) {
  auto& level = Load<Maths>("Level14");
  for (int round = 0; round < 4; ++round) {
    StartRound(level);
    int right = Label(level.answerBtns[static_cast<size_t>(level.rightAnswer)]);
    int lowest = Label(level.answerBtns[0]);
    if (lowest > 0) KeyIn(std::to_string(lowest - 1));
    if (lowest + 4 <= 9) KeyIn(std::to_string(lowest + 4));
    ASSERT_TRUE(level.running);
    level.time = 0;
    KeyIn(std::to_string(right), 0.4f);
    ASSERT_FALSE(level.running);
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 0);
    EXPECT_FALSE(ui->attempt.failActive());
  }
  StartRound(level);
  KeyIn(std::to_string(Label(level.answerBtns[static_cast<size_t>((level.rightAnswer + 1) % 4)])));
  EXPECT_EQ(ui->attempt.roundAchievements().back(), 225);
}

// ---- Compare ----

// With 40 the first summand is always 20, the second 10 to 19 for "<", 20 for "=", 21 to 30 for
// ">"; with any reference the first stands from 20 to R - 21 and the sum 1 to 10 off.
TEST(CompareCalculation, TheSumStandsWhereTheRelationSays) {
  GeneratorSeeds seeds(9);
  std::map<int, std::set<int>> second;
  for (int i = 0; i < 600; ++i) {
    Generator random(seeds);
    int m = i % 3;
    std::string calc = Compare::CreateCalculation(40, m, random);
    ASSERT_EQ(calc.substr(0, 3), "20+") << calc;
    second[m].insert(std::stoi(calc.substr(3)));
  }
  EXPECT_EQ(*second[2].begin(), 10);
  EXPECT_EQ(*second[2].rbegin(), 19);
  EXPECT_EQ(second[2].size(), 10u);
  EXPECT_EQ(second[1], (std::set<int>{20}));
  EXPECT_EQ(*second[0].begin(), 21);
  EXPECT_EQ(*second[0].rbegin(), 30);

  for (int reference : {41, 57, 99}) {
    std::set<int> firsts;
    for (int i = 0; i < 900; ++i) {
      Generator random(seeds);
      int m = i % 3;
      std::string calc = Compare::CreateCalculation(reference, m, random);
      size_t plus = calc.find('+');
      ASSERT_NE(plus, std::string::npos);
      int x = std::stoi(calc.substr(0, plus)), y = std::stoi(calc.substr(plus + 1));
      firsts.insert(x);
      int off = x + y - reference;
      if (m == 0) {
        EXPECT_TRUE(off >= 1 && off <= 10) << calc;
      }
      if (m == 1) {
        EXPECT_EQ(off, 0) << calc;
      }
      if (m == 2) {
        EXPECT_TRUE(off >= -10 && off <= -1) << calc;
      }
    }
    EXPECT_EQ(*firsts.begin(), 20);
    EXPECT_EQ(*firsts.rbegin(), std::max(20, reference - 21));
  }
}

// The sign to find is the one true between the sum shown and the reference shown, which comes
// from the scene's pool of numbers of at least 40.
TEST_F(NumberLevels, CompareShowsASumWhoseSignIsTheAnswer) {
  auto& level = Load<Compare>("Level8");
  EXPECT_EQ(ui->achievementToReach, 150);
  EXPECT_FALSE(level.breakPossible);
  ASSERT_FALSE(level.referenceValues.empty());
  for (int v : level.referenceValues) EXPECT_GE(v, 40);
  std::set<std::string> signs;
  for (int round = 0; round < 90; ++round) {
    level.StartNewLevel();
    const std::string& calc = level.calculation->text->text;
    size_t plus = calc.find('+');
    int sum = std::stoi(calc.substr(0, plus)) + std::stoi(calc.substr(plus + 1));
    int reference = std::stoi(level.referenceValue->text->text);
    EXPECT_NE(std::find(level.referenceValues.begin(), level.referenceValues.end(), reference),
              level.referenceValues.end());
    std::string truth = sum < reference ? "<" : sum == reference ? "=" : ">";
    EXPECT_EQ(level.compare, truth) << calc << " against " << reference;
    signs.insert(level.compare);
  }
  EXPECT_EQ(signs.size(), 3u);
}

TEST_F(NumberLevels, CompareAnswersByButtonAndByKey) {
  auto& level = Load<Compare>("Level8");
  const std::map<std::string, std::string> button = {{"<", "Smaller"}, {"=", "Equal"}, {">", "Greater"}};
  const std::map<std::string, std::string> arrow = {{"<", "Left"}, {"=", "Down"}, {">", "Right"}};
  StartRound(level);
  rt.Step(1.25f);
  Tap(Find(button.at(level.compare)));
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{125}));
  StartRound(level);
  std::string wrong = level.compare == "=" ? ">" : "=";
  Tap(Find(button.at(wrong)));
  EXPECT_TRUE(ui->attempt.failActive());
  Tap(Find(button.at(level.compare)));  // during the fail notice
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{125, 250}));

  // Each sign by its own key and by its arrow.
  for (int round = 0; round < 6; ++round) {
    StartRound(level);
    level.time = 0;
    KeyIn(round % 2 == 0 ? level.compare : arrow.at(level.compare), 0.5f);
    ASSERT_FALSE(ui->attempt.failActive());
    EXPECT_EQ(ui->attempt.roundAchievements().back(), 0);
    ui->attempt = Attempt{};
  }
  StartRound(level);
  KeyIn(arrow.at(level.compare == "<" ? ">" : "<"));
  EXPECT_EQ(ui->attempt.roundAchievements().back(), 250);
}

// A pool with a number below 40 is a fault of the scene, named by the binding check.
TEST(CompareBindings, APoolBelowFortyIsNamed) {
  struct Case {
    std::vector<int> pool;
    bool sound;
  };
  for (const Case& c : {Case{{40, 41, 99}, true}, Case{{40, 39}, false}, Case{{}, false}}) {
    Compare level;
    level.referenceValues = c.pool;
    Bindings b;
    level.ListBindings(b);
    bool named = std::any_of(b.missing().begin(), b.missing().end(),
                             [](const std::string& m) { return m.starts_with("referenceValues"); });
    EXPECT_EQ(named, !c.sound) << c.pool.size();
  }
}

// ---- HighestNumber ----

TEST(HighestPlace, TheFirstOfTheEqualLargestIsRight) {
  EXPECT_EQ(HighestNumber::HighestPlace({50000, 99999, 1000, 99999, 20000}), 1);
  EXPECT_EQ(HighestNumber::HighestPlace({7, 7, 7, 7, 7}), 0);
  EXPECT_EQ(HighestNumber::HighestPlace({1000, 2000, 3000, 4000, 5000}), 4);
}

TEST_F(NumberLevels, HighestNumberShowsFiveNumbersAndTheLargestIsRight) {
  auto& level = Load<HighestNumber>("Level20");
  EXPECT_EQ(ui->achievementToReach, 100);
  EXPECT_FALSE(level.breakPossible);
  StartRound(level);
  for (int round = 0; round < 100; ++round) {
    level.StartNewLevel();
    std::vector<int> shown;
    for (Object* label : level.numberBtns) {
      shown.push_back(Label(label));
      ASSERT_GE(shown.back(), 1000);
      ASSERT_LE(shown.back(), 99999);
      EXPECT_EQ(std::to_string(shown.back()), label->text->text);  // no separators
    }
    EXPECT_EQ(level.highestNumberId, HighestNumber::HighestPlace(shown));
  }
  // The same largest number twice: only the first is right.
  const std::vector<int> numbers = {50000, 99999, 1000, 99999, 20000};
  for (size_t i = 0; i < 5; ++i) level.numberBtns[i]->SetText(std::to_string(numbers[i]));
  level.highestNumberId = 1;
  Tap(Find("Number4"));
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{150}));
  Tap(Find("Number2"));  // during the fail notice
  EXPECT_EQ(ui->attempt.roundAchievements().size(), 1u);
  StartRound(level);
  rt.Step(0.995f);
  Tap(Find("Number" + std::to_string(level.highestNumberId + 1)), 0.2f);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{150, 99}));
}

// The keys 1 to 5 press the buttons in reading order, top to bottom.
TEST_F(NumberLevels, HighestNumberKeysOneToFiveInReadingOrder) {
  auto& level = Load<HighestNumber>("Level20");
  for (int i = 1; i < 5; ++i)
    EXPECT_GT(CanvasCentre(Find("Number" + std::to_string(i))).y, CanvasCentre(Find("Number" + std::to_string(i + 1))).y);
  for (int round = 0; round < 5; ++round) {
    StartRound(level);
    KeyIn("6");
    KeyIn("0");
    ASSERT_TRUE(level.running);
    int key = round % 2 == 0 ? level.highestNumberId + 1 : (level.highestNumberId + 1) % 5 + 1;
    KeyIn(std::to_string(key));
    EXPECT_EQ(ui->attempt.failActive(), round % 2 == 1) << round;
    Frames(70);
  }
}

// ---- CountDots ----

TEST_F(NumberLevels, CountDotsShowsThreeToNineDotsAndTheCountAmongFour) {
  auto& level = Load<CountDots>("Level17");
  EXPECT_EQ(ui->achievementToReach, 100);
  EXPECT_FALSE(level.breakPossible);
  ASSERT_GE(level.dots.size(), 9u);
  EXPECT_EQ(level.dots.size(), level.dotGrid->children().size());
  std::map<int, int> counts;
  for (int round = 0; round < 300; ++round) {
    level.StartNewLevel();
    int visible = 0;
    for (Object* dot : level.dots) {
      float a = dot->image->color.a;
      ASSERT_TRUE(a == 0 || a == 1);  // also the dots shown the round before are gone
      visible += a == 1;
    }
    ASSERT_GE(visible, 3);
    ASSERT_LE(visible, 9);
    ++counts[visible];
    int found = 0;
    for (int i = 0; i < 4; ++i) {
      int v = Label(level.answerButtons[static_cast<size_t>(i)]);
      ASSERT_TRUE(v >= 3 && v <= 9);
      EXPECT_EQ(v, Label(level.answerButtons[0]) + i);
      found += v == visible;
    }
    ASSERT_EQ(found, 1);
    ASSERT_EQ(Label(level.answerButtons[static_cast<size_t>(level.dotButtonId)]), visible);
    if (visible == 3) {
      EXPECT_EQ(level.dotButtonId, 0);
    }
    if (visible == 9) {
      EXPECT_EQ(level.dotButtonId, 3);
    }
  }
  EXPECT_EQ(counts.size(), 7u);  // every count from 3 to 9 comes up
}

// No two dot places come near enough for two visible dots to touch.
TEST_F(NumberLevels, CountDotsPlacesKeepEveryDotApart) {
  auto& level = Load<CountDots>("Level17");
  for (size_t i = 0; i < level.dots.size(); ++i)
    for (size_t j = i + 1; j < level.dots.size(); ++j) {
      Vec2 a = CanvasCentre(*level.dots[i]), b = CanvasCentre(*level.dots[j]);
      float reach = (level.dots[i]->rect.size.x + level.dots[j]->rect.size.x) / 2;
      EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), reach * 1.5f) << i << " and " << j;
    }
  // And every place lies inside the field.
  for (Object* dot : level.dots) {
    Vec2 c = dot->rect.position;
    EXPECT_LE(std::fabs(c.x) + dot->rect.size.x / 2, level.dotGrid->rect.size.x / 2);
    EXPECT_LE(std::fabs(c.y) + dot->rect.size.y / 2, level.dotGrid->rect.size.y / 2);
  }
}

TEST_F(NumberLevels, CountDotsRightIsTheTimeWrongIsThePenaltyKeysReadTheLabels) {
  auto& level = Load<CountDots>("Level17");
  StartRound(level);
  rt.Step(0.77f);
  Tap(Find("Answer" + std::to_string(level.dotButtonId)), 0.1f);
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{77}));
  StartRound(level);
  KeyIn(std::to_string(Label(level.answerButtons[static_cast<size_t>((level.dotButtonId + 2) % 4)])));
  EXPECT_EQ(ui->attempt.roundAchievements(), (Results{77, 200}));
  Tap(Find("Answer" + std::to_string(level.dotButtonId)));  // during the fail notice
  EXPECT_EQ(ui->attempt.roundAchievements().size(), 2u);
  StartRound(level);
  ui->Pause();
  KeyIn(std::to_string(Label(level.answerButtons[static_cast<size_t>(level.dotButtonId)])));
  EXPECT_TRUE(level.running);  // the pause dialog covers the buttons
  level.ButtonClick(level.dotButtonId);
  EXPECT_TRUE(level.running);
}

// ---- All six ----

// Everything a round shows, as text: its labels and which dots are drawn.
std::string RoundShown(Object& o) {
  std::string s = o.name + (o.shownSelf() ? "+" : "-");
  if (o.text) s += "\"" + o.text->text + "\"";
  if (o.image) s += o.image->color.a > 0 ? "*" : ".";
  for (const auto& c : o.children()) s += RoundShown(*c);
  return s;
}

// A game with the same seed meets the same rounds; another seed meets others.
TEST(NumberLevelSeeds, TheSameSeedRepeatsEveryRound) {
  for (const char* scene : {"Level19", "Level23", "Level14", "Level8", "Level20", "Level17"}) {
    std::vector<std::string> runs[3];
    std::uint64_t seeds[3] = {5, 5, 6};
    for (int run = 0; run < 3; ++run) {
      testing::SceneWorld world(seeds[run]);
      world.Open(scene);
      auto* level = dynamic_cast<TimedLevel*>(world.Get<GameUI>().levelScript);
      ASSERT_NE(level, nullptr);
      for (int round = 0; round < 3; ++round) {
        level->StartNewLevel();
        runs[run].push_back(RoundShown(world.Find("Play")));
      }
    }
    EXPECT_EQ(runs[0], runs[1]) << scene;
    EXPECT_NE(runs[0], runs[2]) << scene;
  }
}

// Five rounds, each answered right by keys alone, end on the end panel; --seed repeats them.
TEST_F(NumberLevels, EveryLevelPlaysToTheEndPanelByKeyboard) {
  struct Case {
    const char* scene;
    std::function<std::vector<std::string>(NumberLevels&)> keys;
  };
  auto digits = [](const std::vector<int>& v) {
    std::vector<std::string> k;
    for (int d : v) k.push_back(std::to_string(d));
    return k;
  };
  std::vector<Case> cases = {
      {"Level19",
       [&](NumberLevels& t) {
         auto k = digits(t.Get<MemorizeNumbers>().numbers);
         k.insert(k.begin(), "Return");
         return k;
       }},
      {"Level23", [&](NumberLevels& t) { return digits(t.Get<NumberSequence>().numberSequence); }},
      {"Level14",
       [](NumberLevels& t) {
         auto& l = t.Get<Maths>();
         return std::vector<std::string>{l.answerBtns[static_cast<size_t>(l.rightAnswer)]->text->text};
       }},
      {"Level8", [](NumberLevels& t) { return std::vector<std::string>{t.Get<Compare>().compare}; }},
      {"Level20",
       [](NumberLevels& t) { return std::vector<std::string>{std::to_string(t.Get<HighestNumber>().highestNumberId + 1)}; }},
      {"Level17",
       [](NumberLevels& t) {
         auto& l = t.Get<CountDots>();
         return std::vector<std::string>{l.answerButtons[static_cast<size_t>(l.dotButtonId)]->text->text};
       }},
  };
  for (const Case& c : cases) {
    Open(c.scene);
    ui = &Get<GameUI>();
    Frames(30);
    KeyIn("Return");  // the start panel's start
    auto* level = dynamic_cast<TimedLevel*>(ui->levelScript);
    ASSERT_NE(level, nullptr);
    for (int round = 0; round < 5; ++round) {
      for (int i = 0; i < 400 && !level->running; ++i) rt.Step(0.05f);
      for (const std::string& k : c.keys(*this)) KeyIn(k);
      EXPECT_FALSE(ui->attempt.failActive()) << c.scene;
    }
    EXPECT_TRUE(ui->endPanel->shownSelf()) << c.scene;
    EXPECT_EQ(ui->attempt.roundAchievements().size(), 5u) << c.scene;
    for (int r : ui->attempt.roundAchievements()) EXPECT_LT(r, 100) << c.scene;
  }
}

}  // namespace
}  // namespace tav
