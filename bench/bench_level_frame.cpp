// One headless frame of "Level2" in the middle of a round.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/headless/headless_platform.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "persistence/setting_data.h"
#include "scenes/registry.h"
#include "engine/runtime.h"

namespace {

// Nothing is put back between iterations: each one moves the same running level on by another
// sixtieth of a second, so the figure is a mean over successive frames.
void BM_Level2FrameMidRound(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "tavrindo-bench-level2";
  std::filesystem::create_directories(dir);
  tav::SaveSystem::ResetForTests(dir.string());
  tav::SettingData settings;
  // Must be saved after ResetForTests has set the folder and before the scene loads and StartLevel
  // runs.
  settings.countdown = false;
  tav::SaveSystem::SaveSettingData(settings);
  tav::HeadlessPlatform platform(3);
  tav::Runtime rt(platform.services());
  tav::RegisterScenes(rt);
  rt.LoadScene("Level2");
  rt.Step(0);
  rt.activeScene()->FindComponent<tav::GameUI>()->StartLevel();
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level2FrameMidRound);

}  // namespace
