// The window's pointer, touch and keys reach the game as the engine's events, in canvas units
// through the letterbox.

#include <gtest/gtest.h>

#include "pixel_support.h"
#include "ui/widgets.h"

namespace tav::testing {
namespace {

TEST(Letterbox, APortraitWindowOfTheCanvasShapeHasNoBars) {
  sdl::Letterbox lb = sdl::Letterbox::Fit(540, 960);
  EXPECT_FLOAT_EQ(lb.scale, 0.5f);
  EXPECT_FLOAT_EQ(lb.offsetX, 0);
  EXPECT_FLOAT_EQ(lb.offsetY, 0);
  // y turns over: the canvas' bottom-left is the window's bottom-left pixel row.
  EXPECT_EQ(lb.ToPixel({0, 0}), (Vec2{0, 960}));
  EXPECT_EQ(lb.ToPixel({1080, 1920}), (Vec2{540, 0}));
}

TEST(Letterbox, WindowPointsMapToTheCanvasAndBackInEveryShape) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  for (Case c : {Case{1000, 1000, 1000.0f / 1920, (1000 - 1080 * 1000.0f / 1920) / 2, 0},
                 Case{1080, 3000, 1, 0, (3000 - 1920) / 2.0f}, Case{2160, 3840, 2, 0, 0},
                 Case{1920, 1080, 1080.0f / 1920, (1920 - 1080 * 1080.0f / 1920) / 2, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    sdl::Letterbox lb = sdl::Letterbox::Fit(c.w, c.h);
    EXPECT_NEAR(lb.scale, c.scale, 1e-5);
    EXPECT_NEAR(lb.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(lb.offsetY, c.offsetY, 1e-3);
    for (Vec2 p : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{100, 1800}}) {
      Vec2 back = lb.ToCanvas(lb.ToPixel(p));
      EXPECT_NEAR(back.x, p.x, 1e-2);
      EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    // The middle of the window is the middle of the canvas; a point in a bar is off the canvas.
    float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    Vec2 mid = lb.ToCanvas({w / 2, h / 2});
    EXPECT_NEAR(mid.x, 540, 1e-2);
    EXPECT_NEAR(mid.y, 960, 1e-2);
    if (c.offsetX > 1) {
      EXPECT_FALSE(sdl::Letterbox::OnCanvas(lb.ToCanvas({1, h / 2})));
    }
    if (c.offsetY > 1) {
      EXPECT_FALSE(sdl::Letterbox::OnCanvas(lb.ToCanvas({w / 2, 1})));
    }
  }
}

TEST(Letterbox, TheBarsTakeTheScenesBackgroundColour) {
  struct Case {
    int w, h;
    int barX, barY;  // a pixel in a bar
  };
  for (Case c : {Case{1000, 700, 10, 350}, Case{540, 1400, 270, 10}}) {
    OffscreenGame game(c.w, c.h);
    ASSERT_TRUE(game.ok) << game.error;
    game.Open([](Scene& s) {
      ui::Fill(s.root(), "Background").SetColor({0.2f, 0.6f, 0.4f, 1});
      ui::Label(s.root(), "Title", {.text = "Menu", .box = {400, 100}});
    });
    Rgb bar = game.Pixel(c.barX, c.barY);
    EXPECT_NEAR(bar.r, 51, 2) << c.w << "x" << c.h;
    EXPECT_NEAR(bar.g, 153, 2);
    EXPECT_NEAR(bar.b, 102, 2);
  }
}

TEST(Letterbox, FullscreenGoesBackToTheWindowItWas) {
  OffscreenGame game(540, 960);
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) { ui::Fill(s.root(), "Background").SetColor({0.2f, 0.6f, 0.4f, 1}); });
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(game.platform.window()), &display), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    game.platform.SetFullscreen(true);
    game.Frame();
    int w = 0, h = 0;
    SDL_GetWindowSize(game.platform.window(), &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    EXPECT_TRUE(game.platform.fullscreen());
    game.platform.SetFullscreen(false);
    game.Frame();
    SDL_GetWindowSize(game.platform.window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_FALSE(game.platform.fullscreen());
    // The whole canvas is drawn into the window again, with no bars.
    sdl::Letterbox lb = game.platform.letterbox();
    EXPECT_EQ(lb.width, 540);
    EXPECT_EQ(lb.height, 960);
  }
}

TEST(Letterbox, HiDpiWindowPointsBecomeDrawablePixels) {
  Vec2 p = sdl::WindowToPixel({270, 480}, 540, 960, 1080, 1920);
  EXPECT_EQ(p, (Vec2{540, 960}));
  EXPECT_EQ(sdl::WindowToPixel({10, 20}, 540, 960, 540, 960), (Vec2{10, 20}));
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
  }
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// A button in the upper half of the canvas and a tap target in the lower half.
struct Buttons {
  int released = 0;
  int pressedDown = 0;
  Object* button = nullptr;
};
void BuildButtons(Scene& s, Buttons& b) {
  Object& bg = WhiteBackground(s);
  b.button = &ColouredBox(bg, "Button", {400, 200}, {0, 400}, {0.2f, 0.4f, 1, 1});
  b.button->control.emplace().onPress = [&b] { ++b.released; };
  Object& target = ColouredBox(bg, "Target", {400, 200}, {0, -400}, {1, 0, 0, 1});
  Control& c = target.control.emplace();
  c.actOnPress = true;
  c.onPress = [&b] { ++b.pressedDown; };
}

void Pump(OffscreenGame& game) {
  game.platform.PumpEvents(*game.rt, true);
  game.Frame();
}

TEST(SdlInput, AMouseClickPressesTheButtonUnderItThroughTheLetterbox) {
  OffscreenGame game(800, 960);  // bars left and right: the canvas is 540 wide in the middle
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  // Canvas (540, 1360) is the button; in the window: x = 130 + 270, y = (1920 - 1360) / 2.
  PushMouse(SDL_MOUSEBUTTONDOWN, 400, 280);
  Pump(game);
  EXPECT_TRUE(b.button->control->pressed);
  EXPECT_EQ(b.released, 0);
  Rgb held = game.CanvasPixel({540, 1360});
  EXPECT_LT(held.b, 250);  // drawn darker while held
  PushMouse(SDL_MOUSEBUTTONUP, 400, 280);
  Pump(game);
  EXPECT_EQ(b.released, 1);
  EXPECT_FALSE(b.button->control->pressed);
  // A release outside the button does not press it; a click in the bar reaches nothing.
  PushMouse(SDL_MOUSEBUTTONDOWN, 400, 280);
  PushMouse(SDL_MOUSEMOTION, 400, 600);
  PushMouse(SDL_MOUSEBUTTONUP, 400, 600);
  Pump(game);
  EXPECT_EQ(b.released, 1);
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 280);
  PushMouse(SDL_MOUSEBUTTONUP, 20, 280);
  Pump(game);
  EXPECT_EQ(b.released, 1);
}

TEST(SdlInput, ATapTargetActsWhenTheButtonGoesDown) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 680);  // canvas (540, 560)
  Pump(game);
  EXPECT_EQ(b.pressedDown, 1);
  PushMouse(SDL_MOUSEBUTTONUP, 270, 680);
  Pump(game);
  EXPECT_EQ(b.pressedDown, 1);
}

TEST(SdlInput, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.29f);  // on the button
  finger(SDL_FINGERDOWN, 2, 0.5f, 0.71f);   // a second finger on the tap target: ignored
  Pump(game);
  EXPECT_TRUE(b.button->control->pressed);
  EXPECT_EQ(b.pressedDown, 0);
  finger(SDL_FINGERUP, 2, 0.5f, 0.71f);
  Pump(game);
  EXPECT_EQ(b.released, 0);
  finger(SDL_FINGERUP, 1, 0.5f, 0.29f);
  Pump(game);
  EXPECT_EQ(b.released, 1);
}

TEST(SdlInput, KeysArriveByNameAndArrowsAndWasdDriveTheAxes) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_RIGHT);
  PushKey(SDL_KEYDOWN, SDLK_w);
  Pump(game);
  EXPECT_TRUE(game.rt->input().KeyPressed("Escape"));
  EXPECT_TRUE(game.rt->input().KeyPressed("Right"));
  EXPECT_TRUE(game.rt->input().KeyPressed("W"));
  EXPECT_EQ(game.rt->input().GetAxis("Horizontal"), 1);
  EXPECT_EQ(game.rt->input().GetAxis("Vertical"), 1);
  PushKey(SDL_KEYDOWN, SDLK_a);  // left and right together cancel out
  PushKey(SDL_KEYUP, SDLK_w);
  Pump(game);
  EXPECT_FALSE(game.rt->input().KeyPressed("Escape"));  // a press lasts one frame
  EXPECT_EQ(game.rt->input().GetAxis("Horizontal"), 0);
  EXPECT_EQ(game.rt->input().GetAxis("Vertical"), 0);
  PushKey(SDL_KEYUP, SDLK_RIGHT);
  Pump(game);
  EXPECT_EQ(game.rt->input().GetAxis("Horizontal"), -1);
}

// An arrow pressed and let go before the game's next frame still moves its axis for that frame.
TEST(SdlInput, AKeyPressedAndReleasedBetweenFramesHoldsItsAxisForOneFrame) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  PushKey(SDL_KEYDOWN, SDLK_s);
  PushKey(SDL_KEYUP, SDLK_s);
  Pump(game);
  EXPECT_EQ(game.rt->input().GetAxis("Vertical"), -1);
  Pump(game);
  EXPECT_EQ(game.rt->input().GetAxis("Vertical"), 0);
}

// A drag of the mouse is a touch: pressed, moved and released before the next frame, it still
// begins where it was pressed in one frame and ends where it was released in the next.
TEST(SdlInput, AMouseDragBetweenFramesIsATouchThatBeginsAndThenEnds) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 800);
  PushMouse(SDL_MOUSEMOTION, 300, 700);
  PushMouse(SDL_MOUSEBUTTONUP, 330, 600);
  Pump(game);
  Input& in = game.rt->input();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // Window (270, 800) of a 540 x 960 window is canvas (540, 320), y up.
  EXPECT_NEAR(in.GetTouch(0).position.x, 540, 0.5f);
  EXPECT_NEAR(in.GetTouch(0).position.y, 320, 0.5f);
  Pump(game);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_NEAR(in.GetTouch(0).position.x, 660, 0.5f);
  EXPECT_NEAR(in.GetTouch(0).position.y, 720, 0.5f);
  Pump(game);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(SdlInput, F11SwitchesFullScreenAndTheGameStillSeesTheKey) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  bool before = game.platform.fullscreen();
  PushKey(SDL_KEYDOWN, SDLK_F11);
  Pump(game);
  EXPECT_TRUE(game.rt->input().KeyPressed("F11"));
  bool toggled = game.platform.fullscreen() != before;
  PushKey(SDL_KEYUP, SDLK_F11);
  PushKey(SDL_KEYDOWN, SDLK_F11);
  Pump(game);
  EXPECT_EQ(game.platform.fullscreen(), before);  // a second press switches back
  if (!toggled) GTEST_SKIP() << "this video driver has no full screen";
}

TEST(SdlInput, KeyNamesAreStable) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  for (Case c : {Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_SPACE, "Space"}, Case{SDLK_RETURN, "Return"},
                 Case{SDLK_KP_ENTER, "Return"}, Case{SDLK_1, "1"}, Case{SDLK_9, "9"}, Case{SDLK_KP_7, "7"},
                 Case{SDLK_a, "A"}, Case{SDLK_z, "Z"}, Case{SDLK_F11, "F11"}, Case{SDLK_LEFT, "Left"},
                 Case{SDLK_BACKSPACE, "Backspace"}, Case{SDLK_AC_BACK, "Escape"}, Case{SDLK_LESS, ""},
                 Case{SDLK_EQUALS, ""}, Case{SDLK_KP_EQUALS, ""}})
    EXPECT_EQ(sdl::KeyName(c.key), c.name);
}

// "<", "=" and ">" arrive as typed text (shift and comma on one layout, a key of its own on
// another), once each; other text names no key.
TEST(SdlInput, ComparisonSignsArriveAsTypedText) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Buttons b;
  game.Open([&](Scene& s) { BuildButtons(s, b); });
  for (const char* typed : {"<", "=", ">", "a", "<<"}) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    SDL_strlcpy(ev.text.text, typed, sizeof(ev.text.text));
    SDL_PushEvent(&ev);
  }
  PushKey(SDL_KEYDOWN, SDLK_EQUALS);  // the key of "=" itself: its text is the press
  Pump(game);
  EXPECT_EQ(game.rt->input().keysPressed(), (std::vector<std::string>{"<", "=", ">"}));
}

TEST(SdlInput, TheWheelScrollsAScrollViewUnderTheMouse) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  Object* view = nullptr;
  game.Open([&](Scene& s) {
    Object& bg = WhiteBackground(s);
    view = &ColouredBox(bg, "List", {800, 800}, {0, 0}, {0.9f, 0.9f, 0.9f, 1});
    view->scroll.emplace();
    Object& content = view->AddChild("Content");
    content.rect.anchorMin = {0, 1};
    content.rect.anchorMax = {1, 1};
    content.rect.pivot = {0.5f, 1};
    content.rect.size = {0, 3000};
  });
  PushMouse(SDL_MOUSEMOTION, 270, 480);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;  // towards the player: further down the list
  e.wheel.preciseY = -2;
  SDL_PushEvent(&e);
  Pump(game);
  EXPECT_FLOAT_EQ(view->scroll->offset, 2 * sdl::kWheelUnits);
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

TEST(SdlFrameTimer, FramesTakeTheCountersTimeCappedAndNeverTheTimeAway) {
  sdl::FrameTimer timer(1000.0);  // a counter in milliseconds
  EXPECT_FLOAT_EQ(timer.Next(5000), 1.0f / 60);  // the first frame
  EXPECT_FLOAT_EQ(timer.Next(5016), 0.016f);
  EXPECT_FLOAT_EQ(timer.Next(5049), 0.033f);
  // A stall (a window dragged, a slow disk) is capped at a tenth of a second.
  EXPECT_FLOAT_EQ(timer.Next(7049), sdl::kMaxFrameSeconds);
  // Minimised for a minute: the frame after it is one display frame, not sixty seconds.
  timer.Away();
  EXPECT_FLOAT_EQ(timer.Next(67049), 1.0f / 60);
  EXPECT_FLOAT_EQ(timer.Next(67066), 0.017f);
  // A counter that does not move gives a frame of nothing, never a negative one.
  EXPECT_FLOAT_EQ(timer.Next(67066), 0.0f);
  EXPECT_FLOAT_EQ(timer.Next(67000), 0.0f);
}

// A level scene times reactions: a half-second gap is a half-second frame, never capped, while
// the time the window spent away is still none.
TEST(SdlFrameTimer, ALevelSceneGetsTheRealTimeButNotTheTimeAway) {
  sdl::FrameTimer timer(1000.0);
  timer.Next(1000, true);
  EXPECT_FLOAT_EQ(timer.Next(1500, true), 0.5f);
  EXPECT_FLOAT_EQ(timer.Next(3500, true), 2.0f);
  timer.Away();
  EXPECT_FLOAT_EQ(timer.Next(63500, true), 1.0f / 60);
  EXPECT_FLOAT_EQ(timer.Next(64000, true), 0.5f);
  EXPECT_FLOAT_EQ(timer.Next(64500, false), sdl::kMaxFrameSeconds);
}

// A present counts up to the quickest of the last few: one the game stood still in (it was
// stopped right after the server showed the picture) never puts the picture after the press.
TEST(SdlPresentTimes, APresentHeldUpCountsAsTheQuickestOfTheLastFew) {
  sdl::PresentTimes presents;
  EXPECT_DOUBLE_EQ(presents.Took(0.006), 0.006);  // the first: all of it
  EXPECT_DOUBLE_EQ(presents.Took(0.004), 0.004);
  EXPECT_DOUBLE_EQ(presents.Took(0.005), 0.004);
  EXPECT_DOUBLE_EQ(presents.Took(0.250), 0.004);  // held up
  EXPECT_DOUBLE_EQ(presents.Took(0.003), 0.003);
  EXPECT_DOUBLE_EQ(presents.Took(-1.0), 0.0);     // a clock that went nowhere
  // The quickest is of the last fifteen: an old quick one is forgotten.
  for (int i = 0; i < 15; ++i) presents.Took(0.008);
  EXPECT_DOUBLE_EQ(presents.Took(0.009), 0.008);
}

// Frames, presents and presses share one clock, which never runs back.
TEST(SdlMonotonicSeconds, NeverRunsBack) {
  double a = sdl::MonotonicSeconds();
  double b = sdl::MonotonicSeconds();
  EXPECT_GE(b, a);
  EXPECT_GT(a, 0.0);
}

}  // namespace
}  // namespace tav::testing
