// The outline on the control a key would press, as drawn: a white band against the target and a
// near-black one around it, on a level's coloured boxes; it goes with the next pointer press.

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "persistence/setting_data.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

TEST(KeyFocusLook, TheFocusedTargetIsRingedWhiteAndBlackUntilThePointerIsUsed) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  SettingData settings;
  settings.countdown = false;
  SaveSystem::SaveSettingData(settings);
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level16");
  game.Frame(0);
  game.rt->activeScene()->FindComponent<GameUI>()->StartLevel();
  for (int i = 0; i < 40; ++i) game.Frame(0.05f);  // the round under way, its boxes pressable

  // Where the two bands lie beside a target's left edge, half-way up, in canvas units.
  auto bands = [&](const Object& target) {
    Vec2 min, max;
    CanvasBounds(target, target.rect.size, min, max);
    const float y = (min.y + max.y) / 2;
    return std::pair{game.CanvasPixel({min.x - style::kFocusRingInnerWidth / 2, y}),
                     game.CanvasPixel({min.x - style::kFocusRingInnerWidth - style::kFocusRingWidth / 2, y})};
  };
  const Rgb white = Rgb::Of(style::kFocusRingInner), dark = Rgb::Of(style::kFocusRing);
  Object& topLeft = *game.rt->activeScene()->root().FindPath("Play/Box0");
  EXPECT_FALSE(bands(topLeft).second.Within(dark, 40)) << "an outline before any key";

  game.rt->input().QueueKey("Right");  // shows the focus, on the box nearest the top left
  game.Frame(0.02f);
  game.Frame(0.02f);
  ASSERT_NE(game.rt->keyFocus(), nullptr);
  Object& first = *game.rt->keyFocus();
  EXPECT_TRUE(bands(first).first.Within(white, 24));
  EXPECT_TRUE(bands(first).second.Within(dark, 24));

  game.rt->input().QueueKey("Right");
  game.Frame(0.02f);
  game.Frame(0.02f);
  ASSERT_NE(game.rt->keyFocus(), nullptr);
  ASSERT_NE(game.rt->keyFocus(), &first) << "Right moves the focus on";
  Object& second = *game.rt->keyFocus();
  EXPECT_TRUE(bands(second).first.Within(white, 24));
  EXPECT_TRUE(bands(second).second.Within(dark, 24));

  // A click on the top bar's title, which takes no press: the outline goes.
  const Vec2 title = CanvasCentre(*game.rt->activeScene()->root().FindPath("TopBar/Title"));
  game.rt->input().QueuePointer({PointerEvent::Type::Down, title, 0, InputDevice::Mouse});
  game.rt->input().QueuePointer({PointerEvent::Type::Up, title, 0, InputDevice::Mouse});
  game.Frame(0.02f);
  game.Frame(0.02f);
  EXPECT_EQ(game.rt->keyFocus(), nullptr);
  EXPECT_FALSE(bands(second).second.Within(dark, 40)) << "the outline stays after a click";
  EXPECT_FALSE(bands(second).first.Within(white, 3)) << "the outline stays after a click";
}

}  // namespace
}  // namespace tav::testing
