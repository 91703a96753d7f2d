// "Level2" (ColorChange) and "Level18" (FastClick).
#include "levels/visual_levels.h"
#include "scenes/level_scene.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

// A thin rim behind a tap target, so that its light grey stands out from the light background
// while it waits; the target itself keeps the level's colours.
constexpr float kRimWidth = 8;
constexpr Color kRim{style::kText.r, style::kText.g, style::kText.b, 0.16f};

void Rim(Object& play, const std::string& name, Vec2 size, Vec2 position, float radius) {
  Object& rim = ui::Picture(play, name,
                            {.picture = Picture::RoundedRect,
                             .color = kRim,
                             .size = {size.x + 2 * kRimWidth, size.y + 2 * kRimWidth},
                             .position = position});
  rim.image->cornerRadius = radius + kRimWidth;
}

}  // namespace

void BuildLevel2(Scene& scene) {
  BuildLevelScene(scene, ColorChange::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    constexpr Vec2 kFrame{880, 1280};
    constexpr float kCorner = 64;
    Rim(*parts.play, "FrameRim", kFrame, {0, 0}, kCorner);
    Object& frame = ui::Picture(*parts.play, "Frame",
                                {.picture = Picture::RoundedRect, .color = ColorChange::kWaiting, .size = kFrame});
    frame.image->cornerRadius = kCorner;
    frame.control.emplace();
    frame.control->actOnPress = true;  // the reaction ends when the finger goes down
    ColorChange& level = s.Add<ColorChange>(*parts.play);
    level.button = &frame;
    frame.control->onPress = [&level] { level.ButtonClick(); };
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
      Rim(*parts.play, "FieldRim" + std::to_string(i), {kField, kField}, {x, y}, style::kRadius);
      Object& field = ui::Picture(*parts.play, "Field" + std::to_string(i),
                                  {.picture = Picture::RoundedRect,
                                   .color = FastClick::kWaiting,
                                   .size = {kField, kField},
                                   .position = {x, y}});
      field.control.emplace();
      field.control->actOnPress = true;
      field.control->onPress = [&level, i] { level.ButtonClick(i); };
      level.btns.push_back(&field);
    }
    return level;
  });
}

}  // namespace tav
