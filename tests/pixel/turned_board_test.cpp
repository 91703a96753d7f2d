// The turning board of Level25 as drawn: the cards turn with their board, each is drawn and hit
// where the turn carried it, and an uncovered card shows its red dot there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/dot_grid_levels.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"
#include "persistence/setting_data.h"

namespace tav::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};

TEST(TurnedBoard, CardsAreDrawnAndHitWhereTheTurnCarriedThem) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  SettingData settings;
  settings.countdown = false;
  SaveSystem::SaveSettingData(settings);
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level25");
  game.Frame(0);
  GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
  RotatedPoints& level = *game.rt->activeScene()->FindComponent<RotatedPoints>();
  Object& board = *level.grid;
  auto card = [&](int i) -> Object& { return *board.FindPath("Card" + std::to_string(i)); };

  ui.StartLevel();
  game.Frame(0);
  ASSERT_TRUE(level.running);
  int red = 0;
  while (!level.dots[static_cast<size_t>(red)]) ++red;
  Vec2 upright = CanvasCentre(card(red));
  EXPECT_TRUE(game.CanvasPixel(upright).Within(Rgb::Of(kRed), 3)) << "the dot on show";

  // Halfway through the turn's first quarter the board stands on a corner.
  for (int i = 0; i < 120 && !level.covered; ++i) game.Frame(1.0f / 60);
  ASSERT_TRUE(level.covered);
  float quarter = static_cast<float>(level.gridRotationDegrees) / 90;
  while (level.grid->rect.rotation < 45) game.Frame(1.0f / 60);
  float angle = board.rect.rotation;
  EXPECT_GE(angle, 45.0f);
  EXPECT_LT(angle, 48.0f);
  Vec2 centre = CanvasCentre(board);
  for (int i = 0; i < DotGridLevel::kCards; ++i) {
    Vec2 at = CanvasCentre(card(i));
    // The middle of a covered card is its blue back, wherever the turn has carried it.
    EXPECT_TRUE(game.CanvasPixel(at).Within(Rgb::Of(style::kPrimary), 3)) << "card " << i;
    Object* hit = game.rt->HitTest(at);
    EXPECT_EQ(hit, &card(i)) << "card " << i;
  }
  // The board's top corner is now straight above its centre, on the screen.
  float half = board.rect.size.x / 2;
  Vec2 corner{centre.x, centre.y + half * std::sqrt(2.0f) - 40};
  EXPECT_TRUE(game.CanvasPixel(corner).Within(Rgb::Of(style::kSecondary), 3)) << "the board on its corner";
  EXPECT_TRUE(game.CanvasPixel({centre.x + half - 20, centre.y + half - 20}).Within(Rgb::Of(style::kBackground), 3))
      << "an upright corner is background now";

  // After the turn: the red card uncovered where it now stands, and its old place no longer red.
  for (int i = 0; i < 400 && level.time < 0; ++i) game.Frame(1.0f / 60);
  game.Frame(1.0f / 60);
  EXPECT_EQ(board.rect.rotation, 90 * quarter);
  Vec2 turned = CanvasCentre(card(red));
  level.Open(red);
  game.Frame(0);
  EXPECT_TRUE(game.CanvasPixel(turned).Within(Rgb::Of(kRed), 3)) << "the dot where the card went";
  EXPECT_FALSE(game.CanvasPixel(upright).Within(Rgb::Of(kRed), 60)) << "the dot where the card was";
}

}  // namespace
}  // namespace tav::testing
