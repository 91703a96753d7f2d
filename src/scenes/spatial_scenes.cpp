// "Level11" (Rotated), "Level12" (ExcessCells) and "Level3" (PeripheralView).
#include <string>

#include "levels/spatial_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

namespace {

// A pattern: its 36 cells on a dark backdrop, whose gaps draw the grid lines, so that white cells
// stand out from the white around them.
constexpr float kCell = 72, kGap = 6, kPad = 10;
constexpr float kPatternSide = 6 * kCell + 5 * kGap + 2 * kPad;

Object& PatternGrid(Object& play, const std::string& name, float x) {
  constexpr float kSide = kPatternSide;
  Object& grid = ui::Picture(play, name, {.picture = Picture::RoundedRect, .color = kTextMuted, .size = {kSide, kSide},
                                          .position = {x, 260}});
  grid.image->cornerRadius = kSpaceS;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      ui::Picture(grid, "Cell" + std::to_string(r * 6 + c),
                                 {.picture = Picture::Solid,
                                  .color = Rotated::kOff,
                                  .size = {kCell, kCell},
                                  .position = {(static_cast<float>(c) - 2.5f) * (kCell + kGap),
                                               (2.5f - static_cast<float>(r)) * (kCell + kGap)}});
    }
  return grid;
}

}  // namespace

static void BuildLevel11(Scene& scene) {
  BuildLevelScene(scene, Rotated::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Rotated& level = s.Add<Rotated>(*parts.play);
    // Side by side, as far from the screen's edges as the other levels' fields.
    constexpr float kPatternX = 540 - kSpaceM - kPatternSide / 2;
    level.image1 = &PatternGrid(*parts.play, "Image1", -kPatternX);
    level.image2 = &PatternGrid(*parts.play, "Image2", kPatternX);
    // The answers below, each as wide as a pattern and in line with it: a tick for a turned
    // copy, a cross for two different patterns.
    constexpr Vec2 kAnswer{kPatternSide, 260};
    struct Answer {
      const char* name;
      float x;
      Color color;
      Picture icon;
      float turn;
      int value;
    };
    for (Answer a : {Answer{"NoMatchButton", -kPatternX, kDanger, Picture::Cross, 45, 0},
                     Answer{"MatchButton", kPatternX, kSuccess, Picture::CheckMark, 0, 1}}) {
      Object& button = ui::TapTarget(*parts.play, a.name,
                                     {.size = kAnswer,
                                      .position = {a.x, -430},
                                      .color = a.color,
                                      .onPress = [&level, v = a.value] { level.ButtonClick(v); },
                                      .outlined = false});
      ui::Picture(button, "Icon", {.picture = a.icon, .color = kOnPrimary, .size = {150, 150}}).rect.rotation = a.turn;
      level.answerButtons.push_back(&button);
    }
    return level;
  });
}

static void BuildLevel12(Scene& scene) {
  BuildLevelScene(scene, ExcessCells::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    ExcessCells& level = s.Add<ExcessCells>(*parts.play);
    // Up, left, down and right: the triangle points up unturned, and a turn goes counter-clockwise.
    level.triangles = {{Picture::Triangle, 0}, {Picture::Triangle, 90}, {Picture::Triangle, 180},
                       {Picture::Triangle, 270}};
    constexpr float kGridCell = 216, kPitch = 240;
    for (int i = 0; i < ExcessCells::kCells; ++i) {
      float x = (static_cast<float>(i % 4) - 1.5f) * kPitch;
      float y = (1.5f - static_cast<float>(i / 4)) * kPitch + kSpaceL;
      // A removed cell leaves its place behind: the slot under it, which is its rim while it is
      // there, stays as an empty square, so the grid keeps its shape and shows where cells went.
      ui::Picture(*parts.play, "Cell" + std::to_string(i) + "Slot",
                  {.picture = Picture::RoundedRect,
                   .color = kOutline,
                   .size = {kGridCell + 2 * kOutlineWidth, kGridCell + 2 * kOutlineWidth},
                   .position = {x, y}})
          .image->cornerRadius = kRadius + kOutlineWidth;
      Object& cell = ui::TapTarget(*parts.play, "Cell" + std::to_string(i),
                                   {.size = {kGridCell, kGridCell},
                                    .position = {x, y},
                                    .onPress = [&level, i] { level.ButtonClick(i); },
                                    .outlined = false});  // the slot is its rim
      ui::Picture(cell, "Triangle", {.picture = Picture::Triangle, .color = kPrimaryDark, .size = {112, 112}});
      level.cells.push_back(&cell);
    }
    return level;
  });
}

static void BuildLevel3(Scene& scene) {
  BuildLevelScene(scene, PeripheralView::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // Two tall fields at the sides of the screen, the fixation dot between them: the numbers sit
    // well away from where the eyes rest.
    constexpr Vec2 kField{360, 560};
    constexpr float kFieldX = 540 - kSpaceM - kField.x / 2;
    constexpr float kDot = 64;
    struct Side {
      const char* button;
      const char* number;
      float x;
      const char* key;  // the arrow key on a keyboard
    };
    // Each side's field, with its number on it.
    auto build = [&parts, kField](Side side) -> Object& {
      Object& field = ui::TapTarget(*parts.play, side.button, {.size = kField, .position = {side.x, 0}});
      field.control->keys = {side.key};
      return ui::Label(field, side.number, {.size = kDisplay, .box = {kField.x - 2 * kSpaceS, 260}, .bold = true});
    };
    Object& left = build({"LeftNumber", "Number1", -kFieldX, "Left"});
    Object& right = build({"RightNumber", "Number2", kFieldX, "Right"});
    PeripheralView& level = s.Add<PeripheralView>(*parts.play, left, right);
    left.parent()->control->onPress = [&level] { level.ButtonClick(1); };  // the left number is number 1
    right.parent()->control->onPress = [&level] { level.ButtonClick(0); };
    ui::Picture(*parts.play, "FixationDot",
                {.picture = Picture::Circle, .color = PeripheralView::kFixationDot, .size = {kDot, kDot}});
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> SpatialLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {PeripheralView::kLevelId, BuildLevel3, SpatialLevelTexts,
       {"Level.name.3", {"Peripheral vision", "Peripheral vision", "Visión periférica", "Vision périphérique",
        "Peripheres Sehen", "Perifert syn", "Perifeer zicht", "Widzenie obwodowe", "Visão periférica",
        "Visão periférica"}, Same({kUs})}},
      {Rotated::kLevelId, BuildLevel11, SpatialLevelTexts,
       {"Level.name.11", {"Turned patterns", "Rotated patterns", "Patrones girados", "Motifs tournés",
        "Gedrehte Muster", "Drejede mønstre", "Gedraaide patronen", "Obrócone wzory", "Padrões rodados",
        "Padrões girados"}}},
      {ExcessCells::kLevelId, BuildLevel12, SpatialLevelTexts,
       {"Level.name.12", {"Odd arrows", "Odd arrows", "Flechas distintas", "Flèches intruses",
        "Falsche Pfeile", "Forkerte pile", "Afwijkende pijlen", "Inne strzałki", "Setas diferentes",
        "Setas diferentes"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
