// Scroll views: the range for content of any placement, drags that turn a press into a scroll,
// the wheel and the keys.
#include <gtest/gtest.h>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/runtime.h"

namespace tav {
namespace {

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.SetBuildList({"A"});
    rt.RegisterScene("A", [this](Scene& s) {
      view = &s.root().AddChild("View");
      view->rect.size = {600, 500};
      view->scroll.emplace();
      content = &view->AddChild("Content");
      content->rect.anchorMin = {0, 1};
      content->rect.anchorMax = {1, 1};
      content->rect.pivot = {0.5f, 1};
      content->rect.size = {0, 1500};
      button = &content->AddChild("Button");
      button->rect.anchorMin = button->rect.anchorMax = {0.5f, 1};
      button->rect.size = {400, 100};
      button->rect.position = {0, -100};
      button->control.emplace();
      button->control->onPress = [this] { ++presses; };
    });
    rt.LoadScene("A");
    rt.ApplyPendingLoad();
  }
  void Send(PointerEvent::Type type, Vec2 at, float wheel = 0) {
    rt.input().QueuePointer({type, at, wheel});
    rt.Step(0.016f);
  }

  HeadlessPlatform p;
  Runtime rt{p.services()};
  Object* view = nullptr;
  Object* content = nullptr;
  Object* button = nullptr;
  int presses = 0;
};

TEST_F(ScrollViewTest, RangeIsWhereTheContentEndsBelowTheView) {
  EXPECT_FLOAT_EQ(view->scroll->MaxOffset(*view), 1000);
  // Scaled content reaches twice as far.
  content->rect.scale = {2, 2};
  EXPECT_FLOAT_EQ(view->scroll->MaxOffset(*view), 2500);
  // Centred on the view's upper edge: only its lower half lies below.
  content->rect.scale = {1, 1};
  content->rect.pivot = {0.5f, 0.5f};
  EXPECT_FLOAT_EQ(view->scroll->MaxOffset(*view), 250);
  // Content that fits has no range, at any offset.
  content->rect.size.y = 100;
  view->scroll->offset = 40;
  EXPECT_FLOAT_EQ(view->scroll->MaxOffset(*view), 0);
}

TEST_F(ScrollViewTest, RangeDoesNotChangeWithTheOffset) {
  view->scroll->ScrollBy(*view, 300);
  EXPECT_FLOAT_EQ(view->scroll->offset, 300);
  EXPECT_FLOAT_EQ(view->scroll->MaxOffset(*view), 1000);
  view->scroll->ScrollBy(*view, 5000);
  EXPECT_FLOAT_EQ(view->scroll->offset, 1000);
  view->scroll->ScrollBy(*view, -5000);
  EXPECT_FLOAT_EQ(view->scroll->offset, 0);
}

TEST_F(ScrollViewTest, DragOnAButtonScrollsAndDoesNotPressIt) {
  Vec2 at = CanvasCentre(*button);
  Send(PointerEvent::Type::Down, at);
  EXPECT_TRUE(button->control->pressed);
  Send(PointerEvent::Type::Move, at + Vec2{0, 20});  // within the threshold: still a press
  EXPECT_FLOAT_EQ(view->scroll->offset, 0);
  Send(PointerEvent::Type::Move, at + Vec2{0, 150});
  EXPECT_FLOAT_EQ(view->scroll->offset, 150);
  EXPECT_FALSE(button->control->pressed);
  Send(PointerEvent::Type::Move, at + Vec2{0, 100});  // back down: the content follows
  EXPECT_FLOAT_EQ(view->scroll->offset, 100);
  Send(PointerEvent::Type::Up, CanvasCentre(*button));  // released over the button, which moved along
  EXPECT_EQ(presses, 0);

  // A plain tap still presses it, at its new place.
  at = CanvasCentre(*button);
  Send(PointerEvent::Type::Down, at);
  Send(PointerEvent::Type::Up, at);
  EXPECT_EQ(presses, 1);
}

TEST_F(ScrollViewTest, WheelScrollsTheViewUnderThePointerOnly) {
  Send(PointerEvent::Type::Wheel, CanvasCentre(*button), 120);
  EXPECT_FLOAT_EQ(view->scroll->offset, 120);
  Send(PointerEvent::Type::Wheel, {5, 5}, 120);  // outside the view
  EXPECT_FLOAT_EQ(view->scroll->offset, 120);
  // A press outside the view on content scrolled out of it reaches nothing.
  view->scroll->offset = 1000;
  Vec2 hidden = CanvasCentre(*button);
  EXPECT_EQ(rt.HitTest(hidden), nullptr);
}

TEST_F(ScrollViewTest, KeysScrollTheViewInFrontWithinItsRange) {
  auto key = [this](const std::string& name) {
    rt.input().QueueKey(name);
    rt.Step(0.016f);
    return view->scroll->offset;
  };
  struct Case {
    const char* key;
    float offset;
  };
  // The view is 500 high, its range 1000: a page is the view less a row.
  const Case cases[] = {{"Down", 160}, {"Down", 320}, {"Up", 160},  {"PageDown", 500}, {"PageDown", 840},
                        {"PageDown", 1000}, {"Down", 1000}, {"PageUp", 660}, {"Home", 0}, {"Up", 0},
                        {"End", 1000}, {"Space", 1000}, {"Left", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_FLOAT_EQ(key(c.key), c.offset);
  }
  EXPECT_EQ(presses, 0);
}

TEST_F(ScrollViewTest, AKeyAControlTakesOrACoveredViewDoesNotScroll) {
  button->control->keys = {"Down"};
  rt.input().QueueKey("Down");
  rt.Step(0.016f);
  EXPECT_EQ(presses, 1);
  EXPECT_FLOAT_EQ(view->scroll->offset, 0);

  // A dialog over the view: the list under it stays where it is.
  Object& dialog = rt.activeScene()->root().AddChild("Dialog");
  dialog.rect.anchorMin = {0, 0};
  dialog.rect.anchorMax = {1, 1};
  dialog.catchesPresses = true;
  rt.input().QueueKey("PageDown");
  rt.Step(0.016f);
  EXPECT_FLOAT_EQ(view->scroll->offset, 0);
  dialog.SetShown(false);
  rt.input().QueueKey("PageDown");
  rt.Step(0.016f);
  EXPECT_FLOAT_EQ(view->scroll->offset, 340);
}

}  // namespace
}  // namespace tav
