// Input as a frame sees it: the first finger's phases one per frame, even when the finger went
// down and up between two frames, and the key-driven axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"

namespace tav {
namespace {

// The phase of the first touch after each of `frames` frames ("-" for none).
std::vector<std::string> Phases(Input& in, int frames) {
  std::vector<std::string> out;
  for (int i = 0; i < frames; ++i) {
    in.BeginFrame();
    in.TakePointerEvents();
    if (in.touchCount() == 0) {
      out.push_back("-");
      continue;
    }
    const Touch& t = in.GetTouch(0);
    const char* names[] = {"began", "moved", "stationary", "ended"};
    out.push_back(std::string(names[static_cast<int>(t.phase)]) + " " + std::to_string(static_cast<int>(t.position.x)) +
                  "," + std::to_string(static_cast<int>(t.position.y)));
  }
  return out;
}

void Queue(Input& in, PointerEvent::Type type, Vec2 at) { in.QueuePointer({type, at, 0}); }

TEST(InputSteps, ATouchWithinOneFrameBeginsThenEndsInTheNext) {
  Input in;
  Queue(in, PointerEvent::Type::Down, {100, 200});
  Queue(in, PointerEvent::Type::Move, {150, 250});
  Queue(in, PointerEvent::Type::Move, {180, 300});
  Queue(in, PointerEvent::Type::Up, {190, 320});
  EXPECT_EQ(Phases(in, 3), (std::vector<std::string>{"began 100,200", "ended 190,320", "-"}));
}

TEST(InputSteps, ATouchOverFramesBeginsMovesRestsAndEnds) {
  Input in;
  Queue(in, PointerEvent::Type::Down, {10, 10});
  EXPECT_EQ(Phases(in, 2), (std::vector<std::string>{"began 10,10", "stationary 10,10"}));
  Queue(in, PointerEvent::Type::Move, {20, 10});
  Queue(in, PointerEvent::Type::Move, {30, 10});  // moves between two frames are one
  EXPECT_EQ(Phases(in, 2), (std::vector<std::string>{"moved 30,10", "stationary 30,10"}));
  Queue(in, PointerEvent::Type::Up, {40, 10});
  Queue(in, PointerEvent::Type::Move, {50, 10});  // after the end: nothing
  EXPECT_EQ(Phases(in, 2), (std::vector<std::string>{"ended 40,10", "-"}));
}

// Two taps between two frames come one after the other, each with its own start.
TEST(InputSteps, TwoQuickTapsComeInTurn) {
  Input in;
  Queue(in, PointerEvent::Type::Down, {1, 1});
  Queue(in, PointerEvent::Type::Up, {2, 2});
  Queue(in, PointerEvent::Type::Down, {5, 5});
  Queue(in, PointerEvent::Type::Up, {6, 6});
  EXPECT_EQ(Phases(in, 5),
            (std::vector<std::string>{"began 1,1", "ended 2,2", "began 5,5", "ended 6,6", "-"}));
}

// A scene change drops the rest of a touch: the next scene never sees an end without its start.
TEST(InputSteps, DroppingTheFrameDropsTheTouchStillToCome) {
  Input in;
  Queue(in, PointerEvent::Type::Down, {1, 1});
  Queue(in, PointerEvent::Type::Up, {90, 1});
  EXPECT_EQ(Phases(in, 1), (std::vector<std::string>{"began 1,1"}));
  in.DropFrame();
  EXPECT_EQ(Phases(in, 2), (std::vector<std::string>{"-", "-"}));
}

TEST(InputSteps, AxisKeysHoldTheirAxisAndAQuickPressHoldsItForOneFrame) {
  Input in;
  auto frame = [&in] {
    in.BeginFrame();
    return std::to_string(static_cast<int>(in.GetAxis("Horizontal"))) + "/" +
           std::to_string(static_cast<int>(in.GetAxis("Vertical")));
  };
  in.AxisKey("Horizontal", 1, true);
  EXPECT_EQ(frame(), "1/0");
  EXPECT_EQ(frame(), "1/0");
  in.AxisKey("Horizontal", -1, true);  // both ways at once cancel out
  EXPECT_EQ(frame(), "0/0");
  in.AxisKey("Horizontal", 1, false);
  EXPECT_EQ(frame(), "-1/0");
  in.AxisKey("Horizontal", -1, false);
  EXPECT_EQ(frame(), "0/0");
  in.AxisKey("Vertical", -1, true);
  in.AxisKey("Vertical", -1, false);
  EXPECT_EQ(frame(), "0/-1");
  EXPECT_EQ(frame(), "0/0");
  // An axis no key drives keeps what it was set to.
  in.SetAxis("Other", 0.5f);
  in.BeginFrame();
  EXPECT_EQ(in.GetAxis("Other"), 0.5f);
}

}  // namespace
}  // namespace tav
