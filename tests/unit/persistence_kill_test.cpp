// A save killed at any moment leaves the old or the new record, never a torn one: a child process
// saves two different records in turn as fast as it can and is killed with SIGKILL at random.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "persistence/save_system.h"
#include "support/test_support.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

AchievementsData History(std::size_t n, std::int32_t seed) {
  AchievementsData a;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::int32_t>(i) * 7 + seed;
    a.achievementsTexts.push_back(std::to_string(v / 100) + ":" + std::to_string(v % 100));
    a.achievementsSortingIds.push_back(v);
    a.levelIds.push_back(v % 26);
  }
  return a;
}

TEST(PersistenceKill, ASaveKilledAtAnyMomentLeavesOneWholeRecord) {
  testing::TempDir dir;
  // Different sizes, so the file's length changes at every save.
  const AchievementsData big = History(3000, 11);
  const AchievementsData small = History(17, 5);
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int sawBig = 0, sawSmall = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveSystem::ResetForTests(dir.str());
      for (;;) {
        SaveSystem::SaveAchievementsData(big);
        SaveSystem::SaveAchievementsData(small);
      }
    }
    // Let the first save land, then kill at a random moment.
    const std::string path = dir.str() + "/achievements.data";
    for (int i = 0; i < 5000 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> log;
    SaveSystem::ResetForTests(dir.str(), [&](std::string_view l) { log.emplace_back(l); });
    const AchievementsData loaded = SaveSystem::LoadAchievementsData();
    ASSERT_TRUE(log.empty()) << "round " << round << ": " << log[0];
    ASSERT_TRUE(loaded == big || loaded == small) << "round " << round << ": " << loaded.levelIds.size() << " entries";
    (loaded == big ? sawBig : sawSmall)++;
  }
  // Not a timing goal, only a sign that the kills fell on both sides.
  RecordProperty("big", sawBig);
  RecordProperty("small", sawSmall);
}

}  // namespace
}  // namespace tav
