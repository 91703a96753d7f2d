// The embedded back-end: one SQLite file in WAL mode with synchronous=NORMAL, and group commit:
// the submits that arrive while a transaction runs wait and go together into the next one, so a
// burst of players costs one commit, not one each. A commit is in the write-ahead log before any
// of its clients hears of it, so killing the server loses nothing it acknowledged; a power cut
// (or a kernel crash) may lose the commits since the log was last synced to disk at a
// checkpoint, never the file's consistency.

#include <sqlite3.h>
#include <sys/stat.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>

#include "levelflow/catalogue.h"
#include "server/store.h"

namespace tav::server {

namespace {

// The primary keys carry the store's rules: in attempts a resent attempt id collides instead of
// adding a row, best holds one row per install and board, and counts holds one row per bin, so a
// board is read without scanning its players. The index on received serves Prune.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS attempts(
  install TEXT NOT NULL, attempt TEXT NOT NULL, level INTEGER NOT NULL, day INTEGER NOT NULL,
  result INTEGER NOT NULL, rounds TEXT NOT NULL, version TEXT NOT NULL, received INTEGER NOT NULL,
  PRIMARY KEY(install, attempt)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS attempts_received ON attempts(received);
CREATE TABLE IF NOT EXISTS best(
  install TEXT NOT NULL, level INTEGER NOT NULL, day INTEGER NOT NULL, result INTEGER NOT NULL,
  last INTEGER NOT NULL, PRIMARY KEY(install, level, day)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counts(
  level INTEGER NOT NULL, day INTEGER NOT NULL, bin INTEGER NOT NULL, n INTEGER NOT NULL,
  PRIMARY KEY(level, day, bin)) WITHOUT ROWID;
)sql";

// Owns one prepared statement and turns SQLite's error codes into StoreError. S() keeps it for
// reuse, so each use should end in a reset: Run does that itself, while a loop over Step needs a
// Using.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::int64_t v) {
    Check(sqlite3_bind_int64(stmt_, i, v));
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now. SubmitOne binds the temporary string from
    // RoundsText, which is gone before Run steps the statement.
    Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  std::int64_t Column(int i) { return sqlite3_column_int64(stmt_, i); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // Runs a statement that returns no rows and gives the number of rows it changed.
  int Run() {
    Step();
    // The count belongs to the connection, so it is read before another statement runs. It is 0
    // when ON CONFLICT DO NOTHING skipped the row, which is how SubmitOne spots a resend.
    int changed = sqlite3_changes(db_);
    Reset();
    return changed;
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement whatever happens.
struct Using {
  explicit Using(Statement& s) : stmt(s) {}
  // A SELECT left unreset would keep its read snapshot open and hold back WAL checkpoints.
  ~Using() { stmt.Reset(); }
  Statement& stmt;
};

class SqliteStore final : public ScoreStore {
  // A submit waiting for its batch's transaction.
  struct Pending {
    const std::string* install;
    const Attempt* attempt;
    int today;
    SubmitOutcome out;
    std::exception_ptr error;
    bool done;
  };

 public:
  explicit SqliteStore(const std::string& path) : path_(path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw StoreError(path + " is not a plain file (a link, folder or pipe stands there): give the path of an "
                              "SQLite file");
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    // SQLite reads the file only when it first needs to, so a file that is no database fails here
    // rather than at the open. A throwing constructor runs no destructor, so the handle is closed
    // by hand.
    try {
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=NORMAL");
      Exec("PRAGMA cache_size=-32000");  // 32 MB of pages
      Exec(kSchema);
    } catch (const StoreError& e) {
      sqlite3_close(db_);
      throw StoreError(path + ": " + e.what() + " (is it an SQLite file of this server?)");
    }
  }
  ~SqliteStore() override {
    // Finalizes the statements first: sqlite3_close refuses a connection that still has some.
    statements_.clear();
    sqlite3_close(db_);
  }

  // The first thread to find no leader runs batches until the queue is empty; the others sleep
  // until their entry is done. If A leads and B and C arrive during its commit, A's next round
  // takes both: three submits, two commits. The queue is unlocked while a batch runs, so new
  // submits can join it. The entries live on the waiting threads' stacks, so no Submit may return
  // before its own is done.
  SubmitOutcome Submit(const std::string& install, const Attempt& a, int today) override {
    Pending mine{&install, &a, today, {}, nullptr, false};
    std::unique_lock queue(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
      if (leading_) {
        queueMoved_.wait(queue);
        continue;
      }
      // No transaction runs: this thread takes everything that waits into one.
      leading_ = true;
      while (!queue_.empty()) {
        std::vector<Pending*> batch;
        batch.swap(queue_);
        queue.unlock();
        RunBatch(batch);
        queue.lock();
        for (Pending* p : batch) p->done = true;
        queueMoved_.notify_all();
      }
      // Cleared under the same lock that found the queue empty, so the next submit to arrive sees
      // no leader and leads itself; none is left waiting.
      leading_ = false;
    }
    if (mine.error) std::rethrow_exception(mine.error);
    return mine.out;
  }

  // One transaction for the batch. Should it fail, none of the batch is acknowledged (each
  // client hears so and sends again; its attempt id keeps a resend from counting twice).
  void RunBatch(const std::vector<Pending*>& batch) {
    std::lock_guard lock(mutex_);
    try {
      Transaction txn(*this);
      for (Pending* p : batch) p->out = SubmitOne(*p->install, *p->attempt, p->today);
      txn.Commit();
    } catch (const StoreError&) {
      // Unwinding has already rolled the transaction back, so outcomes filled in before the
      // failure are void. Each Submit rethrows the error in its own thread.
      for (Pending* p : batch) p->error = std::current_exception();
    }
  }

  SubmitOutcome SubmitOne(const std::string& install, const Attempt& a, int today) {
    SubmitOutcome out;
    Statement& add = S("INSERT INTO attempts VALUES(?1,?2,?3,?4,?5,?6,?7,?8) ON CONFLICT DO NOTHING");
    add.Bind(1, install).Bind(2, a.attemptId).Bind(3, a.level).Bind(4, a.day).Bind(5, a.result);
    add.Bind(6, RoundsText(a.rounds)).Bind(7, a.version).Bind(8, today);
    // A level has one board for all days, kept under day 0; the daily test has one per day. The
    // attempts row keeps the attempt's own day.
    int boardDay = a.level == kDaily ? a.day : 0;
    if (add.Run() == 0) {
      out.duplicate = true;
      out.best = BestOf(install, a.level, boardDay).value_or(a.result);
      return out;
    }
    std::optional<std::int32_t> old = BestOf(install, a.level, boardDay);
    if (!old) {
      S("INSERT INTO best VALUES(?1,?2,?3,?4,?5)").Bind(1, install).Bind(2, a.level).Bind(3, boardDay)
          .Bind(4, a.result).Bind(5, today).Run();
      Bump(a.level, boardDay, BinOf(a.level, a.result), 1);
      out.improved = true;
      out.best = a.result;
    } else if (Beats(a.level, a.result, *old)) {
      S("UPDATE best SET result=?4, last=?5 WHERE install=?1 AND level=?2 AND day=?3").Bind(1, install)
          .Bind(2, a.level).Bind(3, boardDay).Bind(4, a.result).Bind(5, today).Run();
      // The install is already counted on this board, so it moves rather than being added: from
      // bin 4 to bin 6, bin 4 loses one and bin 6 gains one. A better result within the same bin
      // leaves the counters alone.
      int from = BinOf(a.level, *old), to = BinOf(a.level, a.result);
      if (from != to) {
        Bump(a.level, boardDay, from, -1);
        Bump(a.level, boardDay, to, 1);
      }
      out.improved = true;
      out.best = a.result;
    } else {
      // An attempt that is no improvement still renews last, because Prune drops best rows by it:
      // an install that keeps playing keeps its best.
      S("UPDATE best SET last=?4 WHERE install=?1 AND level=?2 AND day=?3").Bind(1, install).Bind(2, a.level)
          .Bind(3, boardDay).Bind(4, today).Run();
      out.best = *old;
    }
    return out;
  }

  std::vector<BinPlayers> Board(int level, int day) override {
    std::lock_guard lock(mutex_);
    Statement& q = S("SELECT bin, n FROM counts WHERE level=?1 AND day=?2 AND n>0 ORDER BY bin");
    Using u(q);
    q.Bind(1, level).Bind(2, day);
    std::vector<BinPlayers> bins;
    while (q.Step()) bins.push_back({static_cast<int>(q.Column(0)), q.Column(1)});
    return bins;
  }

  Deleted DeleteInstall(const std::string& install) override {
    std::lock_guard lock(mutex_);
    Transaction txn(*this);
    Deleted d;
    std::vector<BestRow> rows;
    {
      // Read before the deletes, since the results tell which bins the install must be taken out
      // of. The block ends the SELECT before the tables change.
      Statement& q = S("SELECT level, day, result FROM best WHERE install=?1");
      Using u(q);
      q.Bind(1, install);
      while (q.Step())
        rows.push_back({static_cast<int>(q.Column(0)), static_cast<int>(q.Column(1)),
                        static_cast<std::int32_t>(q.Column(2))});
    }
    for (const BestRow& r : rows) Bump(r.level, r.day, BinOf(r.level, r.result), -1);
    d.results = S("DELETE FROM best WHERE install=?1").Bind(1, install).Run();
    d.attempts = S("DELETE FROM attempts WHERE install=?1").Bind(1, install).Run();
    txn.Commit();
    return d;
  }

  void Prune(int oldestDay) override {
    std::lock_guard lock(mutex_);
    Transaction txn(*this);
    // The bound is strict: with oldestDay 100, a row received on day 99 goes and one of day 100
    // stays.
    S("DELETE FROM attempts WHERE received<?1").Bind(1, oldestDay).Run();
    S("DELETE FROM best WHERE last<?1").Bind(1, oldestDay).Run();
    S("DELETE FROM counts WHERE n<=0").Run();
    txn.Commit();
  }

  std::vector<BestRow> Bests() override {
    std::lock_guard lock(mutex_);
    Statement& q = S("SELECT level, day, result FROM best");
    Using u(q);
    std::vector<BestRow> rows;
    while (q.Step())
      rows.push_back({static_cast<int>(q.Column(0)), static_cast<int>(q.Column(1)),
                      static_cast<std::int32_t>(q.Column(2))});
    return rows;
  }

  std::vector<CounterRow> Counters() override {
    std::lock_guard lock(mutex_);
    // Unlike Board, this lets negative counters through, so RecountDifference can report them.
    Statement& q = S("SELECT level, day, bin, n FROM counts WHERE n<>0");
    Using u(q);
    std::vector<CounterRow> rows;
    while (q.Step())
      rows.push_back({static_cast<int>(q.Column(0)), static_cast<int>(q.Column(1)), static_cast<int>(q.Column(2)),
                      q.Column(3)});
    return rows;
  }

  void Seed(int level, std::int64_t players, std::uint32_t seed) override {
    std::lock_guard lock(mutex_);
    Transaction txn(*this);
    // For a target of 300 the spread is 1201: the offsets run from 0 to 1200 and are added to the
    // floor.
    std::int64_t spread = static_cast<std::int64_t>(Level(level).achievementToReach) * 4 + 1;
    std::int64_t floor = BoundsOf(level).floor;
    // Results spread evenly from the floor to four times the target, from a seeded sequence.
    Statement& best = S(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<?2) "
        "INSERT OR IGNORE INTO best SELECT printf('seed%d-%d', ?3, i), ?1, 0, ?4 + ((i * 2654435761 + ?3) % ?5), 0 "
        "FROM k");
    best.Bind(1, level).Bind(2, players).Bind(3, seed).Bind(4, floor).Bind(5, spread).Run();
    // For seed 7 the pattern is 'seed7-%'; the dash keeps it from also matching the installs of
    // seed 71.
    Statement& att = S(
        "INSERT OR IGNORE INTO attempts SELECT install, 'seed', level, 0, result, '', 'seed', 0 FROM best "
        "WHERE level=?1 AND install LIKE printf('seed%d-%%', ?2)");
    att.Bind(1, level).Bind(2, seed).Run();
    S("DELETE FROM counts WHERE level=?1 AND day=0").Bind(1, level).Run();
    // Recounts the level's board from its best rows, installs that were there before included. The
    // last bin takes the overflow: with a width of 10 and 50 bins, result 47 falls in bin 4, and
    // 900 gives 90, capped to 49. GROUP BY 3 is the bin column.
    S("INSERT INTO counts SELECT level, 0, MIN(result / ?2, ?3), COUNT(*) FROM best WHERE level=?1 AND day=0 "
      "GROUP BY 3")
        .Bind(1, level).Bind(2, BinWidth(level)).Bind(3, BinCount(level) - 1).Run();
    txn.Commit();
  }

  std::string Describe() const override { return "SQLite file " + path_ + " (WAL, synchronous=NORMAL)"; }

 private:
  class Transaction {
   public:
    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not halfway, when a read would have to turn into a write. The caller must hold mutex_, and
    // transactions do not nest.
    explicit Transaction(SqliteStore& s) : s_(s) { s_.S("BEGIN IMMEDIATE").Run(); }
    void Commit() {
      s_.S("COMMIT").Run();
      done_ = true;
    }
    ~Transaction() {
      if (!done_) sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

   private:
    SqliteStore& s_;
    bool done_ = false;
  };

  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string why = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw StoreError("SQLite: " + why);
    }
  }

  // Prepares a statement on first use and hands out the same one afterwards. The key is the
  // pointer, not the text, so pass string literals only: a reused buffer could fetch the statement
  // of other SQL. The statement is shared, so the caller holds mutex_ until done with it.
  Statement& S(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
    it->second->Reset();  // also after a statement that failed half way
    return *it->second;
  }

  std::optional<std::int32_t> BestOf(const std::string& install, int level, int day) {
    Statement& q = S("SELECT result FROM best WHERE install=?1 AND level=?2 AND day=?3");
    Using u(q);
    q.Bind(1, install).Bind(2, level).Bind(3, day);
    if (!q.Step()) return std::nullopt;
    return static_cast<std::int32_t>(q.Column(0));
  }

  void Bump(int level, int day, int bin, int by) {
    // Adds by to the bin, creating the row if needed; excluded.n is the value that could not be
    // inserted. A bin at 7 with by -1 becomes 6, and a missing bin with by 1 starts at 1.
    S("INSERT INTO counts VALUES(?1,?2,?3,?4) ON CONFLICT(level, day, bin) DO UPDATE SET n = n + excluded.n")
        .Bind(1, level).Bind(2, day).Bind(3, bin).Bind(4, by).Run();
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  // Guards queue_, leading_ and the done flag of each Pending; it is not held while a batch runs.
  std::mutex queueMutex_;
  std::condition_variable queueMoved_;
  std::vector<Pending*> queue_;
  bool leading_ = false;
  // Guards the connection and the cached statements, and is held for a whole transaction or read.
  std::mutex mutex_;
  std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace tav::server
