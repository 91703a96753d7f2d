// "Level1" (Counting) and "Level24" (CountingBackwards): sixteen numbered buttons on a
// thumb-sized 4 x 4 grid, with the order to tap them in above.
#include <string>

#include "levels/counting_levels.h"
#include "levels/search_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/grid_widgets.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// Cells 50 units apart drawn 230 apart: buttons of 204 with a 26 gap (894 wide).
constexpr float kGridScale = 4.6f;
constexpr float kButtonSize = 204;
constexpr Vec2 kGridCentre{0, -150};
constexpr float kDigitSize = 96;

// Shared by both levels: L needs a ButtonClick that takes the number and a numberButtons list of
// Object pointers. `order` is only shown on the card; each press is passed to L as it comes.
template <class L>
void BuildCountingContent(LevelSceneParts& parts, L& level, const std::string& order) {
  Object& card = ui::Card(*parts.play, "OrderCard", {.size = {kDialogWidth, 240}, .position = {0, 580}});
  ui::Label(card, "Order",
            {.text = order, .size = kDisplay / 2, .box = {kDialogWidth - 2 * kSpaceM, 160}, .bold = true});
  Object& grid = ui::Grid(*parts.play, "Grid", {.scale = kGridScale, .position = kGridCentre});
  std::vector<Vec2> cells = GridCells(kCountingGridValues);
  for (int n = 1; n <= 16; ++n) {
    Object& b =
        ui::GridButton(grid, "Number" + std::to_string(n), {.size = kButtonSize, .radius = kRadius, .fill = kPrimary});
    ui::Label(ui::FaceOf(b), "Label",
              {.text = std::to_string(n),
               .size = kDigitSize,
               .color = kOnPrimary,
               .box = {kButtonSize, kButtonSize},
               .bold = true});
    // n is captured by value, so each button keeps its own number after the loop moves on; the
    // level is captured by reference and has to outlive the handler.
    b.control->onPress = [&level, n] { level.ButtonClick(n); };
    // Numbers start at 1 and cells at 0: button 1 takes cells[0] and button 16 takes cells[15], so
    // the grid values have to yield at least sixteen cells.
    b.rect.position = cells[static_cast<size_t>(n - 1)];
    // Pushed in counting order, so button n lands at index n - 1 of a list that starts empty.
    level.numberButtons.push_back(&b);
  }
}

}  // namespace

static void BuildLevel1(Scene& scene) {
  BuildLevelScene(scene, Counting::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Counting& level = s.Add<Counting>(*parts.play);
    // The space after the last escape is needed: a hex escape takes in every hex digit that
    // follows, so a 1 written straight after it would become part of it.
    BuildCountingContent(parts, level, "1 \xE2\x86\x92 16");
    return level;
  });
}

static void BuildLevel24(Scene& scene) {
  BuildLevelScene(scene, CountingBackwards::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    CountingBackwards& level = s.Add<CountingBackwards>(*parts.play);
    BuildCountingContent(parts, level, "16 \xE2\x86\x92 1");
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> CountingLevelScenes() {
  // Static, because the returned span only points at these rows.
  static constexpr LevelScene kRows[] = {
      {Counting::kLevelId, BuildLevel1, CountingLevelTexts,
       {"Level.name.1", {"Count up", "Count up", "Contar", "Compter", "Zählen", "Tæl op", "Tellen", "Liczenie",
        "Contar", "Contagem"}, Same({kUs})}},
      {CountingBackwards::kLevelId, BuildLevel24, CountingLevelTexts,
       {"Level.name.24", {"Count down", "Count down", "Cuenta atrás", "Compte à rebours", "Rückwärts zählen",
        "Tæl ned", "Terugtellen", "Odliczanie", "Contar para trás", "Contagem regressiva"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
