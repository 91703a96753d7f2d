#pragma once
// Where the score server keeps its counts: one interface, two back-ends (an SQLite file, the
// embedded default, and PostgreSQL for a host that outgrows one machine). Every statement is
// prepared; values never enter the SQL text.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/rules.h"

namespace tav::server {

// A store that cannot be opened or answer; the message says why, for the host.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SubmitOutcome {
  bool duplicate = false;  // this attempt id was counted before: nothing changed
  bool improved = false;   // it is the install's new best on its board
  std::int32_t best = 0;   // the install's best on the board after this attempt
};

// One board's counters: players per bin, in bin order (bins without players left out).
struct BinPlayers {
  int bin;
  std::int64_t players;
};

struct BestRow {
  int level;
  int day;  // 0 for a level's board
  std::int32_t result;
};
struct CounterRow {
  int level;
  int day;
  int bin;
  std::int64_t players;
};

struct Deleted {
  std::int64_t attempts = 0;
  std::int64_t results = 0;  // best results taken off the counters
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;
  // Records the attempt of `install` (the install id's digest) and, when it beats the install's
  // best on its board (a level, or the daily test on its day), moves the install's count to the
  // new bin. A resent attempt id changes nothing.
  virtual SubmitOutcome Submit(const std::string& install, const Attempt& attempt, int today) = 0;
  // The counters of one board (day 0 for a level).
  virtual std::vector<BinPlayers> Board(int level, int day) = 0;
  // Every row of an install and its counts.
  virtual Deleted DeleteInstall(const std::string& install) = 0;
  // Retention: raw attempts received before `oldestDay`, and the best results of installs last
  // seen before it, go; the counters stay.
  virtual void Prune(int oldestDay) = 0;
  // For the recount check of the load tests: every best result, and every counter.
  virtual std::vector<BestRow> Bests() = 0;
  virtual std::vector<CounterRow> Counters() = 0;
  // For benchmarks: `players` made-up installs with a best result on `level`, counted.
  virtual void Seed(int level, std::int64_t players, std::uint32_t seed) = 0;
  virtual std::string Describe() const = 0;
};

// "postgresql://…" (or "postgres://…") opens PostgreSQL; anything else is an SQLite file path.
std::unique_ptr<ScoreStore> OpenStore(const std::string& db, int connections);
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections);

// The digest under which an install id is stored: SHA-256 in hexadecimal, so the table never
// holds the id a client would need to delete an install's rows.
std::string InstallDigest(const std::string& installId);

// An attempt's rounds as the attempts table keeps them: "40,45,50".
std::string RoundsText(const std::vector<std::int32_t>& rounds);

// Whether the counters equal a recount from the best rows; the first difference otherwise.
std::string RecountDifference(ScoreStore& store);

}  // namespace tav::server
