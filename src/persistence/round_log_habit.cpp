// What the daily streak, the calendar, the badges and today's pick read from the round log, and
// the badges it keeps. Rows a hand edit put out of range are left out, as every reader does.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "persistence/round_log.h"
#include "util/utf8_path.h"

namespace tav {

namespace {

struct Query {
  sqlite3_stmt* s = nullptr;
  Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

// The local day of a moment (UTC seconds `t`, offset `o` in minutes), rounded down also before 1970.
#define TAV_LOCAL_DAY(t, o) \
  "((" t " + " o " * 60) - (((" t " + " o " * 60) % 86400) + 86400) % 86400) / 86400"

// The last moment the records' dates can hold, 9999-12-31T23:59:59Z: a hand-edited time past it
// is left out like any value out of range.
#define TAV_LAST_MOMENT "253402300799"

constexpr const char* kTrainedDays =
    "SELECT day, sum(attempts), sum(runs) FROM ("
    " SELECT " TAV_LOCAL_DAY("ended_utc", "utc_offset_min") " AS day, 1 AS attempts, 0 AS runs FROM attempts"
    "  WHERE abandoned = 0 AND result IS NOT NULL AND ended_utc BETWEEN 0 AND " TAV_LAST_MOMENT
    "  AND utc_offset_min BETWEEN -1080 AND 1080"
    "  AND level_id BETWEEN 0 AND 25"
    " UNION ALL"
    " SELECT " TAV_LOCAL_DAY("at_utc", "utc_offset_min") ", 0, 1 FROM daily_runs"
    "  WHERE at_utc BETWEEN 0 AND " TAV_LAST_MOMENT " AND seconds >= 0 AND utc_offset_min BETWEEN -1080 AND 1080"
    ") GROUP BY day ORDER BY day";
#undef TAV_LOCAL_DAY
#undef TAV_LAST_MOMENT

// Nothing kept yet: a read finds nothing and leaves no file behind.
bool NoFileYet(sqlite3* db, const std::string& path) {
  std::error_code ec;
  return !db && !std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(path), ec));
}

}  // namespace

bool RoundLog::TrainedDays(std::vector<TrainedDay>& out) {
  out.clear();
  if (NoFileYet(db_, path_)) return true;
  if (!EnsureOpen()) return false;
  Query q(db_, kTrainedDays);
  if (!q) return false;
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(q.s, 0), sqlite3_column_int(q.s, 1), sqlite3_column_int(q.s, 2)});
  return rc == SQLITE_DONE;
}

bool RoundLog::Facts(int levels, HabitFacts& out) {
  out = {};
  out.bestByLevel.assign(static_cast<std::size_t>(std::max(levels, 0)), std::nullopt);
  if (NoFileYet(db_, path_)) return true;
  if (!EnsureOpen()) return false;
  Query best(db_,
             "SELECT level_id, min(result), count(*) FROM attempts WHERE abandoned = 0 AND result IS NOT NULL "
             "AND level_id BETWEEN 0 AND 25 GROUP BY level_id");
  if (!best) return false;
  int rc;
  while ((rc = sqlite3_step(best.s)) == SQLITE_ROW) {
    const int level = sqlite3_column_int(best.s, 0);
    out.finishedAttempts += sqlite3_column_int64(best.s, 2);
    if (level >= 0 && level < levels) out.bestByLevel[static_cast<std::size_t>(level)] = sqlite3_column_int(best.s, 1);
  }
  if (rc != SQLITE_DONE) return false;
  Query record(db_,
               "SELECT EXISTS(SELECT 1 FROM daily_runs r WHERE r.record = 1 AND r.seconds >= 0 AND EXISTS("
               " SELECT 1 FROM daily_runs e WHERE e.id < r.id AND e.seconds >= 1 AND e.seconds < r.seconds))");
  if (!record || sqlite3_step(record.s) != SQLITE_ROW) return false;
  out.dailyRecordBeaten = sqlite3_column_int(record.s, 0) != 0;
  return true;
}

bool RoundLog::LastFinished(int levels, std::int64_t beforeUtc, std::vector<std::optional<std::int64_t>>& out) {
  out.assign(static_cast<std::size_t>(std::max(levels, 0)), std::nullopt);
  if (NoFileYet(db_, path_)) return true;
  if (!EnsureOpen()) return false;
  // An attempt the history brought has no time: it was played before anything the log timed.
  Query q(db_,
          "SELECT level_id, max(coalesce(ended_utc, 0)) FROM attempts WHERE abandoned = 0 AND result IS NOT NULL "
          "AND level_id BETWEEN 0 AND 25 AND coalesce(ended_utc, 0) < ?1 GROUP BY level_id");
  if (!q) return false;
  sqlite3_bind_int64(q.s, 1, beforeUtc);
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    const int level = sqlite3_column_int(q.s, 0);
    if (level >= 0 && level < levels) out[static_cast<std::size_t>(level)] = sqlite3_column_int64(q.s, 1);
  }
  return rc == SQLITE_DONE;
}

std::vector<EarnedBadge> RoundLog::Badges() {
  std::vector<EarnedBadge> out;
  if (!NoFileYet(db_, path_) && EnsureOpen() && options_.schemaVersion >= 5) {
    Query q(db_,
            "SELECT id, earned_utc, utc_offset_min FROM badges WHERE earned_utc BETWEEN 0 AND 253402300799 "
            "AND utc_offset_min BETWEEN -1080 AND 1080 ORDER BY earned_utc, rowid");
    while (q && sqlite3_step(q.s) == SQLITE_ROW) {
      const unsigned char* id = sqlite3_column_text(q.s, 0);
      out.push_back({id ? reinterpret_cast<const char*>(id) : "", sqlite3_column_int64(q.s, 1), sqlite3_column_int(q.s, 2)});
    }
  }
  for (const EarnedBadge& b : badgesInMemory_)
    if (std::none_of(out.begin(), out.end(), [&](const EarnedBadge& o) { return o.id == b.id; })) out.push_back(b);
  return out;
}

bool RoundLog::Earn(const std::string& id, std::int64_t atUtc, int utcOffsetMinutes) {
  const bool inMemory =
      std::any_of(badgesInMemory_.begin(), badgesInMemory_.end(), [&](const EarnedBadge& b) { return b.id == id; });
  if (EnsureOpen() && options_.schemaVersion >= 5) {
    Query q(db_, "INSERT INTO badges(id, earned_utc, utc_offset_min) VALUES(?1, ?2, ?3) ON CONFLICT(id) DO NOTHING");
    if (q) {
      sqlite3_bind_text(q.s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(q.s, 2, std::max<std::int64_t>(atUtc, 0));
      sqlite3_bind_int(q.s, 3, std::clamp(utcOffsetMinutes, -1080, 1080));
      if (sqlite3_step(q.s) == SQLITE_DONE) {
        const bool added = sqlite3_changes(db_) > 0;
        if (added && inMemory) return false;  // it was earned earlier in this run, while the log was busy
        return added;
      }
      Problem("badge", "cannot keep a badge in " + path_ + ": " + sqlite3_errmsg(db_));
    }
  }
  if (inMemory) return false;
  badgesInMemory_.push_back({id, atUtc, utcOffsetMinutes});
  return true;
}

}  // namespace tav
