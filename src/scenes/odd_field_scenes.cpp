// "Level16" (DifferentColor) and "Level22" (Undyed): square grids of thumb-sized fields in the
// middle of the play area, listed row by row from the top left.
#include <string>

#include "common/profile.h"
#include "levels/odd_field_levels.h"
#include "persistence/preference_data.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

// The centre of cell i of a square grid of `side` cells, `pitch` apart, row by row from the top
// left, around the parent's centre.
Vec2 Cell(int i, int side, float pitch) {
  float half = static_cast<float>(side - 1) / 2;
  return {(static_cast<float>(i % side) - half) * pitch, (half - static_cast<float>(i / side)) * pitch};
}

}  // namespace

static void BuildLevel16(Scene& scene) {
  BuildLevelScene(scene, DifferentColor::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // The boxes stand close together and are flat: a small difference of shade shows best
    // between large neighbouring areas of one colour.
    constexpr float kBox = 226, kGap = 20;
    DifferentColor& level = s.Add<DifferentColor>(
        *parts.play, MakeElements<DifferentColor::kBoxCount>([&parts](int i) -> Object& {
          return ui::TapTarget(*parts.play, "Box" + std::to_string(i),
                               {.size = {kBox, kBox},
                                .position = Cell(i, 4, kBox + kGap),
                                .color = DifferentColor::kBaseColors[0],
                                .radius = 28,
                                .outlined = false});
        }));
    OnPressEach(level.colorBtns, [&level](int i) { level.ButtonClick(i); });
    // With the colour assist the pairs whose shades differ in lightness are played.
    level.colourAssist = Profile::Preferences().colourAssist;
    return level;
  });
}

static void BuildLevel22(Scene& scene) {
  BuildLevelScene(scene, Undyed::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // The level never paints the field that does not flash, so every field starts at rest.
    constexpr float kField = 300, kGap = 40;
    Undyed& level = s.Add<Undyed>(*parts.play, MakeElements<Undyed::kFieldCount>([&parts](int i) -> Object& {
      return ui::TapTarget(*parts.play, "Field" + std::to_string(i),
                           {.size = {kField, kField}, .position = Cell(i, 3, kField + kGap), .color = Undyed::kRest});
    }));
    OnPressEach(level.buttonImages, [&level](int i) { level.ButtonClick(i); });
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> OddFieldLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {DifferentColor::kLevelId, BuildLevel16, OddFieldLevelTexts,
       {"Level.name.16", {"Odd shade", "Odd shade", "Tono distinto", "Nuance différente", "Anderer Farbton",
        "Anden nuance", "Andere tint", "Inny odcień", "Tom diferente", "Tom diferente"}, Same({kUs})}},
      {Undyed::kLevelId, BuildLevel22, OddFieldLevelTexts,
       {"Level.name.22", {"Never red", "Never red", "Nunca rojo", "Jamais rouge", "Nie rot", "Aldrig rød",
        "Nooit rood", "Nigdy czerwone", "Nunca vermelho", "Nunca vermelho"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
