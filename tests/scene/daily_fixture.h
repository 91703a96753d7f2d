#pragma once
// The "DailyReactionTest" scene built headless, with a random source that draws what the test
// asks for (and "no obstacle" once the list is used up) and an advert SDK whose adverts load at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "common/daily_allowance.h"
#include "daily/daily_test_ui.h"
#include "daily/platformer.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/ready_ads.h"
#include "support/scene_world.h"

namespace tav::dailytest {

inline constexpr float kDt = 1.0f / 60.0f;
// A lane's draw: 0 a ceiling spike, 1 a floor spike, 2 nothing.
inline constexpr int kTop = 0, kBottom = 1, kNone = 2;

class ScriptedRandom final : public RandomSource {
 public:
  std::deque<int> draws;
  int fallback = kNone;
  int calls = 0;
  float Value() override { return 0.5f; }
  int Range(int lo, int hi) override {
    ++calls;
    int v = fallback;
    if (!draws.empty()) {
      v = draws.front();
      draws.pop_front();
    }
    return std::clamp(v, lo, hi - 1);
  }
  float Range(float lo, float) override { return lo; }
};

// Adverts that have loaded at once and only count their shows.
using InstantAds = testing::ReadyAdsSdk;

class DailyScene : public ::testing::Test, public testing::SceneWorld {
 protected:
  DailyScene() : SceneWorld(7, [this](Services& s) {
    s.random = &random;  // the members below live before any frame is stepped
    s.ads = &ads;
  }) {}

  ScriptedRandom random;
  InstantAds ads;
  DailyReactionTestUI* ui = nullptr;
  Game* game = nullptr;
  std::vector<PlatformPlayer*> lanes;

  void Open() {
    rt.LoadScene("DailyReactionTest");
    rt.Step(0);
    ASSERT_EQ(rt.activeSceneName(), "DailyReactionTest");
    ui = rt.activeScene()->FindComponent<DailyReactionTestUI>();
    game = rt.activeScene()->FindComponent<Game>();
    ASSERT_TRUE(ui && game);
    lanes = {game->platformPlayer1, game->platformPlayer2, game->platformPlayer3};
    for (PlatformPlayer* l : lanes) ASSERT_NE(l, nullptr);
  }

  UtcTime Now() { return platform.clock.NowUtc(); }

  void SaveRecord(int runsLeft, std::chrono::seconds sinceWindowBegan, int recordInSeconds, bool canRecharge = true) {
    DailyReactionPlatformerData d;
    d.runsLeft = runsLeft;
    d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(Now() - sinceWindowBegan);
    d.recordInSeconds = recordInSeconds;
    d.canRechargeRuns = canRecharge;
    SaveSystem::SaveDailyReactionPlatformerData(d);
  }
  DailyReactionPlatformerData Stored() { return SaveSystem::LoadDailyReactionPlatformerData(); }
  std::string StoredBytes() { return testing::ReadFile(SaveSystem::dailyReactionPlatformerDataPath()); }

  // Steps frames of `dt` until the run has lasted `seconds`.
  void RunFor(float seconds, float dt = kDt) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n, dt);
  }
  float FigureY(int lane) { return lanes[static_cast<size_t>(lane)]->player->rect.position.y; }

  // A spike put right on the lane's figure, wherever it is; the next frame reports the touch.
  void HitLane(int lane) {
    PlatformPlayer& l = *lanes[static_cast<size_t>(lane)];
    Object* spike = l.SpawnBottomObstacle();
    ASSERT_NE(spike, nullptr);
    spike->rect.position = l.player->rect.position;
    game->NewObstacleSpawned(spike);
  }

  int EndGameLines() {
    return static_cast<int>(std::count(platform.recorder.logLines.begin(), platform.recorder.logLines.end(), "End Game"));
  }
};

}  // namespace tav::dailytest
