// The result history grows by one entry per finished attempt and is read and rewritten whole at
// every round end: how long that takes through SaveSystem with 5,000 entries. And the reader on
// hostile files of 1.2 MB: its time grows with the file's size, never with its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>
#include <string>

#include "persistence/nrbf_writer.h"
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

// A file of about 1.2 MB whose one class declares some 92,000 members: refused as soon as the
// member count is read.
std::string WideClass() {
  std::vector<std::string> names;
  for (int i = 0; names.size() < 92000; ++i) names.push_back("m" + std::to_string(i));
  std::vector<tav::nrbf::MemberSpec> members;
  for (const std::string& n : names) members.push_back({n, tav::nrbf::BinaryType::Primitive, tav::nrbf::PrimitiveType::Int32});
  tav::nrbf::Writer w;
  w.Header(1);
  w.Library(2, tav::kRecordLibraryName);
  w.ClassHeader(1, "SettingData", members, 2);
  for (std::size_t i = 0; i < members.size(); ++i) w.Int32(0);
  w.End();
  return w.take();
}

// A settings record followed by about 1.2 MB of further classes with the most members a class may
// have: read whole, every member name checked against the others.
std::string ManyFullClasses() {
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) names.push_back("member" + std::to_string(i));
  std::vector<tav::nrbf::MemberSpec> members;
  for (const std::string& n : names) members.push_back({n, tav::nrbf::BinaryType::Primitive, tav::nrbf::PrimitiveType::Int32});
  tav::nrbf::Writer w;
  w.Header(1);
  w.Library(2, tav::kRecordLibraryName);
  w.ClassHeader(1, "SettingData",
                {{"repeatTraining", tav::nrbf::BinaryType::Primitive, tav::nrbf::PrimitiveType::Int32},
                 {"countdown", tav::nrbf::BinaryType::Primitive, tav::nrbf::PrimitiveType::Boolean},
                 {"language", tav::nrbf::BinaryType::String}},
                2);
  w.Int32(5);
  w.Bool(true);
  w.StringObject(3, "en");
  for (std::int32_t id = 4; w.bytes().size() < 1200000; ++id) {
    w.ClassHeader(id, "Extra" + std::to_string(id), members, 2);
    for (std::size_t i = 0; i < members.size(); ++i) w.Int32(id);
  }
  w.End();
  return w.take();
}

void BM_RefuseWideClass1200KB(benchmark::State& state) {
  const std::string bytes = WideClass();
  for (auto _ : state) {
    auto d = tav::DecodeRecord<tav::SettingData>(bytes);
    if (d) state.SkipWithError("a class of 92,000 members was accepted");
    benchmark::DoNotOptimize(d);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RefuseWideClass1200KB)->Unit(benchmark::kMicrosecond);

void BM_ReadManyFullClasses1200KB(benchmark::State& state) {
  const std::string bytes = ManyFullClasses();
  for (auto _ : state) {
    auto d = tav::DecodeRecord<tav::SettingData>(bytes);
    if (!d) state.SkipWithError(d.error.c_str());
    benchmark::DoNotOptimize(d);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadManyFullClasses1200KB)->Unit(benchmark::kMillisecond);

}  // namespace
