// The round lines of --report-rounds: one per finished round, with the result as reported, the
// clock it came from and whether time was left out while the round ran.
#include <gtest/gtest.h>

#include "levelflow/game_ui.h"
#include "levels/visual_levels.h"
#include "support/scene_world.h"

namespace tav {
namespace {

using Lines = testing::KeptRoundLines;

class RoundLines : public ::testing::Test, public testing::SceneWorld {
 protected:
  RoundLines() : SceneWorld(3, [this](Services& s) { s.rounds = &report; }) {
    SettingData s;
    s.countdown = false;
    SaveSystem::SaveSettingData(s);
  }
  Lines report;
};

TEST_F(RoundLines, OneLinePerRoundWithTheClockTheResultCameFrom) {
  Open("Level2");
  Tap(Find("StartButton"));
  ColorChange& l = Get<ColorChange>();
  while (!l.switched) rt.Step(kDt);
  Frames(14);
  float clock = l.time;
  Tap(Find("Frame"));
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0].levelId, 1);
  EXPECT_EQ(report.lines[0].round, 1);
  EXPECT_EQ(report.lines[0].result, ResultOfTime(clock));
  EXPECT_FLOAT_EQ(static_cast<float>(report.lines[0].seconds), clock);
  EXPECT_FALSE(report.lines[0].interrupted);

  // The second round: the window is hidden for a while, then the tap comes too early.
  rt.Step(kDt);
  ASSERT_TRUE(l.running);
  rt.NoteTimeLeftOut();
  Tap(Find("Frame"));
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[1].round, 2);
  EXPECT_EQ(report.lines[1].result, 100);
  EXPECT_TRUE(report.lines[1].interrupted);
  EXPECT_EQ(FormatRoundLine(report.lines[1]).rfind("round level=1 n=2 result=100 seconds=", 0), 0u);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// A stall after the stimulus counts as the time it took: the level's clock takes the whole
// half-second frame, and every level scene asks the window for real frame times.
TEST_F(RoundLines, AHalfSecondFrameAfterTheChangeGivesAtLeastFifty) {
  Open("Level2");
  EXPECT_TRUE(rt.activeScene()->realTimeFrames);
  Tap(Find("StartButton"));
  ColorChange& l = Get<ColorChange>();
  while (!l.switched) rt.Step(kDt);
  rt.Step(0.5f);
  Tap(Find("Frame"));
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_GE(report.lines[0].result, 50);

  for (const BuiltScene& row : BuiltScenes()) {
    Open(std::string(row.scene));
    EXPECT_EQ(rt.activeScene()->realTimeFrames, row.levelId >= 0) << row.scene;
  }
}

}  // namespace
}  // namespace tav
