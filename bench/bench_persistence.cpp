// The result history grows by one entry per finished attempt and is read and rewritten whole at
// every round end: how long that takes through SaveSystem with 5,000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "persistence/record_codec.h"
#include "persistence/save_system.h"

namespace {

namespace fs = std::filesystem;

struct BenchDir {
  BenchDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("tavrindo-bench-" + std::to_string(rd()));
    fs::create_directories(path);
    tav::SaveSystem::ResetForTests(path.string());
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

tav::AchievementsData History(std::size_t n) {
  tav::AchievementsData a;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::int32_t>((i * 7919) % 2000);
    const std::int32_t rest = v % 100;
    a.achievementsTexts.push_back(std::to_string(v / 100) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest));
    a.achievementsSortingIds.push_back(v);
    a.levelIds.push_back(static_cast<std::int32_t>(i % 26));
  }
  return a;
}

void BM_LoadHistory5000(benchmark::State& state) {
  BenchDir dir;
  tav::SaveSystem::SaveAchievementsData(History(5000));
  for (auto _ : state) {
    tav::AchievementsData a = tav::SaveSystem::LoadAchievementsData();
    benchmark::DoNotOptimize(a);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(tav::SaveSystem::achievementsDataPath()));
}
BENCHMARK(BM_LoadHistory5000)->Unit(benchmark::kMicrosecond);

// A save flushes the file to disk, so this measures the storage as much as the code.
void BM_SaveHistory5000(benchmark::State& state) {
  BenchDir dir;
  const tav::AchievementsData a = History(5000);
  for (auto _ : state) tav::SaveSystem::SaveAchievementsData(a);
}
BENCHMARK(BM_SaveHistory5000)->Unit(benchmark::kMicrosecond);

// What the game does at every finished attempt: load, append one entry, save.
void BM_AppendToHistory5000(benchmark::State& state) {
  BenchDir dir;
  tav::SaveSystem::SaveAchievementsData(History(5000));
  for (auto _ : state) {
    tav::AchievementsData a = tav::SaveSystem::LoadAchievementsData();
    a.achievementsTexts.pop_back();
    a.achievementsSortingIds.pop_back();
    a.levelIds.pop_back();
    a.achievementsTexts.push_back("0:45");
    a.achievementsSortingIds.push_back(45);
    a.levelIds.push_back(3);
    tav::SaveSystem::SaveAchievementsData(a);
  }
}
BENCHMARK(BM_AppendToHistory5000)->Unit(benchmark::kMicrosecond);

// The codec alone, without the file system.
void BM_DecodeHistory5000(benchmark::State& state) {
  const std::string bytes = tav::EncodeRecord(History(5000));
  for (auto _ : state) {
    auto d = tav::DecodeRecord<tav::AchievementsData>(bytes);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_DecodeHistory5000)->Unit(benchmark::kMicrosecond);

void BM_EncodeHistory5000(benchmark::State& state) {
  const tav::AchievementsData a = History(5000);
  for (auto _ : state) {
    std::string bytes = tav::EncodeRecord(a);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EncodeHistory5000)->Unit(benchmark::kMicrosecond);

}  // namespace
