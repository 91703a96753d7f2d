// One headless frame of a daily test run with the most obstacles a run can have on screen: three
// waves of three (an obstacle lives about 10.1 / speed seconds, a wave comes every 4 / speed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "daily/daily_test_ui.h"
#include "daily/platformer.h"
#include "engine/headless/headless_platform.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "engine/runtime.h"

namespace {

// Every lane draws a ceiling spike every wave: the resting figures pass under them all, so the
// run never ends and the screen fills up.
class CeilingSpikes final : public tav::RandomSource {
 public:
  float Value() override { return 0; }
  int Range(int lo, int) override { return lo; }
  float Range(float lo, float) override { return lo; }
};

void BM_DailyFrameNineObstacles(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "tavrindo-bench-daily";
  std::filesystem::create_directories(dir);
  tav::SaveSystem::ResetForTests(dir.string());
  tav::HeadlessPlatform platform(3);
  CeilingSpikes spikes;
  tav::Services services = platform.services();
  services.random = &spikes;
  tav::Runtime rt(services);
  tav::RegisterScenes(rt);
  rt.LoadScene("DailyReactionTest");
  rt.Step(0);
  auto* ui = rt.activeScene()->FindComponent<tav::DailyReactionTestUI>();
  auto* game = rt.activeScene()->FindComponent<tav::Game>();
  ui->StartGame();
  for (int i = 0; i < 60 * 120 && game->obstacles.size() < 9; ++i) rt.Step(1.0f / 60.0f);
  if (game->obstacles.size() != 9) {
    state.SkipWithError("the run never had nine obstacles on screen");
    return;
  }
  // Keep that frame: the obstacles go back to where they were, the next wave stays away.
  std::vector<float> xs;
  for (tav::Object* o : game->obstacles) xs.push_back(o->rect.position.x);
  float time = game->time, speed = game->speed;
  for (auto _ : state) {
    if (game->obstacles.size() != xs.size()) {
      state.SkipWithError("an obstacle left the screen");
      break;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) game->obstacles[i]->rect.position.x = xs[i];
    game->time = time;
    game->speed = speed;
    game->internalTime = 0;
    rt.Step(1.0f / 60.0f);
  }
  state.counters["obstacles"] = static_cast<double>(game->obstacles.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DailyFrameNineObstacles);

}  // namespace
