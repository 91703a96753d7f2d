// The countdown between two rounds, as drawn: the last round's target is veiled (it is not the
// next round's yet), and the number stands on its white disc over the grid.

#include <gtest/gtest.h>

#include <cstdlib>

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

Rgb ToRgb(Color c) {
  auto ch = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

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
  EXPECT_TRUE(Near(game.CanvasPixel(sample), ToRgb(target), 3)) << "the round shows its colour as it is";

  level.ButtonClick(level.colorIndex);  // the round ends; the next one counts down
  game.Frame(0.1f);
  ASSERT_TRUE(countdown.shownSelf());
  Rgb veiled = game.CanvasPixel(sample);
  EXPECT_FALSE(Near(veiled, ToRgb(target), 40)) << "the last target shows at full strength during the countdown";
  // Under the veil it leans to the background colour.
  auto distance = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  EXPECT_LT(distance(veiled, ToRgb(style::kBackground)), distance(veiled, ToRgb(target)));

  // The disc: white around the number, over the grid's coloured buttons.
  Vec2 disc = CanvasCentre(*ui.countdown->timeText);
  EXPECT_EQ(game.CanvasPixel({disc.x - 170, disc.y}), ToRgb(style::kSurface));
  EXPECT_EQ(game.CanvasPixel({disc.x + 170, disc.y}), ToRgb(style::kSurface));
}

}  // namespace
}  // namespace tav::testing
