// The end panel as drawn: its veil hides the play area whole, so the last round's picture (Level2's
// red frame, Level26's shapes) shows nowhere around the card, while the top bar stays under the
// scrim; the extra line's strip is drawn under the result.

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

TEST(EndPanelLook, TheVeilHidesThePlayAreaWhole) {
  for (const char* scene : {"Level2", "Level26"}) {
    SCOPED_TRACE(scene);
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    OffscreenGame game;
    ASSERT_TRUE(game.ok) << game.error;
    RegisterScenes(*game.rt);
    game.rt->LoadScene(scene);
    game.Frame(0);
    GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
    // What the last round left on screen: every picture of the play area in a loud red.
    Object& play = *game.rt->activeScene()->Find("Play");
    std::function<void(Object&)> paint = [&](Object& o) {
      if (o.image) o.image->color = {1, 0, 0, 1};
      for (const auto& c : o.children()) paint(*c);
    };
    paint(play);
    ui.startPanel->SetShown(false);
    game.Frame(0);
    ui.achievementToReach = 10000;
    ui.attempt = Attempt({40, 40, 40, 40, 40});
    ui.PrepareEnd(1);
    game.Frame(0);
    ASSERT_TRUE(ui.endPanel->shownSelf());
    const Rgb veil = Rgb::Of(style::Blend(style::kBackground, style::kScrim, style::kScrim.a));
    int red = 0, veiled = 0;
    for (int y = 0; y < game.height(); y += 6)
      for (int x = 0; x < game.width(); x += 6) {
        Rgb p = game.Pixel(x, y);
        if (p.r > 120 && p.r > p.g + 60 && p.r > p.b + 60) ++red;
        if (p.Within(veil, 2)) ++veiled;
      }
    EXPECT_EQ(red, 0) << "the last round's picture shows around the end panel";
    EXPECT_GT(veiled, game.width() * game.height() / 36 / 5) << "the veil covers the play area around the card";
    // The top bar stays, dimmed by the scrim: darker than its white.
    Rgb bar = game.CanvasPixel({kCanvasWidth / 2, kCanvasHeight - style::kTopBarHeight / 2 + 40});
    EXPECT_LT(bar.r, 200);
    EXPECT_FALSE(bar.Within(veil, 2));

    // The extra line's strip, when offered, is drawn between the result and the rounds.
    ASSERT_TRUE(ui.OfferEndLine(EndLineKind::Standing, "3rd of 12"));
    game.Frame(0);
    Object& line = *ui.endLine;
    Vec2 at = CanvasCentre(line) + Vec2{-200, 0};
    EXPECT_TRUE(game.CanvasPixel(at).Within(Rgb::Of(style::kSecondary), 3));
  }
}

}  // namespace
}  // namespace tav::testing
