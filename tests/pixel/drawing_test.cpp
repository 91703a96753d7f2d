// The SDL back-end draws scenes as they are laid out: colours where the objects are, texts inside
// their boxes, every picture inside its rectangle and smooth at its edges.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "pixel_support.h"
#include "support/test_support.h"
#include "ui/widgets.h"

namespace tav::testing {
namespace {

bool IsRed(Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsWhite(Rgb p) { return p.r > 250 && p.g > 250 && p.b > 250; }

// The checks that depend on the rasteriser run on SDL's best renderer and on its software one
// (what a machine without OpenGL gets).
class SdlRenderers : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderers, ::testing::Values("", "software"),
                         [](const auto& p) { return std::string(*p.param ? p.param : "best"); });

TEST_P(SdlRenderers, ARedImageDrawsRedPixelsWhereItIs) {
  OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
  if (*GetParam()) {
    ASSERT_EQ(game.platform.rendererName(), GetParam());
  }
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    ColouredBox(bg, "Red", {300, 200}, {-200, 400}, {1, 0, 0, 1});
  });
  // The box spans x 190..490 and y 1260..1460 on the canvas (centre 340, 1360).
  EXPECT_EQ(game.CanvasPixel({340, 1360}), (Rgb{255, 0, 0}));
  EXPECT_EQ(game.CanvasPixel({200, 1270}), (Rgb{255, 0, 0}));
  EXPECT_EQ(game.CanvasPixel({480, 1450}), (Rgb{255, 0, 0}));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({170, 1360})));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({510, 1360})));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({340, 1240})));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 960})));
}

TEST_P(SdlRenderers, ALargeRoundedShapeIsSolidAllOver) {
  OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    ColouredBox(bg, "Card", {880, 1280}, {0, 0}, {1, 0, 0, 1}, Picture::RoundedRect).image->cornerRadius = 40;
    ColouredBox(bg, "Disc", {300, 300}, {0, 0}, {0, 0, 1, 1}, Picture::Circle);
  });
  // Every pixel of the card away from its edge and the disc: x 100..980, y 320..1600 on the canvas.
  int holes = 0;
  for (int y = 170; y < 790; ++y)
    for (int x = 56; x < 484; ++x) {
      if (std::hypot(x - 270, y - 480) < 80) continue;
      if (game.Pixel(x, y) != (Rgb{255, 0, 0})) ++holes;
    }
  EXPECT_EQ(holes, 0);
  for (int y = 410; y < 550; y += 7)
    for (int x = 200; x < 340; x += 7)
      if (std::hypot(x - 270, y - 480) < 70) {
        EXPECT_EQ(game.Pixel(x, y), (Rgb{0, 0, 255})) << x << "," << y;
      }
}

TEST_P(SdlRenderers, AnObjectWithABrokenTransformIsLeftOutAndTheRestDrawn) {
  OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    ColouredBox(bg, "NaN", {200, 200}, {nan, 0}, {0, 1, 0, 1}, Picture::Circle).SetText("x");
    ColouredBox(bg, "Infinite", {inf, 200}, {0, 0}, {0, 1, 0, 1}, Picture::RoundedRect);
    ColouredBox(bg, "Huge", {200, 200}, {0, 0}, {0, 1, 0, 1}).rect.scale = {1e9f, 1e9f};
    ColouredBox(bg, "Red", {200, 200}, {0, 500}, {1, 0, 0, 1});
  });
  EXPECT_EQ(game.CanvasPixel({540, 1460}), (Rgb{255, 0, 0}));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 960})));
}

TEST(SdlDrawing, LaterChildrenDrawOnTopAndHiddenOnesNotAtAll) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    ColouredBox(bg, "Under", {400, 400}, {0, 0}, {1, 0, 0, 1});
    ColouredBox(bg, "Over", {200, 200}, {0, 0}, {0, 0, 1, 1});
    Object& hidden = ColouredBox(bg, "Hidden", {100, 100}, {0, 0}, {0, 1, 0, 1});
    hidden.SetShown(false);
    Object& parent = ColouredBox(bg, "HiddenParent", {100, 100}, {300, 0}, {0, 1, 0, 1});
    parent.SetShown(false);
    ColouredBox(parent, "ChildOfHidden", {100, 100}, {0, 0}, {0, 1, 0, 1});
  });
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{0, 0, 255}));
  EXPECT_EQ(game.CanvasPixel({540 + 150, 960}), (Rgb{255, 0, 0}));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540 + 300, 960})));
}

TEST(SdlDrawing, RotationScaleAndAnchorsPlaceTheImage) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    // A thin bar turned upright by a rotation of 90 degrees.
    Object& bar = ColouredBox(bg, "Bar", {600, 40}, {0, 0}, {1, 0, 0, 1});
    bar.rect.rotation = 90;
    // Anchored to the top-right corner, pivot there, doubled by its scale.
    Object& corner = ColouredBox(bg, "Corner", {50, 50}, {0, 0}, {0, 0, 1, 1});
    corner.rect.anchorMin = corner.rect.anchorMax = {1, 1};
    corner.rect.pivot = {1, 1};
    corner.rect.scale = {2, 2};
  });
  EXPECT_TRUE(IsRed(game.CanvasPixel({540, 960 + 250})));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540 + 250, 960})));
  EXPECT_EQ(game.CanvasPixel({1080 - 90, 1920 - 90}), (Rgb{0, 0, 255}));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({1080 - 110, 1920 - 110})));
}

// The bounds of the pixels that differ from white, in pixels.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};
// The outermost pixel rows are left out: the software renderer half-covers them.
Ink InkIn(OffscreenGame& game, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = std::max(1, y0); y < std::min(game.height() - 1, y1); ++y)
    for (int x = std::max(1, x0); x < std::min(game.width() - 1, x1); ++x)
      if (!IsWhite(game.Pixel(x, y))) {
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x);
        ink.y1 = std::max(ink.y1, y);
      }
  return ink;
}

TEST(SdlDrawing, AScrollViewShowsItsContentOnlyInsideItself) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* view = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    view = &ColouredBox(bg, "List", {600, 600}, {0, 0}, {0.9f, 0.9f, 0.9f, 1});
    view->scroll.emplace();
    Object& content = view->AddChild("Content");
    content.rect.anchorMin = {0, 1};
    content.rect.anchorMax = {1, 1};
    content.rect.pivot = {0.5f, 1};
    content.rect.size = {0, 2000};
    // A red row that reaches past the view's top and bottom edges.
    Object& tall = ColouredBox(content, "Tall", {400, 1400}, {0, -500}, {1, 0, 0, 1});
    tall.rect.anchorMin = tall.rect.anchorMax = {0.5f, 1};
    // A row below the view whose child reaches up into it.
    Object& below = ColouredBox(content, "Below", {100, 100}, {-250, -1500}, {0, 1, 0, 1});
    below.rect.anchorMin = below.rect.anchorMax = {0.5f, 1};
    ColouredBox(below, "Up", {60, 60}, {0, 1250}, {0, 0, 1, 1});
  });
  // The view spans y 660..1260 on the canvas; the tall row 1260 + 200 down to 60.
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 0, 0}));
  EXPECT_EQ(game.CanvasPixel({540, 1250}), (Rgb{255, 0, 0}));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 1290})));  // above the view: clipped
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 640})));   // below it: clipped
  EXPECT_EQ(game.CanvasPixel({290, 1010}), (Rgb{0, 0, 255}));  // the child of a row outside the view
  // Scrolled, the content moves up under the clip.
  view->scroll->ScrollBy(*view, 300);
  game.Redraw();
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 1290})));
  EXPECT_EQ(game.CanvasPixel({540, 700}), (Rgb{255, 0, 0}));
}

TEST_P(SdlRenderers, ATextLandsInsideItsBoxWhereItsAlignmentPutsIt) {
  struct Case {
    Align align;
    const char* where;
  };
  for (Case c : {Case{Align::Left, "left"}, Case{Align::Center, "centre"}, Case{Align::Right, "right"},
                 Case{Align::TopLeft, "top left"}, Case{Align::BottomRight, "bottom right"}}) {
    SCOPED_TRACE(c.where);
    OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
    ASSERT_TRUE(game.ok) << game.error;
    game.Open([&](Scene& s) {
      Object& bg = WhiteBackground(s);
      Object& label = bg.AddChild("Label");
      label.rect.size = {800, 300};
      label.rect.position = {0, 200};
      Text& t = label.SetText("Reaction 12:34");
      t.fontSize = 72;
      t.color = {0, 0, 0, 1};
      t.align = c.align;
    });
    // The box on the canvas: x 140..940, y 1010..1310; in pixels at half scale: 70..470, 305..455.
    Ink all = InkIn(game, 0, 0, game.width(), game.height());
    ASSERT_TRUE(all.any());
    EXPECT_GE(all.x0, 70);
    EXPECT_LE(all.x1, 470);
    EXPECT_GE(all.y0, 305);
    EXPECT_LE(all.y1, 455);
    int left = all.x0 - 70, right = 470 - all.x1, top = all.y0 - 305, bottom = 455 - all.y1;
    if (c.align == Align::Left || c.align == Align::TopLeft) {
      EXPECT_LE(left, 6);
    }
    if (c.align == Align::Right || c.align == Align::BottomRight) {
      EXPECT_LE(right, 6);
    }
    if (c.align == Align::Center) {
      EXPECT_NEAR(left, right, 4);
      EXPECT_NEAR(top, bottom, 12);
    }
    if (c.align == Align::TopLeft) {
      EXPECT_LT(top, bottom);
    }
    if (c.align == Align::BottomRight) {
      EXPECT_GT(top, bottom);
    }
  }
}

TEST(SdlDrawing, AWrappingTextBreaksIntoLinesInsideItsBox) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) {
    Object& bg = WhiteBackground(s);
    Object& label = bg.AddChild("Label");
    label.rect.size = {500, 600};
    Text& t = label.SetText("Click on the frame as soon as the colour changes!");
    t.fontSize = 60;
    t.color = {0, 0, 0, 1};
  });
  // Box: x 290..790, y 660..1260 on the canvas; pixels 145..395, 330..630.
  Ink ink = InkIn(game, 0, 0, game.width(), game.height());
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.x0, 145);
  EXPECT_LE(ink.x1, 395);
  EXPECT_GE(ink.y0, 330);
  EXPECT_LE(ink.y1, 630);
  EXPECT_GT(ink.y1 - ink.y0, 3 * 30);  // several lines of 30-pixel text
}

// A text that may shrink keeps its size where it fits its box and is drawn at the smaller size,
// inside the box, where at its own size its lines would run over it.
TEST(SdlDrawing, ATextThatWouldRunOverItsBoxIsDrawnAtItsSmallerSize) {
  struct Case {
    const char* name;
    float boxHeight, shrinkTo;
    bool inside;
  } cases[] = {{"room enough: its own size", 600, 36, true},
               {"too short, shrinking: inside", 200, 36, true},
               {"too short, not shrinking: over", 200, 0, false}};
  for (const Case& c : cases) {
    OffscreenGame game;
    ASSERT_TRUE(game.ok) << game.error;
    Object* label = nullptr;
    game.Open([&](Scene& s) {
      Object& bg = WhiteBackground(s);
      label = &bg.AddChild("Label");
      label->rect.size = {500, c.boxHeight};
      Text& t = label->SetText("Click on the frame as soon as the colour changes!");
      t.fontSize = 60;
      t.shrinkTo = c.shrinkTo;
      t.color = {0, 0, 0, 1};
    });
    // The box is centred on the canvas; in pixels (half the canvas) its rows run from
    // 480 - h / 4 to 480 + h / 4.
    Ink ink = InkIn(game, 0, 0, game.width(), game.height());
    ASSERT_TRUE(ink.any()) << c.name;
    int top = 480 - static_cast<int>(c.boxHeight / 4), bottom = 480 + static_cast<int>(c.boxHeight / 4);
    EXPECT_EQ(ink.y0 >= top && ink.y1 <= bottom, c.inside) << c.name << ": ink rows " << ink.y0 << ".." << ink.y1;
    if (c.boxHeight > 300) {
      EXPECT_GT(ink.y1 - ink.y0, 3 * 30) << c.name << ": several lines at its own size";
    }
  }
}

// A tap target's rim is part of it: drawn around its face, and gone when the target is hidden.
TEST(SdlDrawing, ATapTargetsRimHidesWithIt) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* target = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    target = &ui::TapTarget(bg, "Target", {.size = {400, 400}, .color = {1, 1, 1, 1}});
  });
  // The rim lies in the 8 units around the face: at canvas x 540 + 204.
  EXPECT_FALSE(IsWhite(game.CanvasPixel({540 + 204, 960})));
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 960})));
  target->SetShown(false);
  game.Frame();
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540 + 204, 960})));
}

TEST(SdlDrawing, AFrameThatLooksAsTheOneShownIsNotDrawnAgain) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* box = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    box = &ColouredBox(bg, "Box", {200, 200}, {0, 0}, {1, 0, 0, 1});
    box->SetText("7");
  });
  long shown = game.platform.framesPresented();
  for (int i = 0; i < 5; ++i) game.Frame();
  EXPECT_EQ(game.platform.framesPresented(), shown);
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"colour", [&] { box->image->color = {0, 0, 1, 1}; }},
      {"position", [&] { box->rect.position.x += 1; }},
      {"text", [&] { box->text->text = "8"; }},
      {"hidden", [&] { box->SetShown(false); }},
  };
  for (const Change& c : changes) {
    c.apply();
    game.Frame();
    EXPECT_EQ(game.platform.framesPresented(), ++shown) << c.what;
    game.Frame();
    EXPECT_EQ(game.platform.framesPresented(), shown) << c.what << ", once only";
  }
  // Whatever was skipped, the frame read back is the current one.
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540, 960})));
}

TEST_P(SdlRenderers, SeeThroughSurfacesBlendOverWhatIsUnderThemAndUnderLaterCards) {
  OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
  ASSERT_TRUE(game.ok) << game.error;
  // Half a black veil over white and over blue, with a red card on top of part of it.
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    ColouredBox(bg, "Blue", {400, 1920}, {-340, 0}, {0, 0, 1, 1});
    Object& veil = ColouredBox(bg, "Veil", {1000, 800}, {0, 0}, {0, 0, 0, 0.5f}, Picture::RoundedRect);
    veil.image->cornerRadius = 40;
    ColouredBox(bg, "Card", {300, 300}, {200, 0}, {1, 0, 0, 1}, Picture::RoundedRect).image->cornerRadius = 30;
  });
  EXPECT_TRUE((game.CanvasPixel({540 + 250, 960 + 300}).Within({128, 128, 128}, 3)));  // over white
  EXPECT_TRUE((game.CanvasPixel({540 - 400, 960 + 300}).Within({0, 0, 128}, 3)));      // over blue
  EXPECT_EQ(game.CanvasPixel({540 + 200, 960}), (Rgb{255, 0, 0}));                     // the card on top
  EXPECT_TRUE(IsWhite(game.CanvasPixel({540 + 250, 960 + 460})));                       // outside the veil
  // The card's rounded corner shows the veil over white behind it, not a hole.
  EXPECT_TRUE((game.CanvasPixel({540 + 200 - 148, 960 + 148}).Within({128, 128, 128}, 3)));
}

TEST(SdlDrawing, AFadingTextDoesNotPileUpTextures) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* label = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    label = &bg.AddChild("Label");
    label->rect.size = {1000, 600};
    label->SetText("Ready").fontSize = 300;
  });
  // A new colour every frame: a new texture every frame, each some 300 KB.
  for (int i = 0; i < 120; ++i) {
    label->text->color = {static_cast<float>(i) / 120, 0, 0, 1};
    game.Frame();
  }
  EXPECT_LT(game.platform.renderer().cachedTexts(), 80u);
}

TEST(SdlDrawing, AnUnchangedTextIsRenderedOnceAndAChangedOneAgain) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* label = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    label = &bg.AddChild("Label");
    label->rect.size = {600, 200};
    label->SetText("3").fontSize = 120;
  });
  long first = game.platform.renderer().texturesRendered();
  for (int i = 0; i < 5; ++i) game.Frame();
  EXPECT_EQ(game.platform.renderer().texturesRendered(), first);
  label->text->text = "2";
  game.Frame();
  EXPECT_EQ(game.platform.renderer().texturesRendered(), first + 1);
  label->text->color = {1, 0, 0, 1};  // each colour has its texture
  game.Frame();
  EXPECT_EQ(game.platform.renderer().texturesRendered(), first + 2);
  label->text->color = {0, 0, 0, 1};  // and one seen a moment ago is still there
  game.Frame();
  EXPECT_EQ(game.platform.renderer().texturesRendered(), first + 2);
  label->text->color = {0, 0, 0, 0.5f};  // a fainter one draws the same texture fainter
  game.Frame();
  EXPECT_EQ(game.platform.renderer().texturesRendered(), first + 2);
}

TEST_P(SdlRenderers, EveryPictureDrawsInsideItsRectangleWithSmoothEdges) {
  std::vector<Picture> pictures;
  for (int i = 0; i <= static_cast<int>(Picture::Chart); ++i) pictures.push_back(static_cast<Picture>(i));
  OffscreenGame game(540, 960, sdl::kDefaultFont, GetParam());
  ASSERT_TRUE(game.ok) << game.error;
  // Five columns of 200x200 cells, each picture in a 160x160 box.
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    for (size_t i = 0; i < pictures.size(); ++i) {
      float x = -400 + static_cast<float>(i % 5) * 200, y = 800 - static_cast<float>(i / 5) * 200;
      Object& o = ColouredBox(bg, "P" + std::to_string(i), {160, 160}, {x, y}, {1, 0, 0, 1}, pictures[i]);
      o.image->cornerRadius = 40;
      if (pictures[i] == Picture::Chart) o.image->points = {{0, 0.1f}, {0.3f, 0.8f}, {0.6f, 0.4f}, {1, 0.9f}};
    }
  });
  if (const char* dump = std::getenv("TAVRINDO_PIXEL_DUMP")) {
    std::string err;
    game.platform.SavePng(std::string(dump) + "/pictures-" + game.platform.rendererName() + ".png", err);
  }
  const float half = 0.5f;  // pixels per layout unit at 540x960
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    float cx = 540 - 400 + static_cast<float>(i % 5) * 200, cy = 960 + 800 - static_cast<float>(i / 5) * 200;
    Vec2 c = game.platform.letterbox().ToPixel({cx, cy});
    int inside = 0, partial = 0, outside = 0;
    int r = static_cast<int>(100 * half);
    for (int y = static_cast<int>(c.y) - r; y < static_cast<int>(c.y) + r; ++y)
      for (int x = static_cast<int>(c.x) - r; x < static_cast<int>(c.x) + r; ++x) {
        Rgb p = game.Pixel(x, y);
        bool inBox = std::fabs(static_cast<float>(x) + 0.5f - c.x) <= 80 * half + 1 &&
                     std::fabs(static_cast<float>(y) + 0.5f - c.y) <= 80 * half + 1;
        if (IsWhite(p)) continue;
        if (!inBox) ++outside;
        else if (IsRed(p)) ++inside;
        else ++partial;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 60);   // something solid is drawn
    // Its edges are blended, not jagged (a rectangle on whole pixels is exact as it is).
    if (pictures[i] != Picture::Solid && pictures[i] != Picture::Square) {
      EXPECT_GT(partial, 8);
    }
  }
}

TEST(SdlDrawing, APressedControlIsDarkerAndADisabledOneFaded) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* pressed = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    Object& a = ColouredBox(bg, "Normal", {200, 200}, {-300, 0}, {0.2f, 0.4f, 1, 1});
    a.control.emplace();
    pressed = &ColouredBox(bg, "Pressed", {200, 200}, {0, 0}, {0.2f, 0.4f, 1, 1});
    pressed->control.emplace();
    Object& d = ColouredBox(bg, "Disabled", {200, 200}, {300, 0}, {0.2f, 0.4f, 1, 1});
    d.control.emplace().enabled = false;
  });
  pressed->control->pressed = true;
  game.Redraw();
  Rgb normal = game.CanvasPixel({240, 960}), down = game.CanvasPixel({540, 960}), off = game.CanvasPixel({840, 960});
  EXPECT_EQ(normal, (Rgb{51, 102, 255}));
  EXPECT_LT(down.r + down.g + down.b, normal.r + normal.g + normal.b - 30);
  EXPECT_GT(off.r + off.g + off.b, normal.r + normal.g + normal.b + 150);  // nearer the white behind
}

TEST(SdlDrawing, ANewSceneFadesInWithoutHoldingTheGameBack) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.rt->SetBuildList({"A", "B"});
  game.rt->RegisterScene("A", [](Scene& s) { WhiteBackground(s); });
  game.rt->RegisterScene("B", [](Scene& s) { WhiteBackground(s); });
  game.rt->LoadScene("A");
  game.Frame();
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 255, 255}));  // the first scene comes at once
  game.rt->LoadScene("B");
  double before = game.rt->gameTime();
  game.Frame();
  EXPECT_EQ(game.rt->activeSceneName(), "B");
  EXPECT_FLOAT_EQ(static_cast<float>(game.rt->gameTime() - before), 1.0f / 60);
  Rgb dark = game.CanvasPixel({540, 960});
  EXPECT_LT(dark.r, 100);
  game.Frame();
  game.Frame();
  EXPECT_GT(game.CanvasPixel({540, 960}).r, dark.r);
  for (int i = 0; i < 20; ++i) game.Frame();
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 255, 255}));
}

// With less motion the next scene is there in its first frame, and a shake leaves the picture
// where it is.
TEST(SdlDrawing, WithReducedMotionNoFadeAndNoShake) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.rt->services().reducedMotion = true;
  game.rt->SetBuildList({"A", "B"});
  game.rt->RegisterScene("A", [](Scene& s) { WhiteBackground(s); });
  game.rt->RegisterScene("B", [](Scene& s) { ColouredBox(WhiteBackground(s), "Bar", {40, 1920}, {0, 0}, {1, 0, 0, 1}); });
  game.rt->LoadScene("A");
  game.Frame();
  game.rt->LoadScene("B");
  game.Frame();
  ASSERT_EQ(game.rt->activeSceneName(), "B");
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 0, 0})) << "no veil over the new scene";
  EXPECT_EQ(game.CanvasPixel({100, 960}), (Rgb{255, 255, 255}));
  game.platform.services().vibration->ShakeScreen();
  for (int i = 0; i < 10; ++i) {
    game.Frame(1.0f / 120);
    EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 0, 0})) << "frame " << i;
  }
}

TEST(SdlDrawing, TheWindowIconIsARoundedSquareWithAStopwatch) {
  SDL_Surface* icon = sdl::MakeWindowIcon();
  ASSERT_NE(icon, nullptr);
  if (const char* dump = std::getenv("TAVRINDO_PIXEL_DUMP")) IMG_SavePNG(icon, (std::string(dump) + "/icon.png").c_str());
  auto at = [&](int x, int y) { return static_cast<Uint32*>(icon->pixels)[y * (icon->pitch / 4) + x]; };
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  EXPECT_EQ(at(0, 0) >> 24, 0u);            // a rounded corner: transparent
  EXPECT_EQ(at(8, 32), 0xFF3D5AFEu);        // the blue square
  EXPECT_EQ(at(32, 20) & 0xFFFFFF, 0xFFFFFFu);  // the white dial
  SDL_FreeSurface(icon);
}

TEST(SdlDrawing, AScreenshotIsAPngOfTheWindow) {
  OffscreenGame game(360, 640);
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) { ColouredBox(WhiteBackground(s), "Red", {300, 300}, {0, 0}, {1, 0, 0, 1}); });
  TempDir dir;
  std::string file = (dir.path() / "shot.png").string(), err;
  ASSERT_TRUE(game.platform.SavePng(file, err)) << err;
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 360);
  EXPECT_EQ(png->h, 640);
  SDL_FreeSurface(png);
  EXPECT_FALSE(game.platform.SavePng((dir.path() / "no" / "such" / "dir.png").string(), err));
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
}  // namespace tav::testing
