// A shown house advert covers the whole scene in the window, and is gone once it is closed.

#include <gtest/gtest.h>

#include "ads/house_ad.h"
#include "ads/offline_ad_sdk.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "pixel_support.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

// Leaves a little room for rounding between the colour that was set and the pixel read back.
bool Near(Rgb a, Rgb b) { return a.Within(b, 3); }

TEST(HouseAdDrawing, TheAdvertCoversTheSceneUntilItIsClosed) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  OfflineAdOptions o;
  o.levelCount = kLevelAmount;
  // With no delay the load is due at once, so WaitForDueLoads can finish it before Show is called.
  o.loadDelaySeconds = 0;
  o.interstitialCloseAfter = 0.5f;
  OfflineAdSdk sdk(o);
  sdk.Attach(*game.rt);
  // Red is far from the advert's background, so one pixel tells which of the two is on top.
  game.Open([](Scene& s) { WhiteBackground(s).SetColor({1, 0, 0, 1}); });
  // Four points 20 units in from the corners of the 1080 x 1920 canvas, and one at the middle of
  // its bottom edge, as y runs up.
  const Vec2 corners[] = {{20, 20}, {1060, 20}, {20, 1900}, {1060, 1900}, {540, 40}};
  for (Vec2 p : corners) ASSERT_TRUE(Near(game.CanvasPixel(p), Rgb{255, 0, 0}));

  auto ad = sdk.CreateInterstitial("x");
  bool closed = false;
  ad->onClosed = [&closed] { closed = true; };
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  ad->Show();
  game.Frame();
  for (Vec2 p : corners) EXPECT_TRUE(Near(game.CanvasPixel(p), Rgb::Of(style::kBackground))) << p.x << "," << p.y;

  // Lets the half second before closing is allowed run out; the button must be showing by then.
  for (int i = 0; i < 40; ++i) game.Frame();
  Object* close = game.rt->activeScene()->root().FindPath("HouseAd/CloseButton");
  ASSERT_TRUE(close && close->ShownInHierarchy());
  // Calls the button's handler directly, so the result does not hang on pointer input.
  close->control->onPress();
  game.Frame();
  game.Frame();
  EXPECT_TRUE(closed);
  for (Vec2 p : corners) EXPECT_TRUE(Near(game.CanvasPixel(p), Rgb{255, 0, 0}));
  sdk.Shutdown();
}

TEST(HouseAdDrawing, EveryCreativeDrawsItsPictureOnItsBadge) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  for (int creative = 0; creative < HouseAdCount(); ++creative) {
    SCOPED_TRACE(creative);
    game.Open([creative](Scene& s) {
      HouseAdLook look;
      look.levelCount = kLevelAmount;
      look.creative = creative;
      ShowHouseAd(s, look, {});
    });
    Object* picture = game.rt->activeScene()->root().FindPath("HouseAd/Hero/Picture");
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 30; ++i) game.Frame();  // past the fade into the scene
    // Light pixels of the picture on the coloured badge, over a grid across its box.
    Vec2 min, max;
    CanvasBounds(*picture, ComputePlacement(*picture).size, min, max);
    int light = 0, samples = 0;
    // Samples every 6 units both ways: a 300 x 300 box gives 51 x 51 = 2601 points, and 2601 / 50
    // rounds down to 52, so at least 53 must be light.
    for (float x = min.x; x <= max.x; x += 6)
      for (float y = min.y; y <= max.y; y += 6, ++samples)
        light += game.CanvasPixel({x, y}).Within(Rgb::Of(style::kOnPrimary), 40);
    EXPECT_GT(light, samples / 50) << "the badge shows no picture";
  }
}

}  // namespace
}  // namespace tav::testing
