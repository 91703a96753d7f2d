// "Level14" (Maths) and "Level8" (Compare): the task on a card at the top, the answers on large
// buttons below it.
#include <array>
#include <string>

#include "levels/arithmetic_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// The y axis points up, so the card covers y from 270 to 690. The highest answers end at y 90 in
// Level14 and at -120 in Level8; a taller card or larger keys must keep clear of these edges.
constexpr Vec2 kTaskCard{kDialogWidth, 420};
constexpr Vec2 kTaskCentre{0, 480};

}  // namespace

// The callback adds the script first, because the buttons' press handlers hold a reference to it,
// and then hands it the labels it works with. BuildLevelScene gets the finished script as the
// return value.
static void BuildLevel14(Scene& scene) {
  BuildLevelScene(scene, Maths::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Maths& level = s.Add<Maths>(*parts.play);
    Object& card = ui::Card(*parts.play, "TaskCard", {.size = kTaskCard, .position = kTaskCentre});
    level.task = &ui::Label(card, "Task", {.size = kDisplay, .box = {kTaskCard.x - 2 * kSpaceM, 300}, .bold = true});

    // Four candidates in a 2 x 2 block, in reading order; a digit key takes the one it reads.
    constexpr float kKey = 400, kGap = 40;
    for (int i = 0; i < 4; ++i) {
      // Even indices go left and odd ones right, at x -220 and 220. The first two sit at y -110
      // and the last two at -550, which leaves kGap between the 400-wide keys in both directions.
      float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kKey + kGap) / 2;
      float y = -330 + (i < 2 ? 1.0f : -1.0f) * (kKey + kGap) / 2;
      Object& b = ui::TapButton(*parts.play, "Answer" + std::to_string(i),
                                {.size = {kKey, kKey},
                                 .position = {x, y},
                                 .labelSize = 170,
                                 .onPress = [&level, i] { level.ButtonClick(i); }});
      Object& label = ui::LabelOf(b);
      b.control->keyLabel = &label;
      // The script gets the labels, not the buttons. They are pushed in the order of i, so a
      // label's place in answerBtns is the number that ButtonClick receives for its button.
      level.answerBtns.push_back(&label);
    }
    return level;
  });
}

// The three answers come from one table, so a button's label, the answer it sends and the keys
// that press it stay in step.
static void BuildLevel8(Scene& scene) {
  BuildLevelScene(scene, Compare::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Compare& level = s.Add<Compare>(*parts.play);
    // Both ends are included, so 99 is the largest reference number and the figure has at most two
    // digits.
    for (int r = Compare::kLeastReference; r <= 99; ++r) level.referenceValues.push_back(r);

    // The sum, a blank for the sign to find and the reference number on one line: "37+25 _ 50".
    Object& card = ui::Card(*parts.play, "TaskCard", {.size = kTaskCard, .position = kTaskCentre});
    // Both labels share this size so that they read as one line. Their boxes and the blank between
    // them cover x from -420 to 60, 70 to 180 and 200 to 420; widening one means moving its
    // neighbours.
    constexpr float kFigure = 120;
    level.calculation =
        &ui::Label(card, "Calculation", {.size = kFigure, .box = {480, 240}, .position = {-180, 0}, .bold = true});
    ui::Picture(card, "SignBlank", {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {110, 150},
                                    .position = {125, 0}});
    level.referenceValue =
        &ui::Label(card, "ReferenceValue", {.size = kFigure, .box = {220, 240}, .position = {310, 0}, .bold = true});

    struct Sign {
      const char* name;
      const char* sign;
      const char* arrow;
    };
    // The order is the order on screen: the left and right arrows match the outer buttons, and the
    // down arrow takes the middle one.
    static constexpr std::array<Sign, 3> kSigns = {{{"Smaller", "<", "Left"}, {"Equal", "=", "Down"}, {"Greater", ">", "Right"}}};
    constexpr float kKey = 280, kGap = 40;
    for (size_t i = 0; i < kSigns.size(); ++i) {
      const Sign& sign = kSigns[i];
      // The centres fall at x -320, 0 and 320, so the row is 920 wide. The handler keeps its own
      // copy of the sign's text, and that text is what Answer gets.
      Object& b = ui::TapButton(*parts.play, sign.name,
                                {.label = sign.sign,
                                 .size = {kKey, kKey},
                                 .position = {(static_cast<float>(i) - 1) * (kKey + kGap), -260},
                                 .labelSize = 160,
                                 .onPress = [&level, answer = std::string(sign.sign)] { level.Answer(answer); }});
      b.control->keys = {sign.sign, sign.arrow};
      level.signButtons.push_back(&b);
    }
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> ArithmeticLevelScenes() {
  // The table is static because the returned span only points at it; a local array would be gone
  // once the function returned.
  static constexpr LevelScene kRows[] = {
      {Compare::kLevelId, BuildLevel8, ArithmeticLevelTexts,
       {"Level.name.8", {"Compare sums", "Compare sums", "Comparar sumas", "Compare les sommes",
        "Summen vergleichen", "Sammenlign summer", "Sommen vergelijken", "Porównaj sumy", "Comparar somas",
        "Comparar somas"}, Same({kUs})}},
      {Maths::kLevelId, BuildLevel14, ArithmeticLevelTexts,
       {"Level.name.14", {"Maths", "Math", "Matemáticas", "Calcul", "Rechnen", "Regning", "Rekenen",
        "Matematyka", "Matemática", "Matemática"}}},
  };
  return kRows;
}

}  // namespace tav
