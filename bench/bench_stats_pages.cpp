// The statistics page and the skill profile with 1,000,000 rounds and 100,000 attempts in the
// round log: opening each and drawing its first frame, headless, beside a menu frame measured in
// turn in the same run, and the frame after it, which reads the figures (the window's figures are
// in bench_window).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "big_round_log.h"
#include "engine/headless/headless_platform.h"
#include "menu/level_stats.h"
#include "menu/menu.h"
#include "menu/stats_page.h"
#include "persistence/save_system.h"
#include "persistence/menu_data.h"
#include "scenes/registry.h"
#include "engine/runtime.h"

namespace {

namespace fs = std::filesystem;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("tavrindo-bench-stats-" + std::to_string(rd()));
  fs::create_directories(dir);
  const double t0 = Now();
  if (!tav::bench::WriteBigRoundLog(dir.string())) return 1;
  std::printf("Statistics, headless: a round log of 1,000,000 rounds and 100,000 attempts (written in %.1f s)\n",
              Now() - t0);
  tav::SaveSystem::ResetForTests(dir.string());
  tav::SaveSystem::SaveMenuData({{0, 1, 2}, {0}});
  {
    tav::HeadlessPlatform platform{3};
    tav::Runtime rt{platform.services()};
    tav::RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    auto* page = rt.activeScene()->FindComponent<tav::StatsPage>();
    if (!page) return 1;
    page->logPath = (dir / tav::RoundLog::kFileName).string();
    constexpr float kDt = 1.0f / 60;
    int level = 0;
    auto time = [](const std::function<void()>& f) {
      const double s = Now();
      f();
      return Now() - s;
    };
    auto menuFrame = [&] { return time([&] { rt.Step(kDt); }); };
    // A page shows in the frame it opens in and reads the log in the next one: both are timed,
    // the first against the goal, the second to show what reading costs where it now falls.
    std::vector<double> statsNext, profileNext;
    auto statsOpen = [&] {
      level = (level + 7) % tav::kLevelAmount;  // another level each time: nothing read before helps
      const double t = time([&] {
        page->Open(level);
        rt.Step(kDt);
      });
      statsNext.push_back(time([&] { rt.Step(kDt); }));
      if (page->reading() || !page->stats().kept) std::printf("the statistics did not read the log\n");
      page->Close();
      rt.Step(kDt);
      return t;
    };
    auto profileOpen = [&] {
      const double t = time([&] {
        page->OpenProfile();
        rt.Step(kDt);
      });
      profileNext.push_back(time([&] { rt.Step(kDt); }));
      if (page->reading() || !page->profile().kept) std::printf("the profile did not read the log\n");
      page->CloseProfile();
      rt.Step(kDt);
      return t;
    };
    // The first opening opens the log; the rest are the figure.
    statsOpen();
    statsNext.clear();
    std::vector<double> menu, stats, profile;
    for (int i = 0; i < 60; ++i) {
      menu.push_back(menuFrame());
      stats.push_back(statsOpen());
      menu.push_back(menuFrame());
      profile.push_back(profileOpen());
    }
    // What of it is reading the log: the figures of a level alone, through a reader of its own.
    std::vector<double> reads;
    tav::RoundStatsReader reader(page->logPath);
    for (int i = 0; i < 60; ++i) {
      level = (level + 7) % tav::kLevelAmount;
      reads.push_back(time([&] { tav::ComputeLevelStats(reader, level, 45); }));
    }
    const double r = Median(reads);
    const double m = Median(menu), s = Median(stats), p = Median(profile);
    std::printf("%-46s %-24s %-14s %-8s %-8s %s\n", "figure", "reference (same run)", "ours", "ratio", "goal", "");
    std::printf("%-46s %-24s %-14s %-8s %-8s %s\n", "Statistics page: open and first frame",
                ("menu frame " + std::to_string(m * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(s * 1e6).substr(0, 6) + " us").c_str(), (std::to_string(s / m).substr(0, 5) + "x").c_str(),
                "<= 1x", s <= m ? "met" : "MISSED");
    const double sn = Median(statsNext), pn = Median(profileNext);
    std::printf("%-46s %-24s %-14s %-8s\n", "  the next frame, which reads the figures",
                ("menu frame " + std::to_string(m * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(sn * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(sn / m).substr(0, 5) + "x").c_str());
    std::printf("%-46s %-24s %-14s\n", "  of which reading a level's figures", "",
                (std::to_string(r * 1e6).substr(0, 6) + " us").c_str());
    std::printf("%-46s %-24s %-14s %-8s %-8s %s\n", "Skill profile: open and first frame",
                ("menu frame " + std::to_string(m * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(p * 1e6).substr(0, 6) + " us").c_str(), (std::to_string(p / m).substr(0, 5) + "x").c_str(),
                "<= 1x", p <= m ? "met" : "MISSED");
    std::printf("%-46s %-24s %-14s %-8s\n", "  the next frame, which reads the figures",
                ("menu frame " + std::to_string(m * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(pn * 1e6).substr(0, 6) + " us").c_str(),
                (std::to_string(pn / m).substr(0, 5) + "x").c_str());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
