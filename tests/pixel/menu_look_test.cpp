// The menu as drawn: a row scrolled up under the "Training levels" header fades into the
// background towards the list's upper edge instead of being cut straight there, and the list
// unscrolled shows its first row whole.

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

void RowsFadeUnderTheHeader(const std::string& renderer);

// With the window's own renderer and with SDL's software one (what a Windows build draws with
// offscreen), whose blending rounds each layer down.
TEST(MenuLook, RowsFadeUnderTheHeaderInsteadOfBeingCut) {
  for (const char* renderer : {"", "software"}) {
    SCOPED_TRACE(*renderer ? renderer : "the window's renderer");
    RowsFadeUnderTheHeader(renderer);
  }
}

void RowsFadeUnderTheHeader(const std::string& renderer) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game(540, 960, sdl::kDefaultFont, renderer);
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Menu");
  game.Frame(0);
  game.Frame();
  Object& list = *game.rt->FindObject("LevelList");
  Placement pl = ComputePlacement(list);
  const float top = pl.toCanvas.Apply(pl.LocalMax()).y;
  const float left = pl.toCanvas.Apply(pl.LocalMin()).x + 60;  // on a row, left of its name
  const Rgb background = Rgb::Of(style::kBackground), row = Rgb::Of(style::kSurface);  // an open row

  // Unscrolled, the first row stands whole under the edge.
  Object& first = *game.rt->FindObject("LevelBtn1");
  Placement fp = ComputePlacement(first);
  const float firstTop = fp.toCanvas.Apply(fp.LocalMax()).y;
  EXPECT_TRUE(game.CanvasPixel({left, firstTop - 8}).Within(row, 2));

  // Scrolled so that the second row's body spans the band (a row and a gap, and 40 units more).
  Placement sp = ComputePlacement(*game.rt->FindObject("LevelBtn2"));
  const float secondTop = sp.toCanvas.Apply(sp.LocalMax()).y;
  ASSERT_LT(secondTop, top);
  list.scroll->ScrollBy(list, top - secondTop + 20);
  game.Frame();
  game.Frame();
  const Rgb atEdge = game.CanvasPixel({left, top - 3});
  const Rgb deeper = game.CanvasPixel({left, top - 40});
  const Rgb below = game.CanvasPixel({left, top - 100});
  const Rgb body = game.CanvasPixel({left, top - 120});  // the row itself, under no band
  ASSERT_GT(body.Distance(background), 30);
  EXPECT_TRUE(atEdge.Within(background, 2)) << "the row fades out at the edge";
  EXPECT_LT(atEdge.Distance(background), deeper.Distance(background));
  EXPECT_LT(deeper.Distance(background), below.Distance(background));
  EXPECT_FALSE(deeper.Within(row, 2)) << "half way down the band the row shows half";
  EXPECT_TRUE(below.Within(body, 1)) << "below the band the row is as it is";
  // Seen through at every depth in a smooth run: no seam lets the row through. SDL's software
  // renderer rounds every blend down by up to two levels a channel, so where the band thins out
  // to nothing it steps back up by that much.
  const int rounding = game.platform.rendererName() == "software" ? 3 * 2 : 2;
  Rgb last = atEdge;
  for (float d = 4; d < 96; d += 2) {
    Rgb p = game.CanvasPixel({left, top - d});
    EXPECT_GE(p.Distance(background) + rounding, last.Distance(background)) << d;
    last = p;
  }
}

}  // namespace
}  // namespace tav::testing
