// While the player compares with other players, the daily test's spikes come from a course of
// their own, seeded by the UTC day: the same for every game that day (whatever its own random
// source draws), another the next day; without comparing they come from the engine's source.
#include "common/profile.h"
#include "common/score_service.h"
#include "scene/daily_fixture.h"
#include "persistence/preference_data.h"

namespace tav::dailytest {
namespace {

class NoWire final : public WebClient {
 public:
  void Send(WebRequest, Done) override {}
};

class DailyCourse : public DailyScene {
 protected:
  // The spikes of the first seconds of a run, lane by lane, as they came.
  std::string Course(std::chrono::seconds at) {
    platform.clock.Set(UtcTime{at});
    SaveRecord(3, std::chrono::seconds{0}, 0);
    Open();
    ui->StartGame();
    std::string course;
    std::size_t seen = 0;
    for (int frame = 0; frame < 60 * 20 && game->gameIsRunning; ++frame) {
      // Until the run ends or a dozen spikes have come.
      rt.Step(kDt);
      for (; seen < game->obstacles.size(); ++seen)
        course += game->obstacles[seen]->rect.rotation > 90 ? 'T' : 'B';
      if (game->obstacles.size() > 12) break;
    }
    return course;
  }
  NoWire wire;
};

TEST_F(DailyCourse, OneCourseADayForEveryComparingGameAndTheEngineSourceOtherwise) {
  const auto day = std::chrono::seconds{1798156800};  // 2026-12-25T00:00Z
  random.fallback = kBottom;
  const std::string off = Course(day);
  EXPECT_GT(random.calls, 0);  // not comparing: the engine's source draws every lane
  EXPECT_EQ(off.find('T'), std::string::npos) << off;

  ScoreService service(rt, wire, {.fixedSeed = std::nullopt, .host = "scores.example.org"});
  ScoreService::SetActive(&service);
  PreferenceData prefs = Profile::Preferences();
  prefs.compareWithOthers = true;
  Profile::SavePreferences(prefs);
  random.calls = 0;
  const std::string morning = Course(day + std::chrono::hours{7});
  EXPECT_EQ(random.calls, 0);  // the course draws, not the engine's source
  random.fallback = kTop;     // another game's source draws otherwise: the course stays
  const std::string evening = Course(day + std::chrono::hours{23});
  const std::string tomorrow = Course(day + std::chrono::hours{31});
  ScoreService::SetActive(nullptr);
  EXPECT_GE(morning.size(), 6u) << morning;
  EXPECT_EQ(morning, evening);
  EXPECT_NE(morning.substr(0, 6), tomorrow.substr(0, 6)) << morning << " / " << tomorrow;
}

}  // namespace
}  // namespace tav::dailytest
