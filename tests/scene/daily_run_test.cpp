// One run of the daily test, played headless: the clock and its text, the record rule, the
// figures' gravity, the waves, the obstacles' movement, breaks and the end at the first touch.
#include <cmath>

#include "daily/platformer.h"
#include "scene/daily_fixture.h"

namespace tav::dailytest {
namespace {

class DailyRun : public DailyScene {
 protected:
  void StartRun() {
    Open();
    ui->StartGame();
    ASSERT_TRUE(game->gameIsRunning);
  }
  // Obstacles in the lane's container, the template excepted.
  int ObstaclesIn(int lane) {
    int n = 0;
    for (auto& c : lanes[static_cast<size_t>(lane)]->player->parent()->children())
      if (c->tag == "Obstacle" && !c->destroyed()) ++n;
    return n;
  }
};

TEST_F(DailyRun, ClockShowsWholeSecondsAndTheResultIsTheirFloor) {
  struct Case {
    float seconds;
    const char* shown;
    int result;
  } const cases[] = {{59.9f, "00:59", 59}, {75.4f, "01:15", 75}, {0.5f, "00:00", 0}};
  for (const Case& c : cases) {
    SaveSystem::ResetForTests(dir.str() + "/" + std::to_string(c.result));
    StartRun();
    RunFor(c.seconds, 0.1f);  // every wave draws "no obstacle"
    EXPECT_NEAR(game->time, c.seconds, 0.01f);
    EXPECT_EQ(game->GetTime(), c.shown) << c.seconds;
    HitLane(1);
    rt.Step(0);
    EXPECT_FALSE(game->gameIsRunning);
    EXPECT_EQ(Stored().recordInSeconds, c.result) << c.seconds;
    EXPECT_EQ(TextOf("EndModal/Card/YourResultInfo"), c.shown);
  }
}

TEST_F(DailyRun, OnlyABeatenRecordIsSaved) {
  struct Case {
    int oldRecord;
    float seconds;
    bool saved;
    const char* best;
  } const cases[] = {
      {0, 5.5f, true, "--:--"},   // the very first run
      {5, 5.9f, false, "00:05"},  // equal whole seconds: no new record
      {5, 6.2f, true, "00:05"},
      {10, 3.0f, false, "00:10"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SaveSystem::ResetForTests(dir.str() + "/" + std::to_string(n++));
    SaveRecord(3, std::chrono::hours(24), c.oldRecord);
    StartRun();
    RunFor(c.seconds, 0.1f);
    std::string before = StoredBytes();
    HitLane(0);
    rt.Step(0);
    ASSERT_TRUE(Shown("EndModal"));
    EXPECT_EQ(Stored().recordInSeconds, c.saved ? static_cast<int>(c.seconds) : c.oldRecord);
    if (!c.saved) {
      EXPECT_EQ(StoredBytes(), before) << "nothing is written";
    }
    EXPECT_EQ(Shown("EndModal/Card/NewHighscore"), c.saved);
    EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), c.best);
    // The start dialog then shows the record as it is now.
    ui->OpenStartModal();
    EXPECT_EQ(TextOf("StartModal/Card/Record/Value"),
              TimerFormatter::Format(c.saved ? static_cast<int>(c.seconds) : c.oldRecord));
  }
}

TEST_F(DailyRun, ATapSendsTheFigureUpAndASecondTapInFlightBrakesIt) {
  Open();
  PlatformPlayer& lane = *lanes[0];
  Frames(5);
  EXPECT_EQ(FigureY(0), -27.5f);
  EXPECT_EQ(lane.currentGravitySpeed, 0.0f);

  lane.OnButtonTapped();
  float step = 9.1f * PlatformPlayer::kGravityStep;
  float lastY = FigureY(0), lastRise = 0;
  for (int i = 1; i <= 12; ++i) {
    rt.Step(kDt);
    float rise = FigureY(0) - lastY;
    EXPECT_GT(rise, lastRise) << "the speed grows every step";
    EXPECT_NEAR(lane.currentGravitySpeed, step * static_cast<float>(i), 1e-4f);
    lastRise = rise;
    lastY = FigureY(0);
  }
  // A second tap in flight keeps the speed and reverses the acceleration.
  float speed = lane.currentGravitySpeed;
  lane.OnButtonTapped();
  EXPECT_EQ(lane.currentGravitySpeed, speed);
  rt.Step(kDt);
  EXPECT_NEAR(lane.currentGravitySpeed, speed - step, 1e-4f);
  EXPECT_GT(FigureY(0), lastY) << "still rising while it brakes";
  // It turns and comes to rest on the floor again.
  Frames(120);
  EXPECT_EQ(FigureY(0), -27.5f);
  EXPECT_EQ(lane.currentGravitySpeed, 0.0f);

  // One tap alone: up until it rests on the ceiling.
  lane.OnButtonTapped();
  Frames(120);
  EXPECT_EQ(FigureY(0), 27.5f);
  EXPECT_EQ(lane.currentGravitySpeed, 0.0f);
  EXPECT_LT(lane.player->rect.scale.y, 0) << "it stands on the ceiling upside down";
}

TEST_F(DailyRun, TheFigureNeverLeavesItsRange) {
  struct Case {
    float speed;
    bool towardFloor;
    float from;
    bool settles;  // a big speed away from the ground keeps it pressed to the other side a while
  } const cases[] = {
      {1000, true, 0, false},        {-1000, true, 0, true},       {1000, false, 0, true},
      {-1000, false, 27.5f, true},   {55.1f, true, -27.5f, true},  {-0.01f, false, 27.4f, true},
      {30, false, -27.5f, true},     {-30, true, 27.5f, true},
  };
  Open();
  PlatformPlayer& lane = *lanes[2];
  for (const Case& c : cases) {
    lane.Reset();
    if (!c.towardFloor) lane.OnButtonTapped();
    lane.player->rect.position.y = c.from;
    lane.currentGravitySpeed = c.speed;
    for (int i = 0; i < 90; ++i) {
      rt.Step(i % 3 == 0 ? 0.05f : kDt);
      float y = FigureY(2);
      ASSERT_GE(y, -27.5f) << c.speed;
      ASSERT_LE(y, 27.5f) << c.speed;
    }
    if (c.settles) {
      EXPECT_EQ(FigureY(2), c.towardFloor ? -27.5f : 27.5f) << c.speed << ": it ends on its ground";
    }
  }
}

TEST_F(DailyRun, TheFigureFliesTheSameAtAnyFrameRate) {
  // 0.3 seconds after a tap, whatever the display's rate or its jitter.
  struct Case {
    const char* what;
    std::vector<float> dts;  // repeated until 0.3 seconds have passed
  } const cases[] = {
      {"60 Hz", {1.0f / 60}},
      {"120 Hz", {1.0f / 120}},
      {"30 Hz", {1.0f / 30}},
      {"240 Hz", {1.0f / 240}},
      {"uneven", {0.010f, 0.0233333f, 0.0166667f}},
  };
  Open();
  PlatformPlayer& lane = *lanes[1];
  std::vector<float> heights;
  for (const Case& c : cases) {
    lane.Reset();
    Frames(2);  // settles the carried time
    lane.OnButtonTapped();
    double t = 0;
    for (size_t i = 0; t < 0.3 - 1e-6; ++i) {
      float dt = c.dts[i % c.dts.size()];
      rt.Step(dt);
      t += dt;
    }
    heights.push_back(FigureY(1));
  }
  for (size_t i = 1; i < heights.size(); ++i)
    EXPECT_NEAR(heights[i], heights[0], 1e-3f) << cases[i].what << " against 60 Hz";
  // At 60 Hz: 18 steps of a speed that grows by 9.1/60 each.
  EXPECT_NEAR(heights[0], -27.5f + 9.1f / 60 * 18 * 19 / 2, 1e-3f);
}

TEST_F(DailyRun, ABreakFreezesObstaclesAndClockWhileFiguresStillFall) {
  random.draws = {kBottom, kNone, kNone};
  StartRun();
  RunFor(3);
  ASSERT_EQ(game->obstacles.size(), 1u);
  Object* spike = game->obstacles[0];
  lanes[1]->OnButtonTapped();  // lane 2's figure is on its way up
  rt.Step(kDt);
  PressAndRelease("TopBar/BreakButton");
  ASSERT_TRUE(Shown("BreakModal"));
  ASSERT_FALSE(game->gameIsRunning);

  float x = spike->rect.position.x;
  float time = game->time;
  std::string clock = game->GetTime();
  double wave = game->internalTime;
  float y = FigureY(1);
  RunFor(5);
  EXPECT_EQ(spike->rect.position.x, x);
  EXPECT_EQ(game->time, time);
  EXPECT_EQ(game->GetTime(), clock);
  EXPECT_EQ(game->internalTime, wave);
  EXPECT_GT(FigureY(1), y);
  EXPECT_EQ(FigureY(1), 27.5f) << "the figure reached its ground during the break";

  PressAndRelease("BreakModal/Card/ResumeButton");
  EXPECT_FALSE(ui->AnyModalShown());
  EXPECT_TRUE(game->gameIsRunning);
  EXPECT_LT(spike->rect.position.x, x);
  EXPECT_GT(game->time, time);
}

TEST_F(DailyRun, WavesComeEveryFourSecondsOverTheSpeedWithZeroToThreeObstacles) {
  random.draws = {kNone, kNone, kNone, kTop, kBottom, kNone};
  StartRun();
  // The first wave comes when 1.5 + t reaches 4 / speed: about 2.43 seconds in.
  RunFor(2.4f);
  EXPECT_EQ(random.calls, 0);
  RunFor(0.1f);
  EXPECT_EQ(random.calls, 3) << "each lane draws once";
  EXPECT_TRUE(game->obstacles.empty()) << "three times 'nothing' adds nothing";
  EXPECT_LT(game->internalTime, 0.1) << "and the wave clock restarts all the same";

  // The next wave: a ceiling spike in lane 1, a floor spike in lane 2, nothing in lane 3.
  for (int i = 0; i < 600 && random.calls < 6; ++i) rt.Step(kDt);
  ASSERT_EQ(game->obstacles.size(), 2u);
  EXPECT_NEAR(game->time, 2.43f + 4 / game->speed, 0.05f);
  Object& top = *game->obstacles[0];
  Object& bottom = *game->obstacles[1];
  EXPECT_EQ(top.parent(), lanes[0]->player->parent());
  EXPECT_EQ(bottom.parent(), lanes[1]->player->parent());
  // They come after the frame's move: at the right edge, just off the screen.
  EXPECT_EQ(top.rect.position.x, 1080 / 2 + 5);
  EXPECT_EQ(bottom.rect.position.x, 1080 / 2 + 5);
  EXPECT_EQ(top.rect.position.y, 32.5f);
  EXPECT_EQ(top.rect.rotation, 180.0f);
  EXPECT_EQ(bottom.rect.position.y, -32.5f);
  EXPECT_EQ(bottom.rect.rotation, 0.0f);
  EXPECT_TRUE(top.FindPath("Spike")->image->color.Near(lanes[0]->color));
  EXPECT_TRUE(bottom.FindPath("Spike")->image->color.Near(lanes[1]->color));
  EXPECT_TRUE(top.ShownInHierarchy());
  EXPECT_EQ(ObstaclesIn(2), 0);

  // Each frame they move speed x 125 units per second to the left.
  float before = top.rect.position.x;
  float speed = game->speed;
  rt.Step(0.02f);
  EXPECT_NEAR(top.rect.position.x - before, speed * -125 * 0.02f, 1e-3f);
}

TEST_F(DailyRun, ObstaclesOffTheLeftEdgeAreDestroyedAndTheSpeedGrows) {
  random.fallback = kTop;  // ceiling spikes only: the resting figures pass under them all
  StartRun();
  size_t most = 0;
  for (int i = 0; i < 60 * 200; ++i) {
    rt.Step(kDt);
    most = std::max(most, game->obstacles.size());
    for (Object* o : game->obstacles) ASSERT_GE(o->rect.position.x, 1080 / -1.5f);
    if (i == 60 * 60 - 1) {
      EXPECT_NEAR(game->speed, 1.45f, 2e-3f) << "after one minute";
    }
  }
  EXPECT_TRUE(game->gameIsRunning);
  EXPECT_LE(most, 9u) << "at most three waves are on screen";
  EXPECT_GE(most, 6u);
  size_t inLanes = 0;
  for (int l = 0; l < 3; ++l) inLanes += static_cast<size_t>(ObstaclesIn(l));
  EXPECT_EQ(inLanes, game->obstacles.size()) << "what left the screen is gone from the lanes too";
}

TEST_F(DailyRun, TheFirstTouchEndsTheRunOnceEvenWhenThreeLanesTouchTogether) {
  StartRun();
  RunFor(7.2f);
  for (int l = 0; l < 3; ++l) HitLane(l);
  rt.Step(kDt);
  EXPECT_EQ(EndGameLines(), 3) << "each lane tells of its touch";
  EXPECT_FALSE(game->gameIsRunning);
  EXPECT_TRUE(Shown("EndModal"));
  EXPECT_TRUE(Shown("EndModal/Card/NewHighscore"));
  EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), "--:--");
  EXPECT_EQ(Stored().recordInSeconds, 7);

  // After the end the obstacles stay; a figure flipped off a spike and back is no second end.
  size_t left = game->obstacles.size();
  lanes[0]->OnButtonTapped();
  Frames(60);
  lanes[0]->OnButtonTapped();
  Frames(60);
  EXPECT_EQ(game->obstacles.size(), left);
  EXPECT_TRUE(Shown("EndModal/Card/NewHighscore"));
  EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), "--:--");
  EXPECT_EQ(TextOf("EndModal/Card/YourResultInfo"), "00:07");

  // The next run clears them.
  ui->OpenStartModal();
  ui->StartGame();
  EXPECT_TRUE(game->obstacles.empty());
  EXPECT_EQ(game->GetTime(), "00:00");
  EXPECT_EQ(game->speed, 1.0f);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(FigureY(l), -27.5f);
  rt.Step(kDt);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(ObstaclesIn(l), 0);
}

TEST_F(DailyRun, ARealRunEndsAtTheFirstSpikeThatMeetsAFigure) {
  random.fallback = kBottom;  // floor spikes in every lane, every wave
  StartRun();
  for (int i = 0; i < 60 * 30 && game->gameIsRunning; ++i) rt.Step(kDt);
  ASSERT_FALSE(game->gameIsRunning);
  // The first wave (about 2.43 s) meets the figures after travelling from the right edge to them.
  float reach = (1080 / 2 + 5 - lanes[0]->player->rect.position.x - 90) / 125.0f;
  EXPECT_GT(game->time, 2.4f + reach * 0.9f);
  EXPECT_LT(game->time, 2.5f + reach * 1.1f);
  EXPECT_GE(EndGameLines(), 1);
  EXPECT_TRUE(Shown("EndModal"));
}

}  // namespace
}  // namespace tav::dailytest
