/*
 * Reads per-level result counts, recent attempts and daily runs from a SQLite round log through a
 * read-only connection. The constructor checks the path, opens it, checks the schema version and
 * prepares the statements; if a step fails, the connection ends up null and each read returns
 * false. Each read borrows one prepared statement, fills the caller's output and resets the
 * statement on the way out. A read that breaks off clears its output, so a caller gets a whole
 * result or none.
 */
#include "persistence/round_stats.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "util/utf8_path.h"

namespace tav {

namespace {

// The schema version that first kept the counts.
constexpr std::int64_t kCountsVersion = 3;

struct Stmt {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves s null, which the bool conversion reports. The persistent flag tells
  // SQLite that the statement will be kept and reused.
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

// Resets a statement when a read is done with it, however it ends.
struct Using {
  // A statement left in the middle of its rows would keep its read transaction open. Bindings
  // survive a reset, so they are cleared separately.
  sqlite3_stmt* s;
  ~Using() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

struct RoundStatsReader::Statements {
  // Both attempt queries number the level ?1 and the limit ?2, so one binding code serves them.
  // INDEXED BY makes the prepare fail if that index does not exist. A NULL ended_utc does not
  // satisfy the comparison with ?3, which leaves out attempts without a time.
  explicit Statements(sqlite3* db)
      : counts(db, "SELECT kind, day_part, value, n FROM result_counts WHERE level_id = ?1 AND n > 0 ORDER BY kind, day_part, value"),
        last(db,
             "SELECT id, result, ended_utc FROM attempts WHERE level_id = ?1 AND abandoned = 0 AND result IS NOT NULL "
             "ORDER BY id DESC LIMIT ?2"),
        lastBefore(db,
                   "SELECT id, result, ended_utc FROM attempts INDEXED BY attempts_by_level_ended WHERE level_id = ?1 "
                   "AND ended_utc < ?3 AND abandoned = 0 AND result IS NOT NULL ORDER BY ended_utc DESC, id DESC "
                   "LIMIT ?2"),
        daily(db,
              "SELECT at_utc, utc_offset_min, seconds, record FROM daily_runs WHERE at_utc >= 0 AND seconds >= 0 "
              "AND utc_offset_min BETWEEN -1080 AND 1080 ORDER BY id") {}
  bool ok() const { return counts && last && lastBefore && daily; }
  Stmt counts, last, lastBefore, daily;
};

RoundStatsReader::RoundStatsReader(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself rather than its target, so the type test below can
  // turn links away.
  const auto status = std::filesystem::symlink_status(PathFromUtf8(path), ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    missing_ = true;
    error_ = "no round log yet";
    return;
  }
  // A link, a directory or a FIFO is not read (a FIFO would wait for a writer).
  if (status.type() != std::filesystem::file_type::regular) {
    error_ = path + " is not a regular file";
    return;
  }
  // Read-only mode does not create a missing database, and NOFOLLOW refuses a link that took the
  // file's place after the check above.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so the message is taken from it
    // before it is closed.
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open " + path;
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // A read that meets a lock retries for up to about 50 ms before it fails as busy.
  sqlite3_busy_timeout(db_, 50);
  std::int64_t version = 0;
  {
    // The inner scope finalizes this statement before the connection may be closed below.
    Stmt v(db_, "PRAGMA user_version");
    if (v && sqlite3_step(v.s) == SQLITE_ROW) version = sqlite3_column_int64(v.s, 0);
  }
  if (version >= kCountsVersion) {
    st_ = std::make_unique<Statements>(db_);
    if (!st_->ok()) error_ = sqlite3_errmsg(db_);
  } else {
    error_ = "the round log has schema version " + std::to_string(version) + ", before its counts were kept";
  }
  if (!st_ || !st_->ok()) {
    // Statements go before the connection: sqlite3_close refuses to close while one is not
    // finalized.
    st_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

RoundStatsReader::~RoundStatsReader() {
  // Members are destroyed only after this body, which would be too late for the close below.
  st_.reset();
  sqlite3_close(db_);
}

bool RoundStatsReader::Counts(int levelId, LevelCounts& out) {
  out = {};
  // A non-null db_ implies that st_ holds all four statements.
  if (!db_) return false;
  sqlite3_stmt* s = st_->counts.s;
  Using use{s};
  sqlite3_bind_int(s, 1, levelId);
  bool unsorted = false;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const int kind = sqlite3_column_int(s, 0);
    const int part = sqlite3_column_int(s, 1);
    const std::int64_t value = sqlite3_column_int64(s, 2);
    const std::int64_t n = sqlite3_column_int64(s, 3);
    // A result is never below 0 (a hand edit could put one there).
    if (value < 0 || value > INT32_MAX) continue;
    const ValueCount c{static_cast<std::int32_t>(value), n};
    if (kind == 0) {
      // In the key's order: by part of the day, then value; the parts are merged below.
      if (!out.attempts.empty() && out.attempts.back().value >= c.value) unsorted = true;
      out.attempts.push_back(c);
    } else if (kind == 2) {
      out.failedRounds += n;
    } else if (part >= 0 && part < kDayParts) {
      out.rounds[static_cast<std::size_t>(part)].push_back(c);
    } else {
      out.roundsUntimed.push_back(c);
    }
  }
  if (rc != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_);
    out = {};
    return false;
  }
  // Values 300, 350 from one part and 300 from the next arrive as 300, 350, 300. Sorting puts the
  // two 300s side by side, and the merge adds their counts into one entry.
  if (unsorted) {
    std::sort(out.attempts.begin(), out.attempts.end(),
              [](const ValueCount& a, const ValueCount& b) { return a.value < b.value; });
    std::vector<ValueCount> merged;
    for (const ValueCount& c : out.attempts) {
      if (!merged.empty() && merged.back().value == c.value) {
        merged.back().n += c.n;
      } else {
        merged.push_back(c);
      }
    }
    out.attempts = std::move(merged);
  }
  return true;
}

bool RoundStatsReader::LastAttempts(int levelId, int limit, std::optional<std::int64_t> endedBefore,
                                    std::vector<AttemptPoint>& out) {
  out.clear();
  if (!db_) return false;
  sqlite3_stmt* s = endedBefore ? st_->lastBefore.s : st_->last.s;
  Using use{s};
  sqlite3_bind_int(s, 1, levelId);
  sqlite3_bind_int(s, 2, limit);
  // Only the lastBefore statement has a third parameter.
  if (endedBefore) sqlite3_bind_int64(s, 3, *endedBefore);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::int64_t result = sqlite3_column_int64(s, 1);
    // The value is checked as 64 bits before narrowing; 4294967297 would otherwise become 1.
    // Skipped rows still count towards the limit, so fewer points may come back.
    if (result < 0 || result > INT32_MAX) continue;
    AttemptPoint p{sqlite3_column_int64(s, 0), static_cast<std::int32_t>(result), std::nullopt};
    // SQLite reads NULL as 0, which would pass for a real moment, so the column type is asked
    // first.
    if (sqlite3_column_type(s, 2) != SQLITE_NULL) p.endedUtc = sqlite3_column_int64(s, 2);
    out.push_back(p);
  }
  if (rc != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_);
    out.clear();
    return false;
  }
  // Read newest first through the index; handed back in the order played.
  std::reverse(out.begin(), out.end());
  return true;
}

bool RoundStatsReader::DailyRuns(std::vector<DailyPoint>& out) {
  out.clear();
  if (!db_) return false;
  sqlite3_stmt* s = st_->daily.s;
  Using use{s};
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::int64_t seconds = sqlite3_column_int64(s, 2);
    // The query already leaves out negative seconds, so only the upper bound is checked here.
    if (seconds > INT32_MAX) continue;
    out.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1), static_cast<std::int32_t>(seconds),
                   sqlite3_column_int(s, 3) != 0});
  }
  if (rc != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_);
    out.clear();
    return false;
  }
  return true;
}

}  // namespace tav
