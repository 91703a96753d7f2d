// The record reader and writer beside the .NET runtime's own formatter, measured in the same run:
// a history of 5,000 entries (about 93 KB) decoded and encoded in memory. The runtime's figure
// comes from tests/tools/nrbf-peer/Bench.cs, built with mcs and run with mono into a temporary
// folder; without them only our own figures are printed.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "persistence/record_codec.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 5000;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

tav::AchievementsData History() {
  tav::AchievementsData a;
  std::mt19937 gen(1);
  std::uniform_int_distribution<int> value(20, 1999), level(0, 25);
  for (int i = 0; i < kEntries; ++i) {
    const int v = value(gen);
    a.achievementsTexts.push_back(std::to_string(v / 100) + ":" + (v % 100 < 10 ? "0" : "") + std::to_string(v % 100));
    a.achievementsSortingIds.push_back(v);
    a.levelIds.push_back(level(gen));
  }
  return a;
}

// The median of `rounds` timings of `work`, after a warm-up, in milliseconds.
template <class F>
double MedianMs(F&& work, int rounds) {
  for (int i = 0; i < 20; ++i) work();
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    double t0 = Now();
    work();
    t.push_back((Now() - t0) * 1000);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

bool Have(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The runtime's write and read medians, or false without mcs and mono.
bool RuntimeFigures(double& writeMs, double& readMs) {
  if (!Have("mcs") || !Have("mono")) return false;
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("tavrindo-bench-records-" + std::to_string(rd()));
  fs::create_directories(dir);
  const std::string peer = TAVRINDO_SOURCE_DIR "/tests/tools/nrbf-peer";
  const std::string exe = (dir / "bench.exe").string(), out = (dir / "out.txt").string();
  std::string build = "mcs -nologo -out:'" + exe + "' '" + peer + "/Bench.cs' '" + peer + "/Records.cs' >/dev/null 2>&1";
  std::string run = "mono '" + exe + "' " + std::to_string(kEntries) + " >'" + out + "' 2>&1";
  bool ok = std::system(build.c_str()) == 0 && std::system(run.c_str()) == 0;
  if (ok) {
    FILE* f = std::fopen(out.c_str(), "r");
    char line[512] = {0};
    ok = f && std::fgets(line, sizeof line, f);
    if (f) std::fclose(f);
    const char* w = ok ? std::strstr(line, "write_ms_median ") : nullptr;
    const char* r = ok ? std::strstr(line, "read_ms_median ") : nullptr;
    ok = w && r;
    if (ok) {
      writeMs = std::atof(w + 16);
      readMs = std::atof(r + 15);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok;
}

}  // namespace

int main() {
  const tav::AchievementsData history = History();
  const std::string bytes = tav::EncodeRecord(history);
  auto decode = [&] {
    auto d = tav::DecodeRecord<tav::AchievementsData>(bytes);
    if (!d.value) std::abort();
  };
  auto encode = [&] {
    std::string b = tav::EncodeRecord(history);
    if (b.size() != bytes.size()) std::abort();
  };
  // Ours before and after the runtime's run, the better of the two: the runtime starts a process
  // of its own meanwhile.
  double read = MedianMs(decode, 200), write = MedianMs(encode, 200);
  double runtimeWrite = 0, runtimeRead = 0;
  bool runtime = RuntimeFigures(runtimeWrite, runtimeRead);
  read = std::min(read, MedianMs(decode, 200));
  write = std::min(write, MedianMs(encode, 200));

  std::printf("Record files: a history of %d entries, %zu bytes, in memory\n", kEntries, bytes.size());
  std::printf("%-40s %-28s %-22s %-10s %-22s %s\n", "figure", "reference (same run)", "game", "ratio", "goal", "");
  auto row = [&](const char* figure, double ref, double ours) {
    char refText[64], oursText[64], ratio[32];
    if (runtime) std::snprintf(refText, sizeof refText, ".NET runtime %.3f ms", ref);
    else std::snprintf(refText, sizeof refText, "(no mcs and mono)");
    std::snprintf(oursText, sizeof oursText, "%.3f ms", ours);
    if (runtime) std::snprintf(ratio, sizeof ratio, "%.1fx faster", ref / ours);
    else std::snprintf(ratio, sizeof ratio, "-");
    std::printf("%-40s %-28s %-22s %-10s %-22s %s\n", figure, refText, oursText, ratio, ">= 30x faster",
                runtime ? (ref / ours >= 30 ? "met" : "MISSED") : "");
  };
  row("Read the history", runtimeRead, read);
  row("Write the history", runtimeWrite, write);
  return 0;
}
