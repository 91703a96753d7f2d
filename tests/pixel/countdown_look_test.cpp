// The countdown between two rounds, as drawn: the last round's target is veiled (it is not the
// next round's yet), and the number stands on its white disc over the grid.

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/search_levels.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

TEST(CountdownLook, TheLastTargetIsVeiledAndTheNumberStandsOnItsDisc) {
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

}  // namespace
}  // namespace tav::testing
