// Levels as drawn: the countdown between two rounds veils the last round's target (it is not
// the next round's yet) and its number stands on a white disc over the grid; the light grey
// tap targets of the visual levels stand out from the light background while they wait.

#include <gtest/gtest.h>

#include <vector>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/search_levels.h"
#include "levels/visual_levels.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

TEST(LevelLook, TheLastTargetIsVeiledAndTheNumberStandsOnItsDisc) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level15");
  game.Frame(0);
  GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
  ColorSearch& level = *game.rt->activeScene()->FindComponent<ColorSearch>();
  Object& countdown = ui.countdown->object();

  ui.StartLevel();
  for (int i = 0; i < 60 && countdown.shownSelf(); ++i) game.Frame(0.1f);
  ASSERT_FALSE(countdown.shownSelf());
  Vec2 sample = CanvasCentre(*level.colorViewer);
  Color target = level.colors[static_cast<size_t>(level.colorIndex)];
  EXPECT_TRUE(game.CanvasPixel(sample).Within(Rgb::Of(target), 3)) << "the round shows its colour as it is";

  level.ButtonClick(level.colorIndex);  // the round ends; the next one counts down
  game.Frame(0.1f);
  ASSERT_TRUE(countdown.shownSelf());
  Rgb veiled = game.CanvasPixel(sample);
  EXPECT_FALSE(veiled.Within(Rgb::Of(target), 40)) << "the last target shows at full strength during the countdown";
  // Under the veil it leans to the background colour.
  EXPECT_LT(veiled.Distance(Rgb::Of(style::kBackground)), veiled.Distance(Rgb::Of(target)));

  // The disc: white around the number, over the grid's coloured buttons.
  Vec2 disc = CanvasCentre(*ui.countdown->timeText);
  EXPECT_EQ(game.CanvasPixel({disc.x - 170, disc.y}), Rgb::Of(style::kSurface));
  EXPECT_EQ(game.CanvasPixel({disc.x + 170, disc.y}), Rgb::Of(style::kSurface));
}

TEST(LevelLook, WaitingTapTargetsStandOutFromTheBackground) {
  struct Case {
    const char* scene;
    std::vector<const char*> targets;
  } cases[] = {{"Level2", {"Play/Frame"}}, {"Level18", {"Play/Field0", "Play/Field1", "Play/Field2", "Play/Field3"}}};
  for (const Case& c : cases) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    OffscreenGame game;
    ASSERT_TRUE(game.ok) << game.error;
    RegisterScenes(*game.rt);
    game.rt->LoadScene(c.scene);
    game.Frame(0);
    GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
    SettingData settings;
    settings.countdown = false;
    SaveSystem::SaveSettingData(settings);
    ui.StartLevel();
    game.Frame(0.1f);  // waiting: no target has changed yet
    Rgb bg = Rgb::Of(style::kBackground);
    for (const char* path : c.targets) {
      Object& target = *game.rt->activeScene()->root().FindPath(path);
      Rgb inside = game.CanvasPixel(CanvasCentre(target));
      ASSERT_TRUE(inside.Within(Rgb::Of(target.image->color), 3)) << c.scene << " " << path << " is not waiting";
      // Just outside its left edge, half-way up: the outline that sets it off.
      Vec2 min, max;
      CanvasBounds(target, target.rect.size, min, max);
      Rgb edge = game.CanvasPixel({min.x - 4, (min.y + max.y) / 2});
      EXPECT_GT(edge.Distance(bg), 40) << c.scene << " " << path << ": its edge melts into the background";
      EXPECT_GT(edge.Distance(inside), 40) << c.scene << " " << path << ": its edge melts into it";
    }
  }
}

}  // namespace
}  // namespace tav::testing
