// The menu's result history of a level with 10,000 entries: opening the page (loading the record,
// sorting, the chart and the rows that can be seen), a frame of scrolling through it, and closing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "menu/menu.h"
#include "persistence/save_system.h"
#include "persistence/achievements_data.h"
#include "persistence/menu_data.h"
#include "scenes/registry.h"
#include "engine/runtime.h"

namespace {

namespace fs = std::filesystem;

struct MenuWithHistory {
  explicit MenuWithHistory(int entries) {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("tavrindo-bench-history-" + std::to_string(rd()));
    fs::create_directories(dir);
    tav::SaveSystem::ResetForTests(dir.string());
    tav::AchievementsData history;
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> value(30, 400);
    for (int i = 0; i < entries; ++i) {
      int v = value(gen);
      history.achievementsTexts.push_back(tav::ResultText(v));
      history.achievementsSortingIds.push_back(v);
      history.levelIds.push_back(i % 10 == 0 ? 2 : 1);  // a few entries of another level between them
    }
    tav::SaveSystem::SaveAchievementsData(history);
    tav::SaveSystem::SaveMenuData({{0, 1, 2}, {0}});
    tav::RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    menu = rt.activeScene()->FindComponent<tav::Menu>();
    list = rt.FindObject("HistoryList");
  }
  ~MenuWithHistory() { fs::remove_all(dir); }
  fs::path dir;
  tav::HeadlessPlatform platform{3};
  tav::Runtime rt{platform.services()};
  tav::Menu* menu = nullptr;
  tav::Object* list = nullptr;
};

// Opening the page and the first frame after it, then closing it again.
void BM_OpenHistoryPage(benchmark::State& state) {
  MenuWithHistory m(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    m.menu->OpenHistoryPage(1);
    m.rt.Step(1.0f / 60.0f);
    state.PauseTiming();
    state.counters["rows"] = static_cast<double>(m.menu->historyRowsBuilt());
    m.menu->CloseHistoryPage();
    m.rt.Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenHistoryPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame while the wheel scrolls the open page by a screenful.
void BM_ScrollHistoryFrame(benchmark::State& state) {
  MenuWithHistory m(10000);
  m.menu->OpenHistoryPage(1);
  m.rt.Step(1.0f / 60.0f);
  tav::Vec2 at = tav::CanvasCentre(*m.list);
  float direction = 1;
  for (auto _ : state) {
    if (m.list->scroll->offset >= m.list->scroll->MaxOffset(*m.list)) direction = -1;
    if (m.list->scroll->offset <= 0) direction = 1;
    m.rt.input().QueuePointer({tav::PointerEvent::Type::Wheel, at, direction * 700});
    m.rt.Step(1.0f / 60.0f);
  }
  state.counters["rows"] = static_cast<double>(m.menu->historyRowsBuilt());
}
BENCHMARK(BM_ScrollHistoryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
