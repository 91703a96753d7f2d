// "Level2" (ColorChange) and "Level18" (FastClick).
#include "levels/visual_levels.h"
#include "scenes/level_scene.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {

void BuildLevel2(Scene& scene) {
  BuildLevelScene(scene, ColorChange::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    ColorChange& level = s.Add<ColorChange>(*parts.play);
    level.button = &ui::TapTarget(*parts.play, "Frame",
                                  {.size = {880, 1280},
                                   .color = ColorChange::kWaiting,
                                   .radius = 64,
                                   .onPress = [&level] { level.ButtonClick(); }});
    return level;
  });
}

void BuildLevel18(Scene& scene) {
  BuildLevelScene(scene, FastClick::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    FastClick& level = s.Add<FastClick>(*parts.play);
    constexpr float kField = 440, kGap = 40;
    for (int i = 0; i < 4; ++i) {
      float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kField + kGap) / 2;
      float y = (i < 2 ? 1.0f : -1.0f) * (kField + kGap) / 2;
      level.btns.push_back(&ui::TapTarget(*parts.play, "Field" + std::to_string(i),
                                          {.size = {kField, kField},
                                           .position = {x, y},
                                           .color = FastClick::kWaiting,
                                           .onPress = [&level, i] { level.ButtonClick(i); }}));
    }
    return level;
  });
}

}  // namespace tav
