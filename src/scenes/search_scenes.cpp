// "Level15" (ColorSearch), "Level4" (NumberSearch) and "Level26" (ShapeSearch): a card at the top
// shows what to find, the nine buttons stand on a thumb-sized 3 x 3 grid below it.
#include <array>
#include <string>

#include "common/profile.h"
#include "levels/search_levels.h"
#include "persistence/preference_data.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/grid_widgets.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// The grid: cells 60 units apart drawn 300 apart, buttons of 270 with a 30 gap (870 wide).
constexpr float kGridScale = 5;
constexpr float kButtonSize = 270;
constexpr Vec2 kGridCentre{0, -250};
// The card that shows the target, above the grid.
constexpr Vec2 kTargetSize{kDialogWidth, 460};
constexpr Vec2 kTargetCentre{0, 500};
// A number word large enough to read at a glance, small enough for "Dziewięć".
constexpr float kWordSize = 150;
constexpr float kDigitSize = 120;
// A thin dark rim, so that light colours (yellow, cyan) stand out from the white around them.
constexpr Color kRim{kText.r, kText.g, kText.b, 0.35f};
constexpr float kRimWidth = 8;

Object& TargetCard(Object& play) { return ui::Card(play, "Target", {.size = kTargetSize, .position = kTargetCentre}); }

// A colour swatch with its rim: the rim is `rimObject`, the swatch a child of its face.
Object& Swatch(Object& face, std::string name, float size, Color color) {
  Object& s = ui::Picture(
      face, std::move(name),
      {.picture = Picture::RoundedRect, .color = color, .size = {size - 2 * kRimWidth, size - 2 * kRimWidth}});
  s.image->cornerRadius = kRadius - kRimWidth;
  return s;
}

}  // namespace

static void BuildLevel15(Scene& scene) {
  BuildLevelScene(scene, ColorSearch::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    static constexpr std::array<const char*, 9> kNames = {"Red",  "Yellow", "Magenta", "Green", "Black",
                                                          "Cyan", "Blue",   "Orange",  "Grey"};
    ColorSearch& level = s.Add<ColorSearch>(*parts.play);

    Object& card = TargetCard(*parts.play);
    constexpr float kViewer = 340;
    Object& rim =
        ui::Picture(card, "ViewerRim", {.picture = Picture::RoundedRect, .color = kRim, .size = {kViewer, kViewer}});
    rim.image->cornerRadius = kRadius;
    Object& viewer = ui::Picture(card, "ColorViewer",
                                 {.picture = Picture::RoundedRect,
                                  .color = kSurfaceAlt,
                                  .size = {kViewer - 2 * kRimWidth, kViewer - 2 * kRimWidth}});
    viewer.image->cornerRadius = kRadius - kRimWidth;
    level.colorViewer = &viewer;
    // With the colour assist each colour carries its sign, on the sample and on its button.
    level.colourAssist = Profile::Preferences().colourAssist;
    constexpr float kSign = 130;
    if (level.colourAssist) {
      Object& sign = ui::Picture(viewer, "Sign", {.picture = ColorSearch::kSigns[0], .color = ColorSearch::kSignInks[0],
                                                  .size = {kSign * 1.3f, kSign * 1.3f}});
      sign.SetShown(false);  // until the first colour
      level.viewerSign = &sign;
    }

    Object& grid = ui::Grid(*parts.play, "Grid", {.scale = kGridScale, .position = kGridCentre});
    for (int i = 0; i < 9; ++i) {
      const size_t c = static_cast<size_t>(i);
      Object& b = ui::GridButton(grid, kNames[c], {.size = kButtonSize, .radius = kRadius, .fill = kRim});
      Object& swatch = Swatch(ui::FaceOf(b), "Swatch", kButtonSize, ColorSearch::kColors[c]);
      if (level.colourAssist)
        ui::Picture(swatch, "Sign", {.picture = ColorSearch::kSigns[c], .color = ColorSearch::kSignInks[c],
                                     .size = {kSign, kSign}});
      b.control->onPress = [&level, i] { level.ButtonClick(i); };
      level.colorButtons.push_back(&b);
    }
    // The cells before the first round, in list order.
    std::vector<Vec2> cells = GridCells(kSearchGridValues);
    for (size_t i = 0; i < level.colorButtons.size(); ++i) level.colorButtons[i]->rect.position = cells[i];
    return level;
  });
}

static void BuildLevel4(Scene& scene) {
  BuildLevelScene(scene, NumberSearch::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    NumberSearch& level = s.Add<NumberSearch>(*parts.play);

    Object& card = TargetCard(*parts.play);
    level.numberText =
        &ui::Label(card, "NumberText", {.size = kWordSize, .box = {kTargetSize.x - 2 * kSpaceM, 300}, .bold = true});

    Object& grid = ui::Grid(*parts.play, "Grid", {.scale = kGridScale, .position = kGridCentre});
    std::vector<Vec2> cells = GridCells(kSearchGridValues);
    for (int n = 1; n <= 9; ++n) {
      Object& b = ui::GridButton(grid, "Number" + std::to_string(n),
                                 {.size = kButtonSize, .radius = kRadius, .fill = kPrimary});
      ui::Label(ui::FaceOf(b), "Label",
                {.text = std::to_string(n),
                 .size = kDigitSize,
                 .color = kOnPrimary,
                 .box = {kButtonSize, kButtonSize},
                 .bold = true});
      b.control->onPress = [&level, n] { level.ButtonClick(n); };
      b.control->keys = {std::to_string(n)};  // the digit keys, top row or keypad
      b.rect.position = cells[static_cast<size_t>(n - 1)];
      level.numberButtons.push_back(&b);
    }
    return level;
  });
}

static void BuildLevel26(Scene& scene) {
  BuildLevelScene(scene, ShapeSearch::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // Nine outlines that differ at a glance: round, angular, pointed, curved and crossed ones.
    static constexpr std::array<Picture, 9> kShapes = {Picture::Circle, Picture::Square, Picture::Triangle,
                                                       Picture::Star,   Picture::Heart,  Picture::Moon,
                                                       Picture::Cross,  Picture::Arrow,  Picture::Diamond};
    ShapeSearch& level = s.Add<ShapeSearch>(*parts.play);
    level.shapes.assign(kShapes.begin(), kShapes.end());

    Object& card = TargetCard(*parts.play);
    level.givenShape =
        &ui::Picture(card, "GivenShape", {.picture = kShapes[0], .color = kPrimaryDark, .size = {280, 280}});

    Object& grid = ui::Grid(*parts.play, "Grid", {.scale = kGridScale, .position = kGridCentre});
    std::vector<Vec2> cells = GridCells(kSearchGridValues);
    for (int n = 1; n <= 9; ++n) {
      Object& b = ui::GridButton(grid, "Shape" + std::to_string(n),
                                 {.size = kButtonSize, .radius = kRadius, .fill = kSecondary});
      ui::Picture(ui::FaceOf(b), "Picture",
                  {.picture = kShapes[static_cast<size_t>(n - 1)], .color = kPrimaryDark, .size = {160, 160}});
      b.control->onPress = [&level, n] { level.ButtonClick(n); };
      b.rect.position = cells[static_cast<size_t>(n - 1)];
      level.buttons.push_back(&b);
    }
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> SearchLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {NumberSearch::kLevelId, BuildLevel4, SearchLevelTexts,
       {"Level.name.4", {"Find the number", "Find the number", "Busca el número", "Trouve le nombre",
        "Zahlensuche", "Find tallet", "Zoek het getal", "Znajdź liczbę", "Encontra o número",
        "Encontre o número"}, Same({kUs})}},
      {ColorSearch::kLevelId, BuildLevel15, SearchLevelTexts,
       {"Level.name.15", {"Find the colour", "Find the color", "Busca el color", "Trouve la couleur",
        "Farbsuche", "Find farven", "Zoek de kleur", "Znajdź kolor", "Encontra a cor", "Encontre a cor"}}},
      {ShapeSearch::kLevelId, BuildLevel26, SearchLevelTexts,
       {"Level.name.26", {"Find the shape", "Find the shape", "Busca la forma", "Trouve la forme",
        "Formensuche", "Find formen", "Zoek de vorm", "Znajdź kształt", "Encontra a forma",
        "Encontre a forma"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
