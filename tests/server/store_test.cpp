// The two back-ends behind one interface, each against the real thing: an SQLite file and a
// database in the PostgreSQL the test run started.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "server/store.h"
#include "server_support.h"

namespace tav::server {
namespace {

class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  test::Scratch scratch{GetParam()};
  std::unique_ptr<ScoreStore> store = scratch.Open();
  int today = TodayUtc();

  Attempt Level(const std::string& id, int level, std::int32_t result) {
    Attempt a;
    a.attemptId = id;
    a.level = level;
    a.day = today;
    a.result = result;
    a.rounds = {result, result, result};
    a.version = "0.1.0";
    return a;
  }
  Attempt Daily(const std::string& id, std::int32_t seconds, int day) {
    Attempt a = Level(id, kDaily, seconds);
    a.rounds.clear();
    a.day = day;
    return a;
  }
  std::int64_t Players(int level, int day = 0) {
    std::int64_t n = 0;
    for (const BinPlayers& b : store->Board(level, day)) n += b.players;
    return n;
  }
};

TEST_P(StoreTest, EachInstallCountsOnceWithItsBestAttempt) {
  SubmitOutcome first = store->Submit("install-a", Level("att-0001", 1, 60), today);
  EXPECT_FALSE(first.duplicate);
  EXPECT_TRUE(first.improved);
  EXPECT_EQ(Players(1), 1);

  SubmitOutcome resend = store->Submit("install-a", Level("att-0001", 1, 60), today);
  EXPECT_TRUE(resend.duplicate) << "a resend counts once";
  // The same id with another result is still the same attempt.
  EXPECT_TRUE(store->Submit("install-a", Level("att-0001", 1, 20), today).duplicate);

  SubmitOutcome worse = store->Submit("install-a", Level("att-0002", 1, 90), today);
  EXPECT_FALSE(worse.improved);
  EXPECT_EQ(worse.best, 60);
  SubmitOutcome better = store->Submit("install-a", Level("att-0003", 1, 40), today);
  EXPECT_TRUE(better.improved);
  EXPECT_EQ(better.best, 40);

  auto bins = store->Board(1, 0);
  ASSERT_EQ(bins.size(), 1u) << "the install's count moved to its new bin";
  EXPECT_EQ(bins[0].bin, BinOf(1, 40));
  EXPECT_EQ(bins[0].players, 1);
  EXPECT_EQ(Players(2), 0) << "other levels are other boards";

  store->Submit("install-b", Level("att-0001", 1, 40), today);  // another install, same attempt id
  EXPECT_EQ(Players(1), 2);
  EXPECT_EQ(RecountDifference(*store), "");
}

TEST_P(StoreTest, TheDailyTestCountsTheLongestRunPerDay) {
  store->Submit("install-a", Daily("run-00001", 30, today - 1), today);
  store->Submit("install-a", Daily("run-00002", 80, today), today);
  SubmitOutcome shorter = store->Submit("install-a", Daily("run-00003", 50, today), today);
  EXPECT_FALSE(shorter.improved);
  EXPECT_EQ(shorter.best, 80);
  auto bins = store->Board(kDaily, today);
  ASSERT_EQ(bins.size(), 1u);
  EXPECT_EQ(bins[0].bin, 80);
  EXPECT_EQ(Players(kDaily, today - 1), 1);
  EXPECT_EQ(RecountDifference(*store), "");
}

TEST_P(StoreTest, DeletingAnInstallRemovesItsRowsAndItsCounts) {
  store->Submit("install-a", Level("att-0001", 1, 60), today);
  store->Submit("install-a", Level("att-0002", 3, 90), today);
  store->Submit("install-a", Daily("run-00001", 30, today), today);
  store->Submit("install-b", Level("att-0001", 1, 70), today);
  Deleted d = store->DeleteInstall("install-a");
  EXPECT_EQ(d.attempts, 3);
  EXPECT_EQ(d.results, 3);
  EXPECT_EQ(Players(1), 1);
  EXPECT_EQ(Players(3), 0);
  EXPECT_EQ(Players(kDaily, today), 0);
  EXPECT_EQ(RecountDifference(*store), "");
  EXPECT_EQ(store->DeleteInstall("install-a").attempts, 0);
  // Its ids are free again: the install starts over.
  EXPECT_FALSE(store->Submit("install-a", Level("att-0001", 1, 60), today).duplicate);
}

TEST_P(StoreTest, RetentionDropsRawRowsAndKeepsTheCounters) {
  store->Submit("install-old", Level("att-0001", 1, 60), today - 500);
  store->Submit("install-new", Level("att-0001", 1, 60), today);
  store->Prune(today - kRetentionDays);
  EXPECT_EQ(Players(1), 2) << "the counters stay";
  EXPECT_EQ(store->Bests().size(), 1u) << "the old install's row went";
  EXPECT_EQ(store->DeleteInstall("install-old").attempts, 0);
  EXPECT_EQ(store->DeleteInstall("install-new").attempts, 1);
}

TEST_P(StoreTest, ConcurrentSubmitsKeepTheCountersEqualToARecount) {
  // Eight threads, forty installs, the same installs from several threads at once, results that
  // move between bins both ways.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      auto mine = scratch.Open(1);
      std::mt19937 rng(static_cast<unsigned>(t));
      for (int i = 0; i < 60; ++i) {
        int install = static_cast<int>(rng() % 40);
        int level = static_cast<int>(rng() % 3);
        std::int32_t result = 300 + static_cast<std::int32_t>(rng() % 2000);
        try {
          if (rng() % 7 == 0) {
            Attempt a = Daily("run-" + std::to_string(t) + "-" + std::to_string(i), static_cast<int>(rng() % 200), today);
            mine->Submit("install-" + std::to_string(install), a, today);
          } else {
            mine->Submit("install-" + std::to_string(install),
                         Level("att-" + std::to_string(t) + "-" + std::to_string(i), level, result), today);
          }
        } catch (const std::exception& e) {
          ++failures;
          ADD_FAILURE() << e.what();
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(RecountDifference(*store), "");
}

TEST_P(StoreTest, SeedingForBenchmarksCountsEveryPlayer) {
  store->Seed(1, 5000, 7);
  EXPECT_EQ(Players(1), 5000);
  EXPECT_EQ(RecountDifference(*store), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::ValuesIn(test::Backends()),
                         [](const auto& p) { return p.param; });

TEST(SqliteStoreTest, APathThatIsNoPlainFileIsRefusedClearly) {
  char tmpl[] = "/tmp/tavrindo-store.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string fifo = dir + "/fifo.sqlite", link = dir + "/link.sqlite", junk = dir + "/junk.sqlite";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/etc/passwd", link.c_str()), 0);
  FILE* f = fopen(junk.c_str(), "w");
  fputs("this is no database, just some words long enough to fill a header page of SQLite", f);
  fclose(f);
  for (const std::string& path : {fifo, link, dir}) {
    try {
      OpenSqliteStore(path);
      ADD_FAILURE() << path << " opened";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("not a plain file"), std::string::npos) << e.what();
    }
  }
  try {
    OpenSqliteStore(junk);
    ADD_FAILURE() << "a file of words opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("junk.sqlite"), std::string::npos) << e.what();
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(PostgresStoreTest, AnUnreachableDatabaseIsAClearMessageWithoutThePassword) {
  try {
    OpenPostgresStore("postgresql://user:secret@127.0.0.1:1/none", 1);
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("cannot use PostgreSQL at postgresql://user:***@127.0.0.1:1/none"), std::string::npos) << what;
    EXPECT_EQ(what.find("secret"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tav::server
