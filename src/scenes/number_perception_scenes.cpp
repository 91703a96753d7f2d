// "Level20" (HighestNumber) and "Level17" (CountDots): five numbers on five wide buttons, one
// under the other; a field of dot places on a card with four number buttons below it.
#include <array>
#include <string>

#include "levels/number_perception_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// The places of the dot field, in its units (the field is 840 x 820). No two are closer than
// 170, so that two dots of kDot never touch and each stands apart to be counted.
constexpr float kDot = 100;
constexpr std::array<Vec2, 15> kDotPlaces = {{
    {-300, 340}, {-110, 340}, {110, 360}, {120, 170}, {280, 260}, {-250, 140}, {-60, 50}, {260, 60},
    {-320, -30}, {370, -90}, {-10, -190}, {250, -230}, {-360, -250}, {-180, -320}, {140, -360},
}};

}  // namespace

static void BuildLevel20(Scene& scene) {
  BuildLevelScene(scene, HighestNumber::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    HighestNumber& level = s.Add<HighestNumber>(*parts.play);
    // Reading order is top to bottom; the keys 1 to 5 press them in that order.
    constexpr Vec2 kKey{820, 240};
    constexpr float kGap = 50;
    for (int i = 0; i < HighestNumber::kNumbers; ++i) {
      Object& b = ui::TapButton(*parts.play, "Number" + std::to_string(i + 1),
                                {.size = kKey,
                                 .position = {0, -30 + (2 - static_cast<float>(i)) * (kKey.y + kGap)},
                                 .labelSize = 130,
                                 .onPress = [&level, i] { level.ButtonClick(i); }});
      b.control->keys = {std::to_string(i + 1)};
      level.numberBtns.push_back(&ui::LabelOf(b));
    }
    return level;
  });
}

static void BuildLevel17(Scene& scene) {
  BuildLevelScene(scene, CountDots::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    CountDots& level = s.Add<CountDots>(*parts.play);
    // The card's top in line with the task cards of the arithmetic levels; the answers below it,
    // nearer the thumb.
    Object& card = ui::Card(*parts.play, "DotCard", {.size = {kDialogWidth, 900}, .position = {0, 240}});
    Object& field = ui::Box(card, "DotGrid", {.size = {840, 820}});
    for (size_t i = 0; i < kDotPlaces.size(); ++i) {
      Object& dot = ui::Picture(field, "Dot" + std::to_string(i),
                                {.picture = Picture::Circle, .color = kPrimaryDark, .size = {kDot, kDot},
                                 .position = kDotPlaces[i]});
      dot.image->color.a = 0;  // the first round shows them
    }
    level.dotGrid = &field;

    // Four consecutive counts in a row; a digit key takes the one it reads.
    constexpr float kKey = 206, kGap = 32;
    for (int i = 0; i < 4; ++i) {
      Object& b = ui::TapButton(*parts.play, "Answer" + std::to_string(i),
                                {.size = {kKey, kKey},
                                 .position = {(static_cast<float>(i) - 1.5f) * (kKey + kGap), -490},
                                 .labelSize = 120,
                                 .onPress = [&level, i] { level.ButtonClick(i); }});
      Object& label = ui::LabelOf(b);
      b.control->keyLabel = &label;
      level.answerButtons.push_back(&label);
    }
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> NumberPerceptionLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {CountDots::kLevelId, BuildLevel17, NumberPerceptionLevelTexts,
       {"Level.name.17", {"Count the dots", "Count the dots", "Cuenta los puntos", "Compte les points",
        "Punkte zählen", "Tæl prikkerne", "Tel de stippen", "Policz kropki", "Conta os pontos",
        "Conte os pontos"}, Same({kUs})}},
      {HighestNumber::kLevelId, BuildLevel20, NumberPerceptionLevelTexts,
       {"Level.name.20", {"Highest number", "Highest number", "Número mayor", "Plus grand nombre",
        "Größte Zahl", "Største tal", "Hoogste getal", "Największa liczba", "Maior número",
        "Maior número"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
