// A screen taller than the canvas (a phone at 390x844) and a device's safe-area insets: the canvas
// keeps out of the insets, and the bands beside it take on the bars along the canvas's edges, the
// scene's background and a dialog's scrim, but nothing a scroll view shows.
#include <gtest/gtest.h>

#include "pixel_support.h"

namespace tav::testing {
namespace {

constexpr Color kBarColour{0.20f, 0.30f, 0.80f, 1};
constexpr Color kBottomColour{0.10f, 0.60f, 0.30f, 1};

// A white scene with a bar along the top and a strip along the bottom, both the canvas's width,
// and a box in the middle that reaches no edge.
void BarsScene(Scene& s) {
  WhiteBackground(s);
  Object& top = s.root().AddChild("TopBar");
  top.rect.anchorMin = {0, 1};
  top.rect.anchorMax = {1, 1};
  top.rect.pivot = {0.5f, 1};
  top.rect.size = {0, 200};
  top.SetColor(kBarColour);
  Object& bottom = s.root().AddChild("BottomStrip");
  bottom.rect.anchorMin = {0, 0};
  bottom.rect.anchorMax = {1, 0};
  bottom.rect.pivot = {0.5f, 0};
  bottom.rect.size = {0, 150};
  bottom.SetColor(kBottomColour);
  ColouredBox(s.root(), "Middle", {300, 300}, {0, 0}, {0.9f, 0.1f, 0.1f, 1});
}

TEST(Bands, BarsAlongTheCanvasEdgeFillTheBandsAndTheScrimCoversThem) {
  OffscreenGame game(390, 844);
  ASSERT_TRUE(game.ok) << game.error;
  game.Open(BarsScene);
  sdl::Letterbox lb = game.platform.letterbox();
  ASSERT_GT(lb.offsetY, 20);  // bands above and below
  int mid = game.width() / 2;
  EXPECT_EQ(game.Pixel(mid, 2), Rgb::Of(kBarColour));
  EXPECT_EQ(game.Pixel(2, static_cast<int>(lb.offsetY / 2)), Rgb::Of(kBarColour));
  EXPECT_EQ(game.Pixel(mid, game.height() - 3), Rgb::Of(kBottomColour));
  // The middle box reaches no edge: the canvas beside it stays white, and so does nothing bleed.
  EXPECT_EQ(game.CanvasPixel({100, 960}), Rgb::Of({1, 1, 1, 1}));

  // A dialog's scrim darkens the bands as it darkens the canvas.
  Object& scrim = game.rt->activeScene()->root().AddChild("Scrim");
  scrim.rect.anchorMin = {0, 0};
  scrim.rect.anchorMax = {1, 1};
  scrim.rect.size = {0, 0};
  scrim.SetColor({0, 0, 0, 0.5f});
  game.Redraw();
  Rgb inBar = game.CanvasPixel({540, 1900});
  EXPECT_LT(inBar.Distance(Rgb::Of(kBarColour)), 300);
  EXPECT_TRUE(game.Pixel(mid, 2).Within(inBar, 2)) << "the band above is not darkened as the bar is";
  EXPECT_TRUE(game.Pixel(mid, game.height() - 3).Within(game.CanvasPixel({540, 20}), 2));
}

TEST(Bands, WhatAScrollViewShowsStaysInside) {
  OffscreenGame game(390, 844);
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    WhiteBackground(s);
    Object& list = s.root().AddChild("List");
    list.rect.anchorMin = {0, 0};
    list.rect.anchorMax = {1, 1};
    list.rect.size = {0, 0};
    list.scroll.emplace();
    Object& row = list.AddChild("Row");
    row.rect.anchorMin = {0, 1};
    row.rect.anchorMax = {1, 1};
    row.rect.pivot = {0.5f, 1};
    row.rect.size = {0, 200};
    row.SetColor(kBarColour);
  });
  EXPECT_EQ(game.Pixel(game.width() / 2, 2), Rgb::Of({1, 1, 1, 1}));
}

TEST(Bands, TheCanvasKeepsOutOfTheSafeAreaInsets) {
  OffscreenGame game(390, 844);
  ASSERT_TRUE(game.ok) << game.error;
  game.Open(BarsScene);
  game.platform.SetSafeInsets({120, 0, 90, 0});
  game.Redraw();
  sdl::Letterbox lb = game.platform.letterbox();
  EXPECT_GE(lb.offsetY, 120);
  EXPECT_LE(lb.offsetY + kCanvasHeight * lb.scale, static_cast<float>(game.height() - 90) + 0.5f);
  // The inset above shows the top bar's colour, not a gap.
  EXPECT_EQ(game.Pixel(game.width() / 2, 5), Rgb::Of(kBarColour));
  EXPECT_EQ(game.Pixel(game.width() / 2, game.height() - 5), Rgb::Of(kBottomColour));
  // Insets that leave no room are not kept out of.
  EXPECT_EQ(sdl::Letterbox::Fit(390, 844, {500, 0, 400, 0}).offsetY, sdl::Letterbox::Fit(390, 844).offsetY);
  // A press in the canvas lands where it is drawn.
  Vec2 p = lb.ToPixel({540, 960});
  Vec2 back = lb.ToCanvas(p);
  EXPECT_NEAR(back.x, 540, 0.01);
  EXPECT_NEAR(back.y, 960, 0.01);
}

}  // namespace
}  // namespace tav::testing
