// The PostgreSQL back-end, for a host that outgrows one SQLite file: a pool of connections, one
// transaction per call. A commit returns only once PostgreSQL has made it durable (its own
// synchronous_commit), so what a client was told is counted survives a crash of either side.
// Rows are locked in one order everywhere (the install's best, then the counters by bin), and a
// transaction that PostgreSQL rolls back for a deadlock or a conflict runs again: a resent
// attempt id is recognised, so running again cannot count twice.

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "levelflow/catalogue.h"
#include "server/store.h"

namespace tav::server {

namespace {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS attempts(
  install text NOT NULL, attempt text NOT NULL, level integer NOT NULL, day integer NOT NULL,
  result integer NOT NULL, rounds text NOT NULL, version text NOT NULL, received integer NOT NULL,
  PRIMARY KEY(install, attempt));
CREATE INDEX IF NOT EXISTS attempts_received ON attempts(received);
CREATE TABLE IF NOT EXISTS best(
  install text NOT NULL, level integer NOT NULL, day integer NOT NULL, result integer NOT NULL,
  last integer NOT NULL, PRIMARY KEY(install, level, day));
CREATE INDEX IF NOT EXISTS best_last ON best(last);
CREATE TABLE IF NOT EXISTS counts(
  level integer NOT NULL, day integer NOT NULL, bin integer NOT NULL, n bigint NOT NULL,
  PRIMARY KEY(level, day, bin));
)sql";

// Hides the password of a connection URL in messages.
std::string Redacted(const std::string& url) {
  auto at = url.find('@');
  auto scheme = url.find("://");
  if (at == std::string::npos || scheme == std::string::npos || at < scheme) return url;
  auto colon = url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

void Prepare(pqxx::connection& c) {
  c.prepare("add", "INSERT INTO attempts VALUES($1,$2,$3,$4,$5,$6,$7,$8) ON CONFLICT DO NOTHING");
  c.prepare("best_lock", "SELECT result FROM best WHERE install=$1 AND level=$2 AND day=$3 FOR UPDATE");
  c.prepare("best_new", "INSERT INTO best VALUES($1,$2,$3,$4,$5) ON CONFLICT DO NOTHING");
  c.prepare("best_set", "UPDATE best SET result=$4, last=$5 WHERE install=$1 AND level=$2 AND day=$3");
  c.prepare("best_seen", "UPDATE best SET last=$4 WHERE install=$1 AND level=$2 AND day=$3");
  c.prepare("bump",
            "INSERT INTO counts VALUES($1,$2,$3,$4) ON CONFLICT(level, day, bin) DO UPDATE SET n = counts.n + "
            "excluded.n");
  c.prepare("board", "SELECT bin, n FROM counts WHERE level=$1 AND day=$2 AND n>0 ORDER BY bin");
  c.prepare("install_rows",
            "SELECT level, day, result FROM best WHERE install=$1 ORDER BY level, day FOR UPDATE");
  c.prepare("install_best_del", "DELETE FROM best WHERE install=$1");
  c.prepare("install_att_del", "DELETE FROM attempts WHERE install=$1");
}

class PostgresStore final : public ScoreStore {
 public:
  PostgresStore(const std::string& url, int connections) : url_(url) {
    try {
      for (int i = 0; i < std::max(1, connections); ++i) {
        auto c = std::make_unique<pqxx::connection>(url);
        if (i == 0) {
          pqxx::work w(*c);
          w.exec("SET lock_timeout = '5s'");
          w.exec(kSchema);
          w.commit();
        }
        Prepare(*c);
        pqxx::nontransaction(*c).exec("SET statement_timeout = '10s'");
        idle_.push_back(std::move(c));
      }
    } catch (const std::exception& e) {
      throw StoreError("cannot use PostgreSQL at " + Redacted(url) + ": " + e.what());
    }
  }

  SubmitOutcome Submit(const std::string& install, const Attempt& a, int today) override {
    return Run([&](pqxx::work& w) {
      SubmitOutcome out;
      int boardDay = a.level == kDaily ? a.day : 0;
      pqxx::result added = w.exec_prepared("add", install, a.attemptId, a.level, a.day, a.result,
                                           RoundsText(a.rounds), a.version, today);
      std::optional<std::int32_t> old = LockBest(w, install, a.level, boardDay);
      if (added.affected_rows() == 0) {
        out.duplicate = true;
        out.best = old.value_or(a.result);
        return out;
      }
      if (!old) {
        if (w.exec_prepared("best_new", install, a.level, boardDay, a.result, today).affected_rows() == 0) {
          // Another attempt of this install came first: compare with its result instead.
          old = LockBest(w, install, a.level, boardDay);
        } else {
          Bump(w, a.level, boardDay, BinOf(a.level, a.result), 1);
          out.improved = true;
          out.best = a.result;
          return out;
        }
      }
      if (Beats(a.level, a.result, *old)) {
        w.exec_prepared("best_set", install, a.level, boardDay, a.result, today);
        int from = BinOf(a.level, *old), to = BinOf(a.level, a.result);
        if (from != to) {
          // Counters in bin order, as every transaction takes them.
          Bump(w, a.level, boardDay, std::min(from, to), from < to ? -1 : 1);
          Bump(w, a.level, boardDay, std::max(from, to), from < to ? 1 : -1);
        }
        out.improved = true;
        out.best = a.result;
      } else {
        w.exec_prepared("best_seen", install, a.level, boardDay, today);
        out.best = *old;
      }
      return out;
    });
  }

  std::vector<BinPlayers> Board(int level, int day) override {
    return Run([&](pqxx::work& w) {
      std::vector<BinPlayers> bins;
      for (const auto& row : w.exec_prepared("board", level, day))
        bins.push_back({row[0].as<int>(), row[1].as<std::int64_t>()});
      return bins;
    });
  }

  Deleted DeleteInstall(const std::string& install) override {
    return Run([&](pqxx::work& w) {
      Deleted d;
      std::vector<CounterRow> bumps;
      for (const auto& row : w.exec_prepared("install_rows", install)) {
        int level = row[0].as<int>();
        bumps.push_back({level, row[1].as<int>(), BinOf(level, row[2].as<std::int32_t>()), -1});
      }
      // Already in (level, day) order, one bin each: the counters' order.
      for (const CounterRow& b : bumps) Bump(w, b.level, b.day, b.bin, -1);
      d.results = static_cast<std::int64_t>(w.exec_prepared("install_best_del", install).affected_rows());
      d.attempts = static_cast<std::int64_t>(w.exec_prepared("install_att_del", install).affected_rows());
      return d;
    });
  }

  void Prune(int oldestDay) override {
    Run([&](pqxx::work& w) {
      w.exec_params("DELETE FROM attempts WHERE received < $1", oldestDay);
      w.exec_params("DELETE FROM best WHERE last < $1", oldestDay);
      w.exec("DELETE FROM counts WHERE n <= 0");
      return 0;
    });
  }

  std::vector<BestRow> Bests() override {
    return Run([&](pqxx::work& w) {
      std::vector<BestRow> rows;
      for (const auto& row : w.exec("SELECT level, day, result FROM best"))
        rows.push_back({row[0].as<int>(), row[1].as<int>(), row[2].as<std::int32_t>()});
      return rows;
    });
  }

  std::vector<CounterRow> Counters() override {
    return Run([&](pqxx::work& w) {
      std::vector<CounterRow> rows;
      for (const auto& row : w.exec("SELECT level, day, bin, n FROM counts WHERE n <> 0"))
        rows.push_back({row[0].as<int>(), row[1].as<int>(), row[2].as<int>(), row[3].as<std::int64_t>()});
      return rows;
    });
  }

  void Seed(int level, std::int64_t players, std::uint32_t seed) override {
    std::int64_t spread = static_cast<std::int64_t>(Level(level).achievementToReach) * 4 + 1;
    std::int64_t floor = BoundsOf(level).floor;
    Run([&](pqxx::work& w) {
      w.exec_params(
          "INSERT INTO best SELECT 'seed' || $3::bigint || '-' || i, $1, 0, $4 + ((i * 2654435761 + $3) % $5), 0 "
          "FROM generate_series(1, $2::bigint) AS i ON CONFLICT DO NOTHING",
          level, players, static_cast<std::int64_t>(seed), floor, spread);
      w.exec_params(
          "INSERT INTO attempts SELECT install, 'seed', level, 0, result, '', 'seed', 0 FROM best "
          "WHERE level=$1 AND install LIKE 'seed' || $2::bigint || '-%' ON CONFLICT DO NOTHING",
          level, static_cast<std::int64_t>(seed));
      w.exec_params("DELETE FROM counts WHERE level=$1 AND day=0", level);
      w.exec_params(
          "INSERT INTO counts SELECT level, 0, LEAST(result / $2, $3), COUNT(*) FROM best WHERE level=$1 AND day=0 "
          "GROUP BY 1, 3",
          level, BinWidth(level), BinCount(level) - 1);
      return 0;
    });
    Run([&](pqxx::work& w) {
      w.exec("ANALYZE");
      return 0;
    });
  }

  std::string Describe() const override { return "PostgreSQL at " + Redacted(url_); }

 private:
  // A connection from the pool for the length of one call.
  class Lease {
   public:
    explicit Lease(PostgresStore& s) : s_(s) {
      std::unique_lock lock(s_.mutex_);
      s_.freed_.wait(lock, [&] { return !s_.idle_.empty(); });
      c_ = std::move(s_.idle_.back());
      s_.idle_.pop_back();
    }
    ~Lease() {
      std::lock_guard lock(s_.mutex_);
      s_.idle_.push_back(std::move(c_));
      s_.freed_.notify_one();
    }
    pqxx::connection& operator*() { return *c_; }
    void Replace() {
      c_ = std::make_unique<pqxx::connection>(s_.url_);
      Prepare(*c_);
      pqxx::nontransaction(*c_).exec("SET statement_timeout = '10s'");
    }

   private:
    PostgresStore& s_;
    std::unique_ptr<pqxx::connection> c_;
  };

  template <class Fn>
  auto Run(Fn&& fn) -> decltype(fn(std::declval<pqxx::work&>())) {
    Lease lease(*this);
    for (int attempt = 1;; ++attempt) {
      try {
        if (!(*lease).is_open()) lease.Replace();
        pqxx::work w(*lease);
        auto out = fn(w);
        w.commit();
        return out;
      } catch (const pqxx::transaction_rollback&) {
        if (attempt >= 5) throw StoreError("PostgreSQL kept rolling the transaction back");
      } catch (const pqxx::broken_connection& e) {
        if (attempt >= 2) throw StoreError(std::string("PostgreSQL: ") + e.what());
        try {
          lease.Replace();
        } catch (const std::exception& again) {
          throw StoreError(std::string("PostgreSQL: ") + again.what());
        }
      } catch (const pqxx::sql_error& e) {
        throw StoreError(std::string("PostgreSQL: ") + e.what());
      }
    }
  }

  static std::optional<std::int32_t> LockBest(pqxx::work& w, const std::string& install, int level, int day) {
    pqxx::result r = w.exec_prepared("best_lock", install, level, day);
    if (r.empty()) return std::nullopt;
    return r[0][0].as<std::int32_t>();
  }

  static void Bump(pqxx::work& w, int level, int day, int bin, int by) {
    w.exec_prepared("bump", level, day, bin, by);
  }

  std::string url_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections) {
  return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace tav::server
