// The search levels (Level15, Level4, Level26) and the counting levels (Level1, Level24), built
// headless and played through their controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/counting_levels.h"
#include "levels/search_levels.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GridLevels : public ::testing::Test, public testing::SceneWorld {
 protected:


};

std::set<std::pair<float, float>> Cells(const std::vector<Object*>& buttons) {
  std::set<std::pair<float, float>> s;
  for (Object* b : buttons) s.insert({b->rect.position.x, b->rect.position.y});
  return s;
}

std::set<std::pair<float, float>> Expected(std::span<const float> values) {
  std::set<std::pair<float, float>> s;
  for (Vec2 c : GridCells(values)) s.insert({c.x, c.y});
  return s;
}

// The button of the current target, found by what the player sees on it.
Object& TargetButton(ColorSearch& l) {
  for (Object* b : l.colorButtons)
    if (b->FindPath("Face/Swatch")->image->color == l.colorViewer->image->color) return *b;
  ADD_FAILURE() << "no button shows the sample colour";
  return *l.colorButtons[0];
}
Object& TargetButton(NumberSearch& l) {
  for (Object* b : l.numberButtons)
    if (l.numberTexts[static_cast<size_t>(std::stoi(b->FindPath("Face/Label")->text->text) - 1)] ==
        l.numberText->text->text)
      return *b;
  ADD_FAILURE() << "no button shows the number " << l.numberText->text->text;
  return *l.numberButtons[0];
}
Object& TargetButton(ShapeSearch& l) {
  for (Object* b : l.buttons)
    if (b->FindPath("Face/Picture")->image->picture == l.givenShape->image->picture) return *b;
  ADD_FAILURE() << "no button shows the given shape";
  return *l.buttons[0];
}
Object& WrongButton(ColorSearch& l) { return *l.colorButtons[static_cast<size_t>((l.colorIndex + 1) % 9)]; }
Object& WrongButton(NumberSearch& l) { return *l.numberButtons[static_cast<size_t>(l.numberToSearch % 9)]; }
Object& WrongButton(ShapeSearch& l) { return *l.buttons[static_cast<size_t>(l.shapeIndexToSearch % 9)]; }
int TargetOf(ColorSearch& l) { return l.colorIndex; }
int TargetOf(NumberSearch& l) { return l.numberToSearch; }
int TargetOf(ShapeSearch& l) { return l.shapeIndexToSearch; }
const std::vector<Object*>& ButtonsOf(ColorSearch& l) { return l.colorButtons; }
const std::vector<Object*>& ButtonsOf(NumberSearch& l) { return l.numberButtons; }
const std::vector<Object*>& ButtonsOf(ShapeSearch& l) { return l.buttons; }

// ---- The three search levels, one set of cases each ----

template <class L>
class SearchLevels : public GridLevels {};
using SearchTypes = ::testing::Types<ColorSearch, NumberSearch, ShapeSearch>;
TYPED_TEST_SUITE(SearchLevels, SearchTypes);

const char* SceneOf(ColorSearch*) { return "Level15"; }
const char* SceneOf(NumberSearch*) { return "Level4"; }
const char* SceneOf(ShapeSearch*) { return "Level26"; }
int PenaltyOf(ColorSearch*) { return 125; }
int PenaltyOf(NumberSearch*) { return 100; }
int PenaltyOf(ShapeSearch*) { return 100; }
int TargetOf(ColorSearch*) { return 80; }
int TargetOf(NumberSearch*) { return 100; }
int TargetOf(ShapeSearch*) { return 90; }
bool BreakOf(ColorSearch*) { return false; }
bool BreakOf(NumberSearch*) { return true; }
bool BreakOf(ShapeSearch*) { return true; }

TYPED_TEST(SearchLevels, SceneStartSetsTargetAndBreakRule) {
  auto& level = this->template Load<TypeParam>(SceneOf(static_cast<TypeParam*>(nullptr)));
  EXPECT_EQ(this->ui->achievementToReach, TargetOf(static_cast<TypeParam*>(nullptr)));
  EXPECT_EQ(level.breakPossible, BreakOf(static_cast<TypeParam*>(nullptr)));
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ButtonsOf(level).size(), 9u);
  EXPECT_EQ(this->Find("Description").text->text, level.levelDescription);
}

// A right tap 0.8549 s into the round reports 85 (floor of the single-precision product), one
// after exactly a second reports 100; the grid holds one button per cell in every round.
TYPED_TEST(SearchLevels, RightTapReportsTheTimeInHundredths) {
  auto& level = this->template Load<TypeParam>(SceneOf(static_cast<TypeParam*>(nullptr)));
  this->StartRound(level);
  EXPECT_EQ(Cells(ButtonsOf(level)), Expected(kSearchGridValues));
  this->rt.Step(0.8549f);
  this->Tap(TargetButton(level), 0.1f);  // the press comes before the frame's clock step
  EXPECT_FALSE(level.running);
  ASSERT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>{85}));
  EXPECT_FALSE(this->ui->attempt.failActive());

  this->StartRound(level);
  EXPECT_EQ(Cells(ButtonsOf(level)), Expected(kSearchGridValues));
  this->rt.Step(1.0f);
  this->Tap(TargetButton(level));
  EXPECT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>{85, 100}));
}

// A wrong tap is the level's penalty however fast it was; a second tap in the same round, also
// during the fail notice, changes nothing.
TYPED_TEST(SearchLevels, WrongTapIsThePenaltyAndLaterTapsDoNothing) {
  auto& level = this->template Load<TypeParam>(SceneOf(static_cast<TypeParam*>(nullptr)));
  this->StartRound(level);
  this->rt.Step(0.2f);
  Object& right = TargetButton(level);
  this->Tap(WrongButton(level));
  EXPECT_FALSE(level.running);
  EXPECT_TRUE(this->ui->attempt.failActive());
  ASSERT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>{PenaltyOf(static_cast<TypeParam*>(nullptr))}));
  this->Tap(right);  // during the fail notice
  this->Tap(WrongButton(level));
  EXPECT_EQ(this->ui->attempt.absolvedRounds(), 1);
  EXPECT_EQ(this->ui->attempt.roundAchievements().size(), 1u);

  // After a right answer too.
  this->StartRound(level);
  this->Tap(TargetButton(level));
  this->Tap(TargetButton(level));
  this->Tap(WrongButton(level));
  EXPECT_EQ(this->ui->attempt.absolvedRounds(), 2);
  EXPECT_FALSE(this->ui->attempt.failActive());
}

// A tap while paused does nothing; the round then goes on with the time before the pause.
TYPED_TEST(SearchLevels, PausedTapDoesNothingAndTheClockHolds) {
  auto& level = this->template Load<TypeParam>(SceneOf(static_cast<TypeParam*>(nullptr)));
  this->StartRound(level);
  this->rt.Step(0.3f);
  this->Tap(this->Find("BreakButton"));  // opens the pause dialog at the start of that frame
  EXPECT_TRUE(level.pause);
  this->rt.Step(5.0f);
  // Straight at the level: the dialog covers the grid, so no finger reaches it anyway.
  level.ButtonClick(TargetOf(level));
  level.ButtonClick(TargetOf(level) % 9 + 1);
  EXPECT_TRUE(level.running);
  EXPECT_TRUE(this->ui->attempt.roundAchievements().empty());
  EXPECT_FLOAT_EQ(level.time, 0.3f);
  this->ui->PauseEnd();
  this->rt.Step(0.2f);
  this->Tap(TargetButton(level));
  EXPECT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>{50}));
}

// Five rounds, each answered by the button that shows the target, end on the end panel.
TYPED_TEST(SearchLevels, AttemptPlaysToTheEndPanel) {
  auto& level = this->template Load<TypeParam>(SceneOf(static_cast<TypeParam*>(nullptr)));
  for (int round = 0; round < 5; ++round) {
    this->StartRound(level);
    this->rt.Step(0.3f);
    this->Tap(TargetButton(level));
  }
  EXPECT_TRUE(this->ui->endPanel->shownSelf());
  EXPECT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>(5, 30)));
  EXPECT_EQ(this->Find("EndPanelInfoText").text->text, "0:30");
}

// Every button's press reaches the level with the value the button shows.
TEST_F(GridLevels, EveryGridButtonAnswersWithItsOwnValue) {
  auto& colors = Load<ColorSearch>("Level15");
  for (int i = 0; i < 9; ++i) {
    StartRound(colors);
    colors.colorIndex = i;
    Object& b = *colors.colorButtons[static_cast<size_t>(i)];
    EXPECT_EQ(b.FindPath("Face/Swatch")->image->color, ColorSearch::kColors[static_cast<size_t>(i)]);
    EXPECT_TRUE(b.control->actOnPress);
    Tap(b);
    ASSERT_FALSE(ui->attempt.failActive()) << "colour " << i;
    ui->attempt = Attempt{};
  }
  auto& numbers = Load<NumberSearch>("Level4");
  for (int n = 1; n <= 9; ++n) {
    StartRound(numbers);
    numbers.numberToSearch = n;
    Object& b = *numbers.numberButtons[static_cast<size_t>(n - 1)];
    EXPECT_EQ(b.FindPath("Face/Label")->text->text, std::to_string(n));
    Tap(b);
    ASSERT_FALSE(ui->attempt.failActive()) << "number " << n;
    ui->attempt = Attempt{};
  }
  auto& shapes = Load<ShapeSearch>("Level26");
  std::set<Picture> distinct(shapes.shapes.begin(), shapes.shapes.end());
  EXPECT_EQ(distinct.size(), 9u);
  for (int n = 1; n <= 9; ++n) {
    StartRound(shapes);
    shapes.shapeIndexToSearch = n;
    Object& b = *shapes.buttons[static_cast<size_t>(n - 1)];
    EXPECT_EQ(b.FindPath("Face/Picture")->image->picture, shapes.shapes[static_cast<size_t>(n - 1)]);
    Tap(b);
    ASSERT_FALSE(ui->attempt.failActive()) << "shape " << n;
    ui->attempt = Attempt{};
  }
}

// The target shown matches the drawn index in every level.
TEST_F(GridLevels, TargetShownMatchesTheDrawnOne) {
  auto& colors = Load<ColorSearch>("Level15");
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    colors.SetColor();
    ASSERT_GE(colors.colorIndex, 0);
    ASSERT_LE(colors.colorIndex, 8);
    EXPECT_EQ(colors.colorViewer->image->color, ColorSearch::kColors[static_cast<size_t>(colors.colorIndex)]);
    seen.insert(colors.colorIndex);
  }
  EXPECT_EQ(seen.size(), 9u);
  auto& number = Load<NumberSearch>("Level4");
  seen.clear();
  for (int i = 0; i < 60; ++i) {
    number.SetNumberToFind();
    ASSERT_GE(number.numberToSearch, 1);
    ASSERT_LE(number.numberToSearch, 9);
    EXPECT_EQ(number.numberText->text->text, number.numberTexts[static_cast<size_t>(number.numberToSearch - 1)]);
    seen.insert(number.numberToSearch);
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(number.numberTexts[4], "Five");
}

// Digit keys answer like taps: taken before the level's clock moves on in that frame.
TEST_F(GridLevels, DigitKeysPressTheNumberButtons) {
  auto& level = Load<NumberSearch>("Level4");
  StartRound(level);
  rt.Step(0.8549f);
  rt.input().QueueKey(std::to_string(level.numberToSearch));
  rt.Step(0.1f);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{85}));

  StartRound(level);
  rt.input().QueueKey(std::to_string(level.numberToSearch % 9 + 1));  // a wrong digit
  rt.Step(kFrame);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{85, 100}));
  EXPECT_TRUE(ui->attempt.failActive());

  // Keys that name no button, and keys while paused, do nothing.
  StartRound(level);
  for (const char* key : {"0", "10", "a", "Return"}) rt.input().QueueKey(key);
  rt.Step(kFrame);
  EXPECT_TRUE(level.running);
  ui->Pause();
  rt.input().QueueKey(std::to_string(level.numberToSearch));
  rt.Step(kFrame);
  EXPECT_TRUE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements().size(), 2u);
}

// ---- The counting levels ----

TEST_F(GridLevels, CountingTakesTheNumbersInAscendingOrder) {
  auto& level = Load<Counting>("Level1");
  EXPECT_EQ(ui->achievementToReach, 900);
  EXPECT_FALSE(level.breakPossible);
  ASSERT_EQ(level.numberButtons.size(), 16u);
  StartRound(level);
  EXPECT_EQ(Cells(level.numberButtons), Expected(kCountingGridValues));
  EXPECT_EQ(level.nextNumber, 1);

  Tap(Find("Number2"));  // not yet
  EXPECT_TRUE(Find("Number2").shownSelf());
  EXPECT_EQ(level.nextNumber, 1);
  Tap(Find("Number1"));
  EXPECT_FALSE(Find("Number1").shownSelf());
  EXPECT_EQ(level.nextNumber, 2);
  for (int n = 2; n <= 15; ++n) Tap(Find("Number" + std::to_string(n)));
  Tap(Find("Number3"));  // already gone: hidden buttons take no presses
  EXPECT_EQ(level.nextNumber, 16);
  EXPECT_TRUE(level.running);
  EXPECT_TRUE(ui->attempt.roundAchievements().empty());

  level.time = 0;
  rt.Step(8.456f);
  Tap(Find("Number16"));
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{845}));
  for (Object* b : level.numberButtons) EXPECT_FALSE(b->shownSelf());

  // The next round brings every button back, on a new arrangement.
  StartRound(level);
  for (Object* b : level.numberButtons) EXPECT_TRUE(b->shownSelf());
  EXPECT_EQ(Cells(level.numberButtons), Expected(kCountingGridValues));
  EXPECT_EQ(level.nextNumber, 1);
}

TEST_F(GridLevels, CountingBackwardsStartsAtSixteenAndLogsEveryTap) {
  auto& level = Load<CountingBackwards>("Level24");
  EXPECT_EQ(ui->achievementToReach, 900);
  EXPECT_EQ(level.nextNumber, 16);
  level.ButtonClick(16);  // before the round: ignored, and not logged
  EXPECT_TRUE(platform.recorder.logLines.empty() ||
              std::none_of(platform.recorder.logLines.begin(), platform.recorder.logLines.end(),
                           [](const std::string& l) { return l.find("hihi") != std::string::npos; }));
  StartRound(level);
  Tap(Find("Number1"));  // wrong: logged, ignored
  EXPECT_TRUE(Find("Number1").shownSelf());
  EXPECT_EQ(platform.recorder.logLines.back(), "1, hihi, 16");
  Tap(Find("Number16"));
  EXPECT_EQ(platform.recorder.logLines.back(), "16, hihi, 16");
  EXPECT_FALSE(Find("Number16").shownSelf());
  EXPECT_EQ(level.nextNumber, 15);
  for (int n = 15; n >= 2; --n) Tap(Find("Number" + std::to_string(n)));
  EXPECT_TRUE(level.running);
  rt.Step(0.5f);
  float before = level.time;
  Tap(Find("Number1"));
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{ResultOfTime(before)}));
  EXPECT_EQ(platform.recorder.logLines.back(), "1, hihi, 1");
}

// Paused taps, right or wrong, are ignored, and the paused time does not count.
TEST_F(GridLevels, CountingIgnoresTapsWhilePaused) {
  auto& level = Load<Counting>("Level1");
  StartRound(level);
  rt.Step(0.25f);
  ui->Pause();
  rt.Step(3.0f);
  level.ButtonClick(1);
  level.ButtonClick(2);
  EXPECT_EQ(level.nextNumber, 1);
  EXPECT_TRUE(level.numberButtons[0]->shownSelf());
  EXPECT_FLOAT_EQ(level.time, 0.25f);
  ui->PauseEnd();
  level.ButtonClick(1);
  EXPECT_EQ(level.nextNumber, 2);
}

// Both counting levels play five rounds to the end panel; a result within the target unlocks
// the next level.
TEST_F(GridLevels, CountingAttemptsPlayToTheEndPanel) {
  struct Case {
    const char* scene;
    bool backwards;
  };
  for (Case c : {Case{"Level1", false}, Case{"Level24", true}}) {
    SCOPED_TRACE(c.scene);
    LevelScript* level = nullptr;
    std::vector<Object*>* buttons = nullptr;
    bool* running = nullptr;
    float* time = nullptr;
    if (c.backwards) {
      auto& l = Load<CountingBackwards>(c.scene);
      level = &l, buttons = &l.numberButtons, running = &l.running, time = &l.time;
    } else {
      auto& l = Load<Counting>(c.scene);
      level = &l, buttons = &l.numberButtons, running = &l.running, time = &l.time;
    }
    (void)level;
    for (int round = 0; round < 5; ++round) {
      if (ui->startPanel->shownSelf()) Tap(Find("StartButton"));
      for (int i = 0; i < 400 && !*running; ++i) rt.Step(0.05f);
      ASSERT_TRUE(*running);
      ASSERT_EQ(*time, 0.0f);
      for (int k = 0; k < 16; ++k) {
        int n = c.backwards ? 16 - k : k + 1;
        Tap(*(*buttons)[static_cast<size_t>(n - 1)], 0.25f);
      }
      EXPECT_FALSE(*running);
    }
    ASSERT_TRUE(ui->endPanel->shownSelf());
    // Fifteen frames of 0.25 s before the last tap.
    EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>(5, 375)));
    EXPECT_EQ(Find("EndPanelInfoText").text->text, "3:75");
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// ---- Texts ----

void StoreLanguage(const std::string& code) {
  SettingData s = SaveSystem::LoadSettingData();
  s.language = code;
  SaveSystem::SaveSettingData(s);
}

TEST_F(GridLevels, SpanishNumberWordsAndDescription) {
  StoreLanguage("sp");
  auto& level = Load<NumberSearch>("Level4");
  EXPECT_EQ(level.numberTexts, (std::vector<std::string>{"Uno", "Dos", "Tres", "Cuatro", "Cinco", "Seis", "Siete",
                                                          "Ocho", "Nueve"}));
  EXPECT_EQ(Find("Description").text->text, "Toca lo más rápido posible el número escrito con letras.");
  StartRound(level);
  EXPECT_EQ(Find("NumberText").text->text, level.numberTexts[static_cast<size_t>(level.numberToSearch - 1)]);
}

// The word for five in every language; "pt" and "pt-br" share their words, not their texts.
TEST_F(GridLevels, NumberWordsFollowTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* five;
  };
  std::map<std::string, std::string> descriptions;
  for (Case c : {Case{"en", "Five"}, Case{"us", "Five"}, Case{"sp", "Cinco"}, Case{"fr", "Cinq"}, Case{"de", "Fünf"},
                 Case{"da", "Fem"}, Case{"nl", "Vijf"}, Case{"pl", "Pięć"}, Case{"pt", "Cinco"},
                 Case{"pt-br", "Cinco"}}) {
    StoreLanguage(c.code);
    auto& level = Load<NumberSearch>("Level4");
    EXPECT_EQ(level.numberTexts.size(), 9u) << c.code;
    EXPECT_EQ(level.numberTexts[4], c.five) << c.code;
    descriptions[c.code] = level.levelDescription;
  }
  EXPECT_EQ(descriptions["en"], "Tap the number given in text as quickly as possible.");
  EXPECT_EQ(descriptions["us"], "Tap as fast as possible on the number given in text.");
  EXPECT_NE(descriptions["pt"], descriptions["pt-br"]);
}

// A code that is none of the ten ("EN", "") leaves the texts the scene was built with.
TEST_F(GridLevels, UnknownLanguageCodeChangesNoText) {
  for (const char* code : {"EN", "", "pt-BR"}) {
    SCOPED_TRACE(code);
    StoreLanguage(code);
    auto& numbers = Load<NumberSearch>("Level4");
    EXPECT_EQ(numbers.levelDescription, "Tap the number given in text as quickly as possible.");
    EXPECT_EQ(numbers.numberTexts[8], "Nine");
    EXPECT_EQ(Load<Counting>("Level1").levelDescription,
              "Click on the number buttons in ascending order as fast as you can!");
    EXPECT_EQ(Load<ShapeSearch>("Level26").levelDescription,
              "Tap the shape you are looking for as quickly as possible.");
  }
}

// The descriptions in English, American and one other language for each of the five levels.
TEST_F(GridLevels, DescriptionsFollowTheStoredLanguage) {
  struct Case {
    const char* scene;
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {"Level15", "en", "Tap the indicated colour as quickly as possible."},
      {"Level15", "us", "Tap the specified color as quickly as possible."},
      {"Level15", "da", "Tryk så hurtigt som muligt på den viste farve."},
      {"Level26", "us", "Tap the shape you are looking for as quickly as possible."},
      {"Level26", "de", "Tippe so schnell wie möglich auf die gesuchte Form."},
      {"Level1", "us", "Click the number buttons in ascending order as fast as you can!"},
      {"Level1", "pt-br", "Clique nos botões numerados em ordem crescente o mais rápido que puder!"},
      {"Level24", "en", "Click on the number buttons in descending order as fast as you can!"},
      {"Level24", "us", "Click the number buttons in descending order as fast as you can!"},
      {"Level24", "pl", "Klikaj przyciski z liczbami w kolejności malejącej tak szybko, jak potrafisz!"},
  };
  for (const Case& c : cases) {
    StoreLanguage(c.code);
    rt.LoadScene(c.scene);
    rt.Step(0);
    EXPECT_EQ(Find("Description").text->text, c.text) << c.scene << " " << c.code;
  }
}

}  // namespace
}  // namespace tav
