// The engine's side of a press's moment: where in its frame a press lies, how long the last
// picture took to show, the stalls a window's frames reveal, and the moments a touch carries
// through its phases.
#include <gtest/gtest.h>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/runtime.h"

namespace tav {
namespace {

class MomentsTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  Object* button = nullptr;
  std::vector<float> seen;  // pressSeconds() at each press
  std::vector<float> seenInStep;  // pressSeconds() in each frame step

  class Watch : public Component {
   public:
    explicit Watch(std::vector<float>& out) : out_(out) {}
    void Update(float) override { out_.push_back(rt().pressSeconds()); }

   private:
    std::vector<float>& out_;
  };

  void SetUp() override {
    rt.SetBuildList({"A"});
    rt.RegisterScene("A", [this](Scene& s) {
      Object& b = s.root().AddChild("b");
      b.rect.size = {200, 200};
      b.control.emplace();
      b.control->actOnPress = true;
      b.control->onPress = [this] { seen.push_back(rt.pressSeconds()); };
      button = &b;
      s.Add<Watch>(s.root(), seenInStep);
    });
    rt.LoadScene("A");
    rt.ApplyPendingLoad();
    rt.Step(0);
  }
  void PressAt(Moment m) { rt.input().QueuePointer({PointerEvent::Type::Down, CanvasCentre(*button), 0}, m); }
};

TEST_F(MomentsTest, APressLiesWhereItsMomentPutsItInTheFrameNeverPastTheFrame) {
  struct Case {
    const char* name;
    Moment moment;
    float expected;
  };
  // The frame spans 10.000 to 10.020.
  const Case cases[] = {
      {"in the frame", 10.005, 0.005f},
      {"at the frame's start", 10.0, 0.0f},
      {"before the span began (a frame after a stall missed it)", 9.97, -0.03f},
      {"after the step (never the part after it)", 10.5, 0.020f},
      {"no moment", std::nullopt, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    PressAt(c.moment);
    rt.Step(0.020f, FrameMoments{10.0, 10.0});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], c.expected, 1e-5);
    rt.input().QueuePointer({PointerEvent::Type::Up, CanvasCentre(*button), 0});
    rt.Step(0.020f);
  }
}

TEST_F(MomentsTest, WithoutFrameMomentsEveryPressLiesAtTheFramesStart) {
  PressAt(123.0);
  rt.Step(0.020f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 0.0f);
  EXPECT_FALSE(rt.realMoments());
  EXPECT_EQ(rt.shownLag(), 0.0f);
}

TEST_F(MomentsTest, TheShownLagLiesWithinTheFrame) {
  struct Case {
    double shown;
    float expected;
  };
  for (const Case& c : {Case{10.004, 0.004f}, Case{9.0, 0.0f}, Case{11.0, 0.016f}}) {
    float lag = -1;
    rt.NextFrame([&] { lag = rt.shownLag(); });
    rt.Step(0.016f, FrameMoments{10.0, c.shown});
    EXPECT_NEAR(lag, c.expected, 1e-6) << c.shown;
  }
}

TEST_F(MomentsTest, ARealFrameLongerThanATenthIsAStallAHeadlessOneIsNot) {
  std::uint64_t before = rt.interruptionCount();
  rt.Step(0.5f);
  EXPECT_EQ(rt.interruptionCount(), before);
  rt.Step(0.1f, FrameMoments{1.0, 1.0});
  EXPECT_EQ(rt.interruptionCount(), before);
  rt.Step(0.25f, FrameMoments{1.1, 1.1});
  EXPECT_EQ(rt.interruptionCount(), before + 1);
  rt.NoteTimeLeftOut();
  EXPECT_EQ(rt.interruptionCount(), before + 2);
}

// A tap that went down and up between two frames ends in the next frame, and that frame step
// sees the moment the finger came up.
TEST_F(MomentsTest, ATouchsPhasesCarryTheirOwnMoments) {
  Vec2 away{900, 1800};
  rt.input().QueuePointer({PointerEvent::Type::Down, away, 0}, 10.004);
  rt.input().QueuePointer({PointerEvent::Type::Up, away, 0}, 10.012);
  seenInStep.clear();
  rt.Step(0.02f, FrameMoments{10.0, 10.0});
  ASSERT_EQ(rt.input().touchCount(), 1);
  EXPECT_EQ(rt.input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_NEAR(seenInStep.back(), 0.004f, 1e-5);
  rt.Step(0.02f, FrameMoments{10.02, 10.02});
  EXPECT_EQ(rt.input().GetTouch(0).phase, TouchPhase::Ended);
  // 10.012 lies 0.008 before this frame's span began.
  EXPECT_NEAR(seenInStep.back(), -0.008f, 1e-5);
}

TEST_F(MomentsTest, AKeysMomentGoesWithTheKey) {
  button->control->keys = {"Space"};
  rt.input().QueueKey("Space", 20.007);
  rt.Step(0.016f, FrameMoments{20.0, 20.0});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 0.007f, 1e-5);
}

}  // namespace
}  // namespace tav
