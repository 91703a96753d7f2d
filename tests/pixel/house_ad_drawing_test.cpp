// A shown house advert covers the whole scene in the window, and is gone once it is closed.

#include <gtest/gtest.h>

#include "ads/offline_ad_sdk.h"
#include "pixel_support.h"
#include "scenes/style.h"

namespace tav::testing {
namespace {

Rgb ToRgb(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3; }

TEST(HouseAdDrawing, TheAdvertCoversTheSceneUntilItIsClosed) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  OfflineAdOptions o;
  o.loadDelaySeconds = 0;
  o.interstitialCloseAfter = 0.5f;
  OfflineAdSdk sdk(o);
  sdk.Attach(*game.rt);
  game.Open([](Scene& s) { WhiteBackground(s).SetColor({1, 0, 0, 1}); });
  const Vec2 corners[] = {{20, 20}, {1060, 20}, {20, 1900}, {1060, 1900}, {540, 40}};
  for (Vec2 p : corners) ASSERT_TRUE(Near(game.CanvasPixel(p), Rgb{255, 0, 0}));

  auto ad = sdk.CreateInterstitial("x");
  bool closed = false;
  ad->onClosed = [&closed] { closed = true; };
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  ad->Show();
  game.Frame();
  for (Vec2 p : corners) EXPECT_TRUE(Near(game.CanvasPixel(p), ToRgb(style::kBackground))) << p.x << "," << p.y;

  for (int i = 0; i < 40; ++i) game.Frame();
  Object* close = game.rt->activeScene()->root().FindPath("HouseAd/CloseButton");
  ASSERT_TRUE(close && close->ShownInHierarchy());
  close->control->onPress();
  game.Frame();
  game.Frame();
  EXPECT_TRUE(closed);
  for (Vec2 p : corners) EXPECT_TRUE(Near(game.CanvasPixel(p), Rgb{255, 0, 0}));
  sdk.Shutdown();
}

}  // namespace
}  // namespace tav::testing
