// Frame pacing: frames on the display's cadence, no burst after a stall, early frames (input)
// leave the cadence alone.
#include <gtest/gtest.h>

#include "engine/frame_pacer.h"

namespace tav {
namespace {

TEST(FramePacer, FramesFollowTheRefreshAndAnUnknownOneIsSixtyHertz) {
  struct Case {
    double hz, period;
  } cases[] = {{60, 1.0 / 60}, {120, 1.0 / 120}, {0, 1.0 / 60}, {-1, 1.0 / 60}};
  for (const Case& c : cases) {
    FramePacer pacer(c.hz);
    EXPECT_DOUBLE_EQ(pacer.period(), c.period) << c.hz;
    EXPECT_EQ(pacer.WaitFrom(5.0), 0.0) << "the first frame is due at once";
    pacer.FrameStarted(5.0);
    EXPECT_NEAR(pacer.WaitFrom(5.0), c.period, 1e-12) << c.hz;
  }
}

TEST(FramePacer, ALittleLateKeepsTheCadenceAndAStallStartsItAfresh) {
  const double p = 1.0 / 60;
  FramePacer pacer(60);
  pacer.FrameStarted(0);
  pacer.FrameStarted(p + 0.004);  // late by 4 ms: the next one is still due at 2p
  EXPECT_NEAR(pacer.due(), 2 * p, 1e-12);
  pacer.FrameStarted(2 * p + 0.5);  // a half-second stall: no catch-up frames after it
  EXPECT_NEAR(pacer.due(), 2 * p + 0.5 + p, 1e-12);
  EXPECT_GT(pacer.WaitFrom(2 * p + 0.5 + 0.001), 0.0);
}

TEST(FramePacer, AFrameStartedEarlyLeavesTheNextOneWhereItWas) {
  const double p = 1.0 / 60;
  FramePacer pacer(60);
  pacer.FrameStarted(0);
  pacer.FrameStarted(0.005);  // input woke a still screen
  EXPECT_NEAR(pacer.due(), p, 1e-12);
  EXPECT_NEAR(pacer.WaitFrom(0.006), p - 0.006, 1e-12);
}

}  // namespace
}  // namespace tav
