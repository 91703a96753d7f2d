// "Level2" (ColorChange) and "Level18" (FastClick).
#include "levels/visual_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {

// The order matters: the level is constructed with the frame, so the frame comes first, and the
// handler captures the level, so it is attached last.
static void BuildLevel2(Scene& scene) {
  BuildLevelScene(scene, ColorChange::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Object& frame =
        ui::TapTarget(*parts.play, "Frame", {.size = {880, 1280}, .color = ColorChange::kWaiting, .radius = 64});
    ColorChange& level = s.Add<ColorChange>(*parts.play, frame);
    frame.control->onPress = [&level] { level.ButtonClick(); };
    // The one thing to press fills the screen: Space presses it, without a focus to move.
    frame.control->keys = {"Space"};
    // With a single target there is nothing to move a focus to, and Space works through the key
    // list instead.
    frame.control->focusable = false;
    return level;
  });
}

// Four fields in two rows: 0 and 1 on top, 2 and 3 below, even numbers on the left. Centres at
// plus and minus 240 leave the gap of 40 between fields 440 wide.
static void BuildLevel18(Scene& scene) {
  BuildLevelScene(scene, FastClick::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    constexpr float kField = 440, kGap = 40;
    auto field = [&parts](int i) -> Object& {
      float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kField + kGap) / 2;
      float y = (i < 2 ? 1.0f : -1.0f) * (kField + kGap) / 2;
      return ui::TapTarget(*parts.play, "Field" + std::to_string(i),
                           {.size = {kField, kField}, .position = {x, y}, .color = FastClick::kWaiting});
    };
    // The fields are built as arguments of the level, so their handlers can only be attached
    // afterwards.
    FastClick& level = s.Add<FastClick>(*parts.play, MakeElements<4>(field));
    OnPressEach(level.btns, [&level](int i) { level.ButtonClick(i); });
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> VisualLevelScenes() {
  // Static storage is required here: the returned span only points at the rows, which must outlive
  // the call.
  static constexpr LevelScene kRows[] = {
      {ColorChange::kLevelId, BuildLevel2, VisualLevelTexts,
       {"Level.name.2", {"Colour change", "Color change", "Cambio de color", "Couleur changeante",
        "Farbwechsel", "Farveskift", "Kleurwissel", "Zmiana koloru", "Mudança de cor", "Troca de cor"}}},
      {FastClick::kLevelId, BuildLevel18, VisualLevelTexts,
       {"Level.name.18", {"Fast tap", "Fast tap", "Toque rápido", "Tape vite", "Schnell tippen",
        "Hurtigt tryk", "Snel tikken", "Szybkie kliknięcie", "Toque rápido", "Toque rápido"}, Same({kUs})}},
  };
  return kRows;
}

}  // namespace tav
