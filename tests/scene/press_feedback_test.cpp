// What a level shows of a press that fails a round and of a press it passes over, played by taps
// and keys: a fail marks the pressed element itself (a red rim and a cross on it) and the right
// answer (a green rim and a tick) for the fail notice, with the penalty in the top bar and
// nothing over the play area; a press before the stimulus says "Too early" and marks no answer.
// A press the rules ignore flashes the pressed control once, and changes neither the round nor
// its clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/round_feedback.h"
#include "levels/arithmetic_levels.h"
#include "levels/color_levels.h"
#include "levels/counting_levels.h"
#include "levels/number_memory_levels.h"
#include "levels/number_perception_levels.h"
#include "levels/odd_field_levels.h"
#include "levels/search_levels.h"
#include "levels/sensory_levels.h"
#include "levels/spatial_levels.h"
#include "levels/visual_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "ui/style.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

class PressFeedback : public ::testing::Test, public testing::SceneWorld {
 public:
  PressFeedback() {
    SettingData s;
    s.repeatTraining = 5;
    s.countdown = true;
    SaveSystem::SaveSettingData(s);
  }
  void Until(const std::function<bool()>& done) {
    for (int i = 0; i < 1200 && !done(); ++i) Frames(1);
    ASSERT_TRUE(done());
  }
  // Every shown object of the scene's root besides the level's own area and the top bar: during a
  // fail notice, nothing.
  std::vector<std::string> ShownOverThePlayArea() {
    std::vector<std::string> over;
    for (const auto& child : rt.activeScene()->root().children())
      if (child->ShownInHierarchy() && child->name != "Background" && child->name != "Play" && child->name != "TopBar")
        over.push_back(child->name);
    return over;
  }
};

// The press that fails the round, the element that is right (null: none), and whether it comes
// before the stimulus.
struct FailingPress {
  Object* press = nullptr;
  Object* right = nullptr;
  bool early = false;
  Object* marked = nullptr;  // where the cross goes when not on what was pressed (a card under it)
};

// The canvas units of one of the object's own (a grid's buttons are scaled).
float CanvasScale(const Object& o) {
  float scale = 1;
  for (const Object* p = &o; p; p = p->parent()) scale *= p->rect.scale.x;
  return scale;
}

template <class L>
L& Level(PressFeedback& t) {
  return t.Get<L>();
}

// For every level that can fail a round: how to bring a round to a press that fails it.
const std::map<std::string, std::function<FailingPress(PressFeedback&)>>& FailingPresses() {
  static const std::map<std::string, std::function<FailingPress(PressFeedback&)>> all = {
      {"Level2", [](PressFeedback& t) { return FailingPress{&Level<ColorChange>(t).button, nullptr, true}; }},
      {"Level3",
       [](PressFeedback& t) {
         auto& l = Level<PeripheralView>(t);
         t.Until([&] { return l.showedNumbers; });
         Object* greater = l.isNumber1Greater ? &l.number1 : &l.number2;
         Object* smaller = l.isNumber1Greater ? &l.number2 : &l.number1;
         return FailingPress{smaller->parent(), greater->parent(), false};
       }},
      {"Level4",
       [](PressFeedback& t) {
         auto& l = Level<NumberSearch>(t);
         int n = l.numberToSearch;
         return FailingPress{l.numberButtons[static_cast<size_t>(n % 9)], l.numberButtons[static_cast<size_t>(n - 1)]};
       }},
      {"Level5", [](PressFeedback& t) { return FailingPress{Level<Sound>(t).tapField, nullptr, true}; }},
      {"Level7", [](PressFeedback& t) { return FailingPress{Level<Vibration>(t).tapField, nullptr, true}; }},
      {"Level8",
       [](PressFeedback& t) {
         auto& l = Level<Compare>(t);
         std::string wrong = l.compare == "<" ? ">" : "<";
         return FailingPress{l.SignButton(wrong), l.SignButton(l.compare)};
       }},
      {"Level9",
       [](PressFeedback& t) {
         auto& l = Level<ColorText>(t);
         l.showedRightCombination = false;  // the word does not name its colour yet
         return FailingPress{&t.Find("Play/Screen"), nullptr, true, &l.wordCard};
       }},
      {"Level11",
       [](PressFeedback& t) {
         auto& l = Level<Rotated>(t);
         return FailingPress{l.answerButtons[l.equal ? 0 : 1], l.answerButtons[l.equal ? 1 : 0]};
       }},
      {"Level14",
       [](PressFeedback& t) {
         auto& l = Level<Maths>(t);
         auto at = [&l](int i) { return l.answerBtns[static_cast<size_t>(i)]->parent(); };
         return FailingPress{at((l.rightAnswer + 1) % 4), at(l.rightAnswer)};
       }},
      {"Level15",
       [](PressFeedback& t) {
         auto& l = Level<ColorSearch>(t);
         int c = l.colorIndex;
         return FailingPress{l.colorButtons[static_cast<size_t>((c + 1) % 9)], l.colorButtons[static_cast<size_t>(c)]};
       }},
      {"Level16",
       [](PressFeedback& t) {
         auto& l = Level<DifferentColor>(t);
         int odd = l.differentColorIndex;
         return FailingPress{&l.colorBtns[static_cast<size_t>((odd + 5) % 16)].get(), &l.colorBtns[static_cast<size_t>(odd)].get()};
       }},
      {"Level17",
       [](PressFeedback& t) {
         auto& l = Level<CountDots>(t);
         auto at = [&l](int i) { return l.answerButtons[static_cast<size_t>(i)]->parent(); };
         return FailingPress{at((l.dotButtonId + 3) % 4), at(l.dotButtonId)};
       }},
      {"Level18",
       [](PressFeedback& t) {
         auto& l = Level<FastClick>(t);
         t.Until([&] { return l.showed; });
         return FailingPress{&l.btns[static_cast<size_t>((l.btnIndex + 1) % 4)].get(),
                             &l.btns[static_cast<size_t>(l.btnIndex)].get()};
       }},
      {"Level20",
       [](PressFeedback& t) {
         auto& l = Level<HighestNumber>(t);
         auto at = [&l](int i) { return l.numberBtns[static_cast<size_t>(i)]->parent(); };
         return FailingPress{at((l.highestNumberId + 2) % 5), at(l.highestNumberId)};
       }},
      {"Level22",
       [](PressFeedback& t) {
         auto& l = Level<Undyed>(t);
         t.Until([&] { return l.showedAll; });
         int u = l.undyedBtnIndex;
         return FailingPress{&l.buttonImages[static_cast<size_t>((u + 4) % 9)].get(), &l.buttonImages[static_cast<size_t>(u)].get()};
       }},
      {"Level26",
       [](PressFeedback& t) {
         auto& l = Level<ShapeSearch>(t);
         int n = l.shapeIndexToSearch;
         return FailingPress{l.buttons[static_cast<size_t>(n % 9)], l.buttons[static_cast<size_t>(n - 1)]};
       }},
  };
  return all;
}

Object* Child(Object* o, const char* name) {
  if (!o) return nullptr;
  Object* c = o->FindPath(name);
  return c && !c->destroyed() ? c : nullptr;
}

TEST_F(PressFeedback, EveryLevelThatCanFailHasAFailingPressHere) {
  std::set<std::string> failing;
  for (const LevelInfo& l : kLevels)
    if (l.failPenalty > 0) failing.insert(std::string(l.scene));
  std::set<std::string> covered;
  for (const auto& [scene, press] : FailingPresses()) covered.insert(scene);
  EXPECT_EQ(failing, covered);
}

TEST_F(PressFeedback, AFailMarksThePressedElementAndTheRightAnswerAndCoversNothingOfTheTask) {
  for (const auto& [scene, failing] : FailingPresses()) {
    SCOPED_TRACE(scene);
    auto& level = Load<TimedLevel>(scene);
    StartRound(level);
    FailingPress f = failing(*this);
    Object* pressed = PressSigns::Marked(f.marked ? f.marked : f.press);
    Object* right = PressSigns::Marked(f.right);
    ASSERT_NE(pressed, nullptr);
    const Color pressedRim = pressed->image->outline;
    const Color rightRim = right ? right->image->outline : Color{};
    Tap(*f.press);
    ASSERT_TRUE(ui->attempt.failActive());
    EXPECT_EQ(level.failMark().early, f.early);
    Frames(1);
    // The pressed element, marked on itself.
    EXPECT_EQ(pressed->image->outline, style::kDanger);
    EXPECT_GE(pressed->image->outlineWidth * CanvasScale(*pressed), style::kOutlineWidth);
    ASSERT_NE(Child(pressed, "FailMark"), nullptr);
    EXPECT_TRUE(Child(pressed, "FailMark")->ShownInHierarchy());
    // The right answer, where the round had one; a press before the stimulus says so instead.
    const std::string notice = TextOf("TopBar/Fail/Text");
    EXPECT_EQ(notice, RoundFeedback::FailText(level.info().failPenalty, f.early, kEn));
    if (f.early) {
      EXPECT_EQ(notice.rfind("Too early\n", 0), 0u) << notice;
      EXPECT_EQ(rt.activeScene()->root().FindByName("RightMark"), nullptr);
    } else {
      ASSERT_NE(right, nullptr);
      EXPECT_EQ(right->image->outline, style::kSuccess);
      ASSERT_NE(Child(right, "RightMark"), nullptr);
    }
    // The penalty in the top bar; nothing over the play area.
    EXPECT_TRUE(Shown("TopBar/Fail"));
    while (ui->attempt.failActive()) {
      EXPECT_EQ(ShownOverThePlayArea(), std::vector<std::string>{});
      EXPECT_NE(Child(pressed, "FailMark"), nullptr);
      Frames(1);
    }
    // For the notice's length only: the next countdown finds the elements as they were.
    Frames(1);
    EXPECT_EQ(pressed->image->outline, pressedRim);
    EXPECT_EQ(Child(pressed, "FailMark"), nullptr);
    if (right) {
      EXPECT_EQ(right->image->outline, rightRim);
      EXPECT_EQ(Child(right, "RightMark"), nullptr);
    }
    EXPECT_FALSE(Shown("TopBar/Fail"));
    EXPECT_TRUE(Shown("Countdown"));
  }
}

TEST_F(PressFeedback, TheSidesOfLevel3KeepTheirNumbersForTheFailNotice) {
  auto& level = Load<PeripheralView>("Level3");
  StartRound(level);
  FailingPress f = FailingPresses().at("Level3")(*this);
  std::string first = level.number1.text->text, second = level.number2.text->text;
  Tap(*f.press);
  Frames(1);
  EXPECT_EQ(level.number1.text->text, first);
  EXPECT_EQ(level.number2.text->text, second);
  // The next round shows none until its own.
  Until([&] { return !Find("Countdown").shownSelf() && level.running; });
  EXPECT_EQ(level.number1.text->text, "");
  EXPECT_EQ(level.number2.text->text, "");
}

TEST_F(PressFeedback, ATooEarlyFailSaysSoInEveryLanguage) {
  for (int l = 0; l < kLanguageCount; ++l) {
    SCOPED_TRACE(kLanguageCodes[static_cast<size_t>(l)]);
    ChangeSettings([l](SettingData& s) { s.language = std::string(kLanguageCodes[static_cast<size_t>(l)]); });
    auto& level = Load<ColorChange>("Level2");
    StartRound(level);
    Tap(level.button);
    Frames(1);
    EXPECT_EQ(TextOf("TopBar/Fail/Text"),
              std::string(feedbacktext::kTooEarly[l]) + "\n" + RoundFeedback::RoundText(100, true));
  }
}

// ---- Presses a level passes over ----

// Presses `element` once and checks one flash on it that fades, the round and clock untouched.
void ExpectOneFlash(PressFeedback& t, TimedLevel& level, Object& element, const std::function<void()>& press) {
  PressSigns& signs = t.Get<PressSigns>();
  Object* marked = PressSigns::Marked(&element);
  ASSERT_NE(marked, nullptr);
  const Color rim = marked->image->outline;
  const int before = signs.flashes();
  const float time = level.time;
  press();
  EXPECT_EQ(signs.flashes(), before + 1);
  EXPECT_TRUE(signs.Flashing(element));
  EXPECT_TRUE(level.running) << "the round goes on";
  EXPECT_TRUE(t.ui->attempt.roundAchievements().empty());
  EXPECT_NEAR(level.time, time + testing::SceneWorld::kDt, 1e-4) << "the clock runs as it would";
  t.Frames(1);
  EXPECT_LT(marked->image->outline.a, 1.0f) << "fading";
  EXPECT_GT(marked->image->outline.a, 0.0f);
  t.Frames(static_cast<int>(PressSigns::kFlashSeconds / testing::SceneWorld::kDt) + 1);
  EXPECT_FALSE(signs.Flashing(element));
  EXPECT_EQ(marked->image->outline, rim);
}

TEST_F(PressFeedback, AWrongNumberFlashesItsButtonInBothCountingLevels) {
  for (const char* scene : {"Level1", "Level24"}) {
    SCOPED_TRACE(scene);
    auto& level = Load<CountingLevel>(scene);
    StartRound(level);
    bool up = std::string(scene) == "Level1";
    Object& wrong = *level.numberButtons[up ? 5 : 2];  // 6, or 3 counting down from 16
    ExpectOneFlash(*this, level, wrong, [&] { Tap(wrong); });
    EXPECT_EQ(level.nextNumber, up ? 1 : 16);
  }
}

TEST_F(PressFeedback, AGreyDotInLevel6Flashes) {
  auto& level = Load<ColorDot>("Level6");
  StartRound(level);
  ExpectOneFlash(*this, level, level.dots[0].get(), [&] { Tap(level.dots[0].get()); });
}

TEST_F(PressFeedback, AWrongDigitFlashesInLevel19AndLevel23) {
  {
    auto& level = Load<MemorizeNumbers>("Level19");
    StartRound(level);
    PressAndRelease("HideButton");
    int wrong = level.numbers[1];
    Object& button = *level.buttons[static_cast<size_t>(wrong - 1)];
    ExpectOneFlash(*this, level, button, [&] { Tap(button); });
    EXPECT_EQ(level.progress, 0);
  }
  {
    auto& level = Load<NumberSequence>("Level23");
    StartRound(level);
    int wrong = level.numberSequence[1];
    Object& button = *level.numberButtons[static_cast<size_t>(wrong - 1)];
    ExpectOneFlash(*this, level, button, [&] { Tap(button); });
    EXPECT_EQ(level.currentIndex, 0);
  }
}

TEST_F(PressFeedback, ATapDuringLevel22sFlashesFlashesItsField) {
  auto& level = Load<Undyed>("Level22");
  StartRound(level);
  ASSERT_FALSE(level.showedAll);
  Object& field = level.buttonImages[static_cast<size_t>((level.undyedBtnIndex + 1) % 9)];
  ExpectOneFlash(*this, level, field, [&] { Tap(field); });
}

TEST_F(PressFeedback, AWrongDirectionInLevel13FlashesOncePerSwipeAndOncePerKeyPress) {
  auto& level = Load<Swipe>("Level13");
  StartRound(level);
  int wrong = (level.directionToSwipe + 2) % 4;
  const char* axis = wrong % 2 == 0 ? "Vertical" : "Horizontal";
  int way = wrong == 0 || wrong == 1 ? 1 : -1;
  PressSigns& signs = Get<PressSigns>();
  // A held key fires every frame, and shows one flash.
  rt.input().AxisKey(axis, way, true);
  Frames(20);
  EXPECT_EQ(signs.flashes(), 1);
  rt.input().AxisKey(axis, way, false);
  Frames(1);
  // Pressed again: again.
  rt.input().AxisKey(axis, way, true);
  Frames(3);
  rt.input().AxisKey(axis, way, false);
  Frames(1);
  EXPECT_EQ(signs.flashes(), 2);
  EXPECT_TRUE(signs.Flashing(*level.direction));
  EXPECT_TRUE(level.running);
  // A wrong swipe by finger is one more.
  const Vec2 ways[4] = {{0, 300}, {300, 0}, {0, -300}, {-300, 0}};
  Vec2 from{540, 900};
  rt.input().QueuePointer({PointerEvent::Type::Down, from, 0});
  rt.Step(kDt);
  rt.input().QueuePointer({PointerEvent::Type::Up, {from.x + ways[wrong].x, from.y + ways[wrong].y}, 0});
  Frames(2);
  EXPECT_EQ(signs.flashes(), 3);
  EXPECT_TRUE(level.running);
}

TEST_F(PressFeedback, PressesOutsideARoundGiveNoFlash) {
  auto& level = Load<Counting>("Level1");
  Tap(*level.numberButtons[5]);  // under the start panel
  EXPECT_EQ(Get<PressSigns>().flashes(), 0);
}

}  // namespace
}  // namespace tav
