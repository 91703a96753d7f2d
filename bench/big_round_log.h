#pragma once
// A round log of a long-time player for the statistics' benchmarks: 100,000 attempts spread over
// the 26 levels (one in fifty abandoned), 1,000,000 rounds of 0:20 to 5:19 with one in ten a
// fail, played every ten minutes for two years around the clock. The game's own log makes the
// file (so its counts are kept by the schema's triggers); the rows go in as one transaction.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "persistence/round_log.h"

namespace tav::bench {

inline bool WriteBigRoundLog(const std::string& dir) {
  {
    RoundLog log(dir, {});
    LoggedAttempt first;
    first.levelId = 0;
    first.startedUtc = 1750000000;
    first.endedUtc = 1750000040;
    first.roundsAskedFor = 10;
    first.result = 500;
    first.target = 900;
    first.gameVersion = "bench";
    for (int r = 1; r <= 10; ++r) first.rounds.push_back({r, 500, 5.0, false, false, std::nullopt});
    if (!log.Write(first)) return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open((dir + "/" + RoundLog::kFileName).c_str(), &db) != SQLITE_OK) return false;
  char* error = nullptr;
  const int rc = sqlite3_exec(
      db,
      "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN;"
      "WITH RECURSIVE i(n) AS (SELECT 2 UNION ALL SELECT n + 1 FROM i WHERE n < 100000)"
      " INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, target,"
      "  passed, abandoned, countdown, input, game_version)"
      " SELECT n % 26, 1750000000 + n * 600, 1750000000 + n * 600 + 40, 60, 10,"
      "  CASE WHEN n % 50 = 0 THEN NULL ELSE 30 + n * 7919 % 400 END, 45, 0, n % 50 = 0, 1, 'touch', 'bench' FROM i;"
      "WITH RECURSIVE k(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM k WHERE r < 10)"
      " INSERT INTO rounds SELECT a.id, k.r,"
      "  CASE WHEN (a.id * 31 + k.r) % 10 = 0 THEN 100 ELSE 20 + (a.id * 104729 + k.r * 7919) % 500 END,"
      "  0.5, (a.id * 31 + k.r) % 10 = 0, 0, NULL FROM attempts a, k WHERE a.id > 1;"
      "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);",
      nullptr, nullptr, &error);
  if (rc != SQLITE_OK) std::fprintf(stderr, "big round log: %s\n", error ? error : "?");
  sqlite3_free(error);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

}  // namespace tav::bench
