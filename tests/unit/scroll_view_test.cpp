// Scroll views: the range for content of any placement, drags that turn a press into a scroll,
// and the wheel.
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

}  // namespace
}  // namespace tav
