// A press counts from when it happened, not from the frame that got round to it, in frames with
// real moments (a window's): the round's clock is the frames' sum plus the part of the press's
// frame up to the press, and a reaction counts from when the stimulus frame reached the display.
// The clock here is the test's own: frames and presses get moments it chooses, nothing sleeps.
#include <gtest/gtest.h>

#include "levelflow/game_ui.h"
#include "levels/arithmetic_levels.h"
#include "levels/color_levels.h"
#include "levels/sensory_levels.h"
#include "levels/visual_levels.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {

using Lines = testing::KeptRoundLines;

class PressMoments : public ::testing::Test, public testing::SceneWorld {
 protected:
  PressMoments() : SceneWorld(3, [this](Services& s) { s.rounds = &report; }) {
    ChangeSettings([](SettingData& s) { s.countdown = false; });
  }

  // A window's frame of `dt` seconds from the last step; the picture it draws reaches the
  // display `shownAfter` seconds after its step.
  void Real(float dt, float shownAfter = 0) {
    FrameMoments m{step_, step_ + static_cast<double>(lastShownAfter_)};
    step_ += static_cast<double>(dt);
    lastShownAfter_ = shownAfter;
    rt.Step(dt, m);
  }
  void RealFrames(int n) {
    for (int i = 0; i < n; ++i) Real(kDt);
  }
  // A finger goes down on the object `into` seconds after the last step (less than 0: before
  // it) and comes up a moment later; the next frame takes both.
  // A control on a dialog that has just shown is pressed once it takes presses, as a player would.
  void PressAt(const Object& o, double into) {
    for (int i = 0; i < 600 && rt.PressHeld(o); ++i) Real(kDt);
    Vec2 at = CanvasCentre(o);
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0}, step_ + into);
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0}, step_ + into + 0.001);
  }
  void KeyAt(const std::string& key, double into) { rt.input().QueueKey(key, step_ + into); }

  // Level2 from its start panel to the frame that shows the change, each frame shown `lag`
  // after its step.
  ColorChange& UntilChange(float lag) {
    ColorChange& l = Load<ColorChange>("Level2");
    PressAt(Find("StartButton"), 0.002);
    Real(kDt);
    EXPECT_TRUE(l.running);
    while (!l.switched) Real(kDt, lag);
    return l;
  }

  const RoundLine& LastLine() {
    EXPECT_FALSE(report.lines.empty());
    if (report.lines.empty()) throw std::runtime_error("no round line");
    return report.lines.back();
  }

  Lines report;
  double step_ = 1000.0;
  float lastShownAfter_ = 0;
};

// The frame that takes a press adds the part of itself up to the press; the clock began when the
// stimulus frame had been presented, 4 ms after its step.
TEST_F(PressMoments, APressInALateFrameCountsUpToItsMomentFromTheShownStimulus) {
  ColorChange& l = UntilChange(0.004f);
  RealFrames(10);
  PressAt(Find("Frame"), 0.010);
  Real(kDt);
  float expected = 10 * kDt - 0.004f + 0.010f;
  const RoundLine& line = LastLine();
  EXPECT_NEAR(line.seconds, expected, 1e-5);
  EXPECT_EQ(line.result, ResultOfTime(static_cast<float>(line.seconds)));
  EXPECT_FALSE(line.interrupted);
  // The next round has begun in the same frame, its clock from zero.
  EXPECT_TRUE(l.running);
  EXPECT_EQ(l.time, 0.0f);
}

// A press during a stall: whether the first frame after it takes the press or misses it, the
// result is the time up to the press, never the stall's end and never nothing; the round is
// marked interrupted.
TEST_F(PressMoments, APressQueuedAcrossAStallCountsToItsMoment) {
  struct Case {
    const char* name;
    bool firstFrameMisses;
  };
  for (const Case& c : {Case{"taken by the long frame", false}, Case{"missed by the long frame", true}}) {
    SCOPED_TRACE(c.name);
    report.lines.clear();
    ColorChange& l = UntilChange(0.003f);
    RealFrames(5);
    double pressInto = 0.060;  // into the stalled frame's span
    if (c.firstFrameMisses) {
      Real(0.250f);
      ASSERT_TRUE(l.running);
      PressAt(Find("Frame"), pressInto - 0.250);
      Real(kDt);
    } else {
      PressAt(Find("Frame"), pressInto);
      Real(0.250f);
    }
    const RoundLine& line = LastLine();
    EXPECT_NEAR(line.seconds, 5 * kDt - 0.003f + 0.060f, 1e-5);
    EXPECT_TRUE(line.interrupted);
  }
}

// Pressed after the stimulus frame stepped but before it was shown: nothing, not less.
TEST_F(PressMoments, APressBeforeTheStimulusReachedTheDisplayIsNeverLessThanNothing) {
  UntilChange(0.012f);
  PressAt(Find("Frame"), 0.005);
  Real(kDt);
  EXPECT_EQ(LastLine().seconds, 0.0);
  EXPECT_EQ(LastLine().result, 0);
}

// A press whose moment lies after the frame's step cannot add more than the frame.
TEST_F(PressMoments, APressNeverAddsThePartOfItsFrameAfterTheStep) {
  UntilChange(0);
  RealFrames(3);
  PressAt(Find("Frame"), 1.0);
  Real(kDt);
  EXPECT_NEAR(LastLine().seconds, 4 * kDt, 1e-5);
}

// However the round starts (a tap on Start, the Return key), its starting frame's own time is
// not counted: the same play gives the same seconds.
TEST_F(PressMoments, ARoundStartedByATapCountsAsOneStartedByTheKey) {
  std::vector<double> seconds;
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Return" : "tap on Start");
    Maths& l = Load<Maths>("Level14");
    // Its keys, as its taps, wait a moment after the start panel shows.
    RealFrames(static_cast<int>(Runtime::kPressHoldAfterDialog / kDt) + 2);
    if (byKey) {
      KeyAt("Return", 0.004);
    } else {
      PressAt(Find("StartButton"), 0.004);
    }
    Real(kDt, 0.002f);
    ASSERT_TRUE(l.running);
    EXPECT_EQ(l.time, 0.0f);
    RealFrames(30);
    PressAt(Find("Answer" + std::to_string(l.rightAnswer)), 0.008);
    Real(kDt);
    seconds.push_back(LastLine().seconds);
    EXPECT_NEAR(LastLine().seconds, 30 * kDt - 0.002f + 0.008f, 1e-5);
  }
  EXPECT_EQ(seconds[0], seconds[1]);
}

// The next round, started by the press that ended the last one, counts from the frame that
// shows it too.
TEST_F(PressMoments, TheRoundAPressStartsCountsFromTheFrameThatShowsIt) {
  Maths& l = Load<Maths>("Level14");
  PressAt(Find("StartButton"), 0.004);
  Real(kDt);
  RealFrames(5);
  PressAt(Find("Answer" + std::to_string(l.rightAnswer)), 0.003);
  Real(kDt, 0.005f);
  ASSERT_EQ(report.lines.size(), 1u);
  ASSERT_TRUE(l.running);  // the second round, in the same frame
  EXPECT_EQ(l.time, 0.0f);
  RealFrames(20);
  PressAt(Find("Answer" + std::to_string(l.rightAnswer)), 0.001);
  Real(kDt);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_NEAR(report.lines[1].seconds, 20 * kDt - 0.005f + 0.001f, 1e-5);
}

// Each of ColorDot's dots counts from the frame that showed it red to its own press; the round
// reports the mean of the six, and its line carries that mean.
TEST_F(PressMoments, ColorDotTimesEachDotToItsPress) {
  ColorDot& l = Load<ColorDot>("Level6");
  PressAt(Find("StartButton"), 0);
  Real(kDt);
  ASSERT_TRUE(l.running);
  std::vector<float> expected(l.dots.size(), -1);
  std::vector<int> framesRed(l.dots.size(), -1);
  for (int guard = 0; guard < 1000 && report.lines.empty(); ++guard) {
    // A red dot that has been red for 12 frames is pressed 5 ms into the next one.
    for (size_t i = 0; i < l.dots.size(); ++i) {
      if (!l.switched[i] || l.clicked[i]) continue;
      if (framesRed[i] == 12) {
        PressAt(l.dots[i].get(), 0.005);
        expected[i] = 12 * kDt - 0.002f + 0.005f;
      }
    }
    Real(kDt, 0.002f);
    for (size_t i = 0; i < l.dots.size(); ++i)
      if (l.switched[i] && !l.clicked[i]) ++framesRed[i];
  }
  ASSERT_EQ(report.lines.size(), 1u);
  float sum = 0;
  for (float t : expected) sum += t;
  float mean = sum / static_cast<float>(expected.size());
  EXPECT_NEAR(report.lines[0].seconds, mean, 1e-6);
  EXPECT_EQ(report.lines[0].result, ResultOfTime(mean));
}

// The stopwatch is the game's own clock: it keeps whole frames in a window too, and its line
// carries the distance from ten seconds that its result is.
TEST_F(PressMoments, TheStopwatchKeepsWholeFramesAndReportsItsDistance) {
  Stopwatch& l = Load<Stopwatch>("Level21");
  PressAt(Find("StartButton"), 0.004);
  Real(kDt, 0.004f);
  ASSERT_TRUE(l.running);
  RealFrames(600);
  float clock = l.time;
  PressAt(Find("PressButton"), 0.012);
  Real(kDt);
  ASSERT_EQ(report.lines.size(), 1u);
  float distance = std::fabs(clock - Stopwatch::kGoalSeconds);
  EXPECT_NEAR(report.lines[0].seconds, distance, 1e-6);
  EXPECT_EQ(report.lines[0].result, ResultOfTime(distance));
}

// A swipe made with the arrow keys counts from the key's moment.
TEST_F(PressMoments, ASwipeByKeyCountsFromTheKeysMoment) {
  Swipe& l = Load<Swipe>("Level13");
  PressAt(Find("StartButton"), 0);
  Real(kDt, 0.003f);
  ASSERT_TRUE(l.running);
  RealFrames(20);
  static const char* const kAxes[] = {"Vertical", "Horizontal", "Vertical", "Horizontal"};
  static const int kDirections[] = {1, 1, -1, -1};  // up, right, down, left
  int d = l.directionToSwipe;
  rt.input().AxisKey(kAxes[d], kDirections[d], true, step_ + 0.007);
  Real(kDt);
  rt.input().AxisKey(kAxes[d], kDirections[d], false);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NEAR(report.lines[0].seconds, 20 * kDt - 0.003f + 0.007f, 1e-5);
}

// Frames without moments (headless, scripts) count as they always have: the press's frame is
// not counted, the stimulus frame's picture takes no time.
TEST_F(PressMoments, FramesWithoutMomentsCountWholeFrames) {
  ColorChange& l = Load<ColorChange>("Level2");
  Tap(Find("StartButton"));
  while (!l.switched) rt.Step(kDt);
  Frames(14);
  Tap(Find("Frame"));
  EXPECT_EQ(LastLine().result, 23);
  EXPECT_NEAR(LastLine().seconds, 14 * kDt, 1e-5);
  EXPECT_FALSE(LastLine().interrupted);
  // A long headless frame is no stall.
  Tap(Find("Frame"));  // too early: a fail, the next round has begun
  rt.Step(0.5f);
  Tap(Find("Frame"));
  EXPECT_FALSE(LastLine().interrupted);
}

}  // namespace
}  // namespace tav
