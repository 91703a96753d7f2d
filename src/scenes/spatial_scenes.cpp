// "Level3" (PeripheralView).
#include "levels/spatial_levels.h"
#include "scenes/level_scene.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

void BuildLevel3(Scene& scene) {
  BuildLevelScene(scene, PeripheralView::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    PeripheralView& level = s.Add<PeripheralView>(*parts.play);
    // Two tall fields at the sides of the screen, the fixation dot between them: the numbers sit
    // well away from where the eyes rest.
    constexpr Vec2 kField{360, 560};
    constexpr float kFieldX = 540 - kSpaceM - kField.x / 2;
    constexpr float kDot = 64;
    struct Side {
      const char* button;
      const char* number;
      float x;
      int click;
      const char* key;  // the arrow key on a keyboard
    };
    for (Side side : {Side{"LeftNumber", "Number1", -kFieldX, 1, "Left"},
                      Side{"RightNumber", "Number2", kFieldX, 0, "Right"}}) {
      Object& field = ui::TapTarget(*parts.play, side.button,
                                    {.size = kField,
                                     .position = {side.x, 0},
                                     .onPress = [&level, click = side.click] { level.ButtonClick(click); }});
      field.control->keys = {side.key};
      Object& number = ui::Label(field, side.number,
                                 {.size = kDisplay, .box = {kField.x - 2 * kSpaceS, 260}, .bold = true});
      (side.click == 1 ? level.number1 : level.number2) = &number;
    }
    ui::Picture(*parts.play, "FixationDot",
                {.picture = Picture::Circle, .color = PeripheralView::kFixationDot, .size = {kDot, kDot}});
    return level;
  });
}

}  // namespace tav
