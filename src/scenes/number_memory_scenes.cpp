// "Level19" (MemorizeNumbers) and "Level23" (NumberSequence): the digits on a card at the top,
// the buttons to enter them below it, in digit order as on a phone's keypad.
#include <string>

#include "levels/number_memory_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

constexpr Vec2 kCardSize{kDialogWidth, 300};
// The card's top in line with the other levels' task cards.
constexpr Vec2 kCardCentre{0, 540};
constexpr float kDigitSize = 120;

// The centre of digit n's key on a 3-column pad of `key` sized keys `gap` apart, row by row from
// the top, the pad's middle at `centre`.
Vec2 PadCell(int n, int rows, float key, float gap, Vec2 centre) {
  int col = (n - 1) % 3, row = (n - 1) / 3;
  float step = key + gap;
  return {centre.x + static_cast<float>(col - 1) * step,
          centre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * step};
}

}  // namespace

static void BuildLevel19(Scene& scene) {
  BuildLevelScene(scene, MemorizeNumbers::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    MemorizeNumbers& level = s.Add<MemorizeNumbers>(*parts.play);
    Object& card = ui::Card(*parts.play, "NumberCard", {.size = kCardSize, .position = kCardCentre});
    // Nine digits and eight spaces on one line.
    level.numberText = &ui::Label(card, "NumberText",
                                  {.size = 90, .box = {kCardSize.x - 2 * kSpaceS, 200}, .bold = true});

    Object& hide = ui::Button(*parts.play, "HideButton",
                              {.label = std::string(HideButtonLabel()[kEn]),
                               .position = {0, 240},
                               .onPress = [&level] { level.HideNumberText(); }});
    hide.control->keys = {"Return"};
    hide.SetShown(false);  // shown from the first round on, while the digits are to be remembered
    level.hideNumberText = &hide;

    constexpr float kKey = 260, kGap = 30;
    for (int n = 1; n <= MemorizeNumbers::kDigits; ++n) {
      Object& b = ui::TapButton(*parts.play, "Digit" + std::to_string(n),
                                {.label = std::to_string(n),
                                 .size = {kKey, kKey},
                                 .position = PadCell(n, 3, kKey, kGap, {0, -300}),
                                 .labelSize = kDigitSize,
                                 .onPress = [&level, n] { level.ButtonClick(n); }});
      b.control->keys = {std::to_string(n)};
      b.SetShown(false);  // the pad opens when the digits are hidden
      level.buttons.push_back(&b);
    }
    return level;
  });
}

static void BuildLevel23(Scene& scene) {
  BuildLevelScene(scene, NumberSequence::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    NumberSequence& level = s.Add<NumberSequence>(*parts.play);
    Object& card = ui::Card(*parts.play, "SequenceCard", {.size = kCardSize, .position = kCardCentre});
    constexpr float kStep = 140;
    for (int i = 0; i < NumberSequence::kDigits; ++i) {
      float x = (static_cast<float>(i) - 2.5f) * kStep;
      level.numberTexts.push_back(&ui::Label(card, "Shown" + std::to_string(i),
                                             {.size = 130, .box = {kStep, 200}, .position = {x, 0}, .bold = true}));
    }
    constexpr float kKey = 280, kGap = 30;
    for (int n = 1; n <= NumberSequence::kDigits; ++n) {
      int index = n - 1;
      Object& b = ui::TapButton(*parts.play, "Digit" + std::to_string(n),
                                {.label = std::to_string(n),
                                 .size = {kKey, kKey},
                                 .position = PadCell(n, 2, kKey, kGap, {0, -280}),
                                 .labelSize = kDigitSize,
                                 .onPress = [&level, index] { level.ClickNumber(index); }});
      b.control->keys = {std::to_string(n)};
      level.numberButtons.push_back(&b);
    }
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> NumberMemoryLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {MemorizeNumbers::kLevelId, BuildLevel19, NumberMemoryLevelTexts,
       {"Level.name.19", {"Remember digits", "Remember digits", "Memoriza cifras", "Retiens les chiffres",
        "Ziffern merken", "Husk cifrene", "Cijfers onthouden", "Zapamiętaj cyfry", "Memoriza os dígitos",
        "Memorize os dígitos"}, Same({kUs})}},
      {NumberSequence::kLevelId, BuildLevel23, NumberMemoryLevelTexts,
       {"Level.name.23", {"Digit sequence", "Digit sequence", "Secuencia de cifras", "Suite de chiffres",
        "Ziffernfolge", "Cifferrække", "Cijferreeks", "Ciąg cyfr", "Sequência de dígitos",
        "Sequência de dígitos"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
