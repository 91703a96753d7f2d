#include "persistence/round_log.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "persistence/record_files.h"
#include "util/printable.h"
#include "util/utf8_path.h"
#include "persistence/achievements_data.h"

namespace tav {

namespace {

// Far more than any player leaves waiting in one run; beyond it the oldest go.
constexpr std::size_t kMaxWaiting = 10000;
constexpr int kBusyTimeoutMs = 100;

// The part of the player's day an attempt began in, from its row `a` (4 without a time).
#define TAV_DAY_PART(a)                                                                       \
  "(CASE WHEN " a ".started_utc IS NULL OR " a ".utc_offset_min IS NULL THEN 4 ELSE ((" a \
  ".started_utc + " a ".utc_offset_min * 60) % 86400 + 86400) % 86400 / 21600 END)"

#ifdef __EMSCRIPTEN__
// In the page the files live in memory, and the browser's storage gets a copy of the folder made
// between two frames, file by file, from moments that can differ by a frame: a WAL stored from
// another moment than its database (one just checkpointed, say) would bring back pages that do
// not belong to it, and the page has no shared memory for a WAL's index anyway. A rollback
// journal exists only while a write is under way, and a write never spans two frames, so what is
// stored is always the one whole database file (and, after a crash inside a write, its journal
// with it, which the next start rolls back). The page's file system has no power to cut and no
// second process, so WAL's gains are not to be had there.
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif
// The files SQLite keeps beside a database.
constexpr const char* kSidecars[] = {"-wal", "-journal", "-shm"};

// The schema, one step per version: step i builds version i + 1 from version i.
const char* const kMigrations[] = {
    // 1: attempts and their rounds.
    "CREATE TABLE attempts("
    " id INTEGER PRIMARY KEY,"
    " level_id INTEGER NOT NULL CHECK(level_id BETWEEN 0 AND 25),"
    " started_utc INTEGER CHECK(started_utc >= 0),"
    " ended_utc INTEGER CHECK(ended_utc >= started_utc),"
    " utc_offset_min INTEGER CHECK(utc_offset_min BETWEEN -1080 AND 1080),"
    " rounds_asked INTEGER CHECK(rounds_asked BETWEEN 1 AND 20),"
    " result INTEGER CHECK(result BETWEEN -2147483648 AND 2147483647),"
    " target INTEGER CHECK(target BETWEEN -2147483648 AND 2147483647),"
    " passed INTEGER CHECK(passed IN (0, 1)),"
    " abandoned INTEGER NOT NULL CHECK(abandoned IN (0, 1)),"
    " countdown INTEGER CHECK(countdown IN (0, 1)),"
    " input TEXT CHECK(input IN ('touch', 'mouse', 'key')),"
    " game_version TEXT,"
    " history_index INTEGER UNIQUE CHECK(history_index >= 0)"
    ") STRICT;"
    "CREATE TABLE rounds("
    " attempt_id INTEGER NOT NULL REFERENCES attempts(id) ON DELETE CASCADE,"
    " round INTEGER NOT NULL CHECK(round BETWEEN 1 AND 20),"
    " result INTEGER NOT NULL CHECK(result BETWEEN -2147483648 AND 2147483647),"
    " seconds REAL NOT NULL CHECK(seconds >= 0),"
    " failed INTEGER NOT NULL CHECK(failed IN (0, 1)),"
    " interrupted INTEGER NOT NULL CHECK(interrupted IN (0, 1)),"
    " penalty INTEGER CHECK(penalty BETWEEN -2147483648 AND 2147483647),"
    " PRIMARY KEY(attempt_id, round)"
    ") STRICT, WITHOUT ROWID;",
    // 2: the history's entries from before the log, attempts the history lost, and the daily
    // test's runs.
    "ALTER TABLE attempts ADD COLUMN imported INTEGER NOT NULL DEFAULT 0 CHECK(imported IN (0, 1));"
    "ALTER TABLE attempts ADD COLUMN left_history INTEGER NOT NULL DEFAULT 0 CHECK(left_history IN (0, 1));"
    "CREATE TABLE daily_runs("
    " id INTEGER PRIMARY KEY,"
    " at_utc INTEGER NOT NULL CHECK(at_utc >= 0),"
    " utc_offset_min INTEGER NOT NULL CHECK(utc_offset_min BETWEEN -1080 AND 1080),"
    " seconds INTEGER NOT NULL CHECK(seconds BETWEEN 0 AND 2147483647),"
    " record INTEGER NOT NULL CHECK(record IN (0, 1)),"
    " game_version TEXT"
    ") STRICT;",
    // 3: what the statistics read, kept as the rows arrive: the attempts of a level by id and by
    // time, and every result counted by level, kind (0 a finished attempt, 1 a round, 2 a failed
    // round), part of the player's day (0 night, 1 morning, 2 afternoon, 3 evening from midnight
    // in six-hour steps; 4 unknown, for an attempt the history brought without a time) and
    // value. Abandoned attempts count only for their rounds.
    "CREATE INDEX attempts_by_level ON attempts(level_id);"
    "CREATE INDEX attempts_by_level_ended ON attempts(level_id, ended_utc);"
    "CREATE TABLE result_counts("
    " level_id INTEGER NOT NULL,"
    " kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)),"
    " day_part INTEGER NOT NULL CHECK(day_part BETWEEN 0 AND 4),"
    " value INTEGER NOT NULL,"
    " n INTEGER NOT NULL,"
    " PRIMARY KEY(level_id, kind, day_part, value)"
    ") STRICT, WITHOUT ROWID;"
    "CREATE TRIGGER count_attempt AFTER INSERT ON attempts"
    " WHEN NEW.abandoned = 0 AND NEW.result IS NOT NULL BEGIN"
    " INSERT INTO result_counts VALUES(NEW.level_id, 0, " TAV_DAY_PART("NEW") ", NEW.result, 1)"
    "  ON CONFLICT DO UPDATE SET n = n + 1;"
    " END;"
    "CREATE TRIGGER count_round AFTER INSERT ON rounds BEGIN"
    " INSERT INTO result_counts SELECT a.level_id, NEW.failed + 1, " TAV_DAY_PART("a") ", NEW.result, 1"
    "  FROM attempts a WHERE a.id = NEW.attempt_id ON CONFLICT DO UPDATE SET n = n + 1;"
    " END;"
    // A hand edit that deletes rows takes them out of the counts too: an attempt's rounds go
    // first, while their attempt still says where they were counted.
    "CREATE TRIGGER uncount_round AFTER DELETE ON rounds BEGIN"
    " UPDATE result_counts SET n = n - 1 WHERE (level_id, kind, day_part, value) ="
    "  (SELECT a.level_id, OLD.failed + 1, " TAV_DAY_PART("a") ", OLD.result FROM attempts a WHERE a.id = OLD.attempt_id);"
    " END;"
    "CREATE TRIGGER uncount_attempt BEFORE DELETE ON attempts BEGIN"
    " DELETE FROM rounds WHERE attempt_id = OLD.id;"
    " UPDATE result_counts SET n = n - 1 WHERE OLD.abandoned = 0 AND OLD.result IS NOT NULL"
    "  AND level_id = OLD.level_id AND kind = 0 AND day_part = " TAV_DAY_PART("OLD") " AND value = OLD.result;"
    " END;"
    "INSERT INTO result_counts SELECT level_id, 0, " TAV_DAY_PART("attempts") ", result, count(*) FROM attempts"
    " WHERE abandoned = 0 AND result IS NOT NULL GROUP BY 1, 3, 4;"
    "INSERT INTO result_counts SELECT a.level_id, r.failed + 1, " TAV_DAY_PART("a") ", r.result, count(*)"
    " FROM rounds r JOIN attempts a ON a.id = r.attempt_id GROUP BY 1, 2, 3, 4;",
    // 4: finished attempts the group's score service has not acknowledged yet, oldest first:
    // each goes when the service answers again (a resend counts once there, by its id).
    "CREATE TABLE unsent_scores("
    " attempt TEXT PRIMARY KEY CHECK(length(attempt) BETWEEN 8 AND 64),"
    " level_id INTEGER NOT NULL CHECK(level_id BETWEEN -1 AND 25),"
    " day TEXT NOT NULL CHECK(length(day) = 10),"
    " result INTEGER NOT NULL CHECK(result BETWEEN -2147483648 AND 2147483647),"
    " rounds TEXT NOT NULL,"
    " game_version TEXT NOT NULL,"
    " queued INTEGER NOT NULL"
    ") STRICT;",
    // 5: the badges the player has earned, each once: its id, when, and the player's offset then.
    "CREATE TABLE badges("
    " id TEXT PRIMARY KEY CHECK(length(id) BETWEEN 1 AND 40),"
    " earned_utc INTEGER NOT NULL CHECK(earned_utc >= 0),"
    " utc_offset_min INTEGER NOT NULL CHECK(utc_offset_min BETWEEN -1080 AND 1080)"
    ") STRICT;",
    // 6: the counts follow a hand edit that changes a row as well: an attempt's level, result,
    // time, offset or id moves it (and its rounds) from where it was counted to where it now
    // belongs, and so does a round's attempt, result or fail. A round counts while its attempt
    // exists, so an attempt that comes in after its rounds counts them too. The counts are made
    // again from the rows, as an earlier game's edits may have left them behind.
    "DROP TRIGGER count_attempt;"
    "CREATE TRIGGER count_attempt AFTER INSERT ON attempts BEGIN"
    " INSERT INTO result_counts SELECT NEW.level_id, 0, " TAV_DAY_PART("NEW") ", NEW.result, 1"
    "  WHERE NEW.abandoned = 0 AND NEW.result IS NOT NULL ON CONFLICT DO UPDATE SET n = n + 1;"
    " INSERT INTO result_counts SELECT NEW.level_id, failed + 1, " TAV_DAY_PART("NEW") ", result, count(*)"
    "  FROM rounds WHERE attempt_id = NEW.id GROUP BY 2, 4 ON CONFLICT DO UPDATE SET n = n + excluded.n;"
    " END;"
    "CREATE TRIGGER recount_attempt AFTER UPDATE OF id, level_id, started_utc, utc_offset_min, result, abandoned"
    " ON attempts BEGIN"
    " UPDATE result_counts SET n = n - 1 WHERE OLD.abandoned = 0 AND OLD.result IS NOT NULL"
    "  AND level_id = OLD.level_id AND kind = 0 AND day_part = " TAV_DAY_PART("OLD") " AND value = OLD.result;"
    " INSERT INTO result_counts SELECT NEW.level_id, 0, " TAV_DAY_PART("NEW") ", NEW.result, 1"
    "  WHERE NEW.abandoned = 0 AND NEW.result IS NOT NULL ON CONFLICT DO UPDATE SET n = n + 1;"
    " UPDATE result_counts SET n = n - (SELECT count(*) FROM rounds r WHERE r.attempt_id = OLD.id"
    "   AND r.failed + 1 = result_counts.kind AND r.result = result_counts.value)"
    "  WHERE level_id = OLD.level_id AND kind IN (1, 2) AND day_part = " TAV_DAY_PART("OLD") ""
    "  AND (kind, value) IN (SELECT failed + 1, result FROM rounds WHERE attempt_id = OLD.id);"
    " INSERT INTO result_counts SELECT NEW.level_id, failed + 1, " TAV_DAY_PART("NEW") ", result, count(*)"
    "  FROM rounds WHERE attempt_id = NEW.id GROUP BY 2, 4 ON CONFLICT DO UPDATE SET n = n + excluded.n;"
    " END;"
    "CREATE TRIGGER recount_round AFTER UPDATE OF attempt_id, result, failed ON rounds BEGIN"
    " UPDATE result_counts SET n = n - 1 WHERE (level_id, kind, day_part, value) ="
    "  (SELECT a.level_id, OLD.failed + 1, " TAV_DAY_PART("a") ", OLD.result FROM attempts a WHERE a.id = OLD.attempt_id);"
    " INSERT INTO result_counts SELECT a.level_id, NEW.failed + 1, " TAV_DAY_PART("a") ", NEW.result, 1"
    "  FROM attempts a WHERE a.id = NEW.attempt_id ON CONFLICT DO UPDATE SET n = n + 1;"
    " END;"
    "DELETE FROM result_counts;"
    "INSERT INTO result_counts SELECT level_id, 0, " TAV_DAY_PART("attempts") ", result, count(*) FROM attempts"
    " WHERE abandoned = 0 AND result IS NOT NULL GROUP BY 1, 3, 4;"
    "INSERT INTO result_counts SELECT a.level_id, r.failed + 1, " TAV_DAY_PART("a") ", r.result, count(*)"
    " FROM rounds r JOIN attempts a ON a.id = r.attempt_id GROUP BY 1, 2, 3, 4;",
    // 7: attempts played with the colour assist changing what the level showed (its signs
    // beside the colours, its shades told apart by lightness).
    "ALTER TABLE attempts ADD COLUMN colour_assist INTEGER NOT NULL DEFAULT 0 CHECK(colour_assist IN (0, 1));",
    // 8: what each round was played with (a round played by keys moved a focus before its press,
    // which takes time); NULL for the rounds kept before.
    "ALTER TABLE rounds ADD COLUMN input TEXT CHECK(input IN ('touch', 'mouse', 'key'));",
};
#undef TAV_DAY_PART
static_assert(std::size(kMigrations) == RoundLog::kSchemaVersion);

// The tables each version has.
int TablesOf(int version) { return version >= 5 ? 6 : version >= 4 ? 5 : version >= 3 ? 4 : version >= 2 ? 3 : 2; }

bool Transient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL || primary == SQLITE_READONLY ||
         primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_NOMEM;
}
bool Damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One statement, finalized when it goes.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt(Stmt&& o) noexcept : s(o.s) { o.s = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    std::swap(s, o.s);
    return *this;
  }
  ~Stmt() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
  // Runs a statement that returns no rows (or ignores them), and resets it for the next use.
  int Run() {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    const int reset = sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : (reset != SQLITE_OK ? reset : rc);
  }
};

template <class T>
void BindOpt(sqlite3_stmt* s, int i, const std::optional<T>& v) {
  if (const T* p = v ? &*v : nullptr) {
    sqlite3_bind_int64(s, i, static_cast<std::int64_t>(*p));
  } else {
    sqlite3_bind_null(s, i);
  }
}
void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// The single value of a pragma or a count: SQLITE_OK with the value, or the error.
int ReadInt(sqlite3* db, const char* sql, std::int64_t& out) {
  Stmt st(db, sql);
  if (!st) return sqlite3_errcode(db);
  const int rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(st.s, 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}
int ReadText(sqlite3* db, const char* sql, std::string& out) {
  Stmt st(db, sql);
  if (!st) return sqlite3_errcode(db);
  const int rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}
constexpr int kCheckLimit = 100;
// SQLite's quick check: `damage` is the first problem of the file's structure, and values that
// only break a CHECK or NOT NULL rule of the schema are counted apart.
int QuickCheck(sqlite3* db, std::string& damage, int& outOfRange, bool full = false) {
  Stmt st(db, full ? "PRAGMA integrity_check(100)" : "PRAGMA quick_check(100)");
  if (!st) return sqlite3_errcode(db);
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    const std::string line = t ? reinterpret_cast<const char*>(t) : "";
    if (line == "ok") continue;
    if (line.rfind("CHECK constraint failed", 0) == 0 || line.rfind("NULL value in", 0) == 0) {
      ++outOfRange;
    } else if (damage.empty()) {
      damage = line;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(path), ec));
}

// Our tables, counted.
int CountOurTables(sqlite3* db, std::int64_t& n) {
  return ReadInt(db,
                 "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('attempts', 'rounds', "
                 "'daily_runs', 'result_counts', 'unsent_scores', 'badges')",
                 n);
}

RoundLog* g_active = nullptr;

}  // namespace

const char* InputKindName(InputKind kind) {
  switch (kind) {
    case InputKind::Touch: return "touch";
    case InputKind::Mouse: return "mouse";
    case InputKind::Key: return "key";
  }
  return "touch";
}

struct RoundLog::Statements {
  Stmt begin, commit, rollback, insertAttempt, insertRound, dropPlaceholder, insertRun;
};

RoundLog* RoundLog::Active() { return g_active; }
void RoundLog::SetActive(RoundLog* log) { g_active = log; }

RoundLog::RoundLog(std::string directory, Options options)
    : directory_(std::move(directory)), path_(directory_ + "/" + kFileName), options_(std::move(options)) {
  // A log comes into being with the first thing to keep in it: a game that only starts leaves
  // no file behind.
  if (Exists(path_)) EnsureOpen();
}

RoundLog::~RoundLog() {
  if (g_active == this) g_active = nullptr;
  if (!waiting_.empty() && EnsureOpen()) Flush();
  if (db_) {
    // A clean close leaves one whole file: the WAL goes into it and is removed.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  Close();
}

void RoundLog::Problem(const std::string& cause, const std::string& line) {
  if (std::find(problemsLogged_.begin(), problemsLogged_.end(), cause) != problemsLogged_.end()) return;
  problemsLogged_.push_back(cause);
  if (options_.log) options_.log(Printable("round log: " + line));
}

void RoundLog::Close() {
  st_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool RoundLog::EnsureOpen() {
  if (off_) return false;
  if (db_) return true;
  OpenDatabase();
  return db_ != nullptr;
}

void RoundLog::SetAside(const std::string& why) {
  Close();
  std::string error;
  std::optional<std::string> moved = MoveAside(path_, &error);
  if (!moved) {
    Problem("aside", path_ + " " + why + ", and it cannot be moved aside (" + error + "); rounds are not kept in this run");
    off_ = true;
    return;
  }
  // Its WAL or journal belongs to it (a new log must never take one up); the shared-memory index
  // is rebuilt from them.
  std::error_code ec;
  for (const char* side : {"-wal", "-journal"})
    if (Exists(path_ + side)) std::filesystem::rename(PathFromUtf8(path_ + side), PathFromUtf8(*moved + side), ec);
  std::filesystem::remove(PathFromUtf8(path_ + "-shm"), ec);
  Problem("aside:" + why, path_ + " " + why + "; it is kept as " + *moved + " and a new round log is started");
}

void RoundLog::OpenDatabase() {
  for (int tries = 0; tries < 3 && !off_; ++tries)
    if (OpenOnce() != OpenStep::kAgain) return;
}

// Opens the file and reads its schema version; a file that is not ours, or damaged, is set aside
// and tried again with a new one.
RoundLog::OpenStep RoundLog::OpenOnce() {
  if (std::optional<std::string> kind = SpecialFileKind(path_)) {
    Problem("special", path_ + " is " + *kind + ", not a database file; it is left as it is and rounds are not kept in this run");
    off_ = true;
    return OpenStep::kDone;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(PathFromUtf8(path_), ec) &&
      std::filesystem::file_size(PathFromUtf8(path_), ec) == 0 && !ec && !Exists(path_ + "-wal"))
    Problem("empty", path_ + " was empty; a new round log is started in it");
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) {
    Problem("open", "cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) +
                        "; rounds wait in memory");
    Close();
    return OpenStep::kDone;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  std::int64_t version = 0;
  rc = ReadInt(db_, "PRAGMA user_version", version);
  if (Damage(rc)) {
    SetAside("is not an SQLite database");
    return OpenStep::kAgain;
  }
  if (rc != SQLITE_OK) {
    Problem("read", "cannot read " + path_ + ": " + sqlite3_errmsg(db_) + "; rounds wait in memory");
    Close();
    return OpenStep::kDone;
  }
  if (version > kSchemaVersion || version < 0) {
    Problem("newer", path_ + " has schema version " + std::to_string(version) + ", newer than this game's " +
                         std::to_string(kSchemaVersion) + "; it is left as it is and rounds are not kept in this run");
    off_ = true;
    Close();
    return OpenStep::kDone;
  }
  std::int64_t any = 0;
  if (version == 0) {
    // Before anything is changed in it: a file of another program is kept as it was.
    rc = ReadInt(db_, "SELECT count(*) FROM sqlite_schema", any);
    if (rc == SQLITE_OK && any > 0) {
      SetAside("holds another program's tables");
      return OpenStep::kAgain;
    }
  }
  return Settle(version);
}

// Brings an open file of schema `version` into use: journal mode, checks, migration, statements.
RoundLog::OpenStep RoundLog::Settle(std::int64_t version) {
  std::int64_t tables = 0;
  std::string mode;
  int rc = ReadText(db_, (std::string("PRAGMA journal_mode = ") + kJournalMode).c_str(), mode);
  if (Damage(rc)) {
    SetAside("is damaged");
    return OpenStep::kAgain;
  }
  if (rc != SQLITE_OK || mode != kJournalMode) {
    Problem("locked", "cannot use " + path_ + " (" + (rc != SQLITE_OK ? sqlite3_errmsg(db_) : "journal mode " + mode) +
                          "); rounds wait in memory");
    Close();
    return OpenStep::kDone;
  }
  Exec(db_, "PRAGMA synchronous = NORMAL");
  Exec(db_, "PRAGMA foreign_keys = ON");
  std::string damage;
  int outOfRange = 0;
  rc = QuickCheck(db_, damage, outOfRange);
  if (Damage(rc) || (rc == SQLITE_OK && !damage.empty())) {
    SetAside("is damaged (" + (rc == SQLITE_OK ? damage : std::string(sqlite3_errmsg(db_))) + ")");
    return OpenStep::kAgain;
  }
  if (rc != SQLITE_OK) {
    Problem("locked", "cannot use " + path_ + " (" + sqlite3_errmsg(db_) + "); rounds wait in memory");
    Close();
    return OpenStep::kDone;
  }
  // Values a hand edit put past the schema's checks: the rows stay, the export leaves them out.
  if (outOfRange > 0)
    Problem("range", path_ + " holds " + std::to_string(outOfRange) +
                         (outOfRange >= kCheckLimit ? " or more" : "") +
                         " values out of range; their rows are kept but left out of what is read");
  if (version != 0) {
    rc = CountOurTables(db_, tables);
    if (rc == SQLITE_OK && tables != TablesOf(static_cast<int>(version))) {
      SetAside("lacks a table of its schema version " + std::to_string(version));
      return OpenStep::kAgain;
    }
  }
  if (version < options_.schemaVersion && !Migrate(static_cast<int>(version))) {
    Close();
    return OpenStep::kDone;
  }
  if (!Prepare()) {
    SetAside("does not have the tables of its schema version");
    return OpenStep::kAgain;
  }
  sqlite3_wal_hook(db_, &RoundLog::OnWal, this);
  return OpenStep::kDone;
}

bool RoundLog::Migrate(int from) {
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
    Problem("locked", "cannot use " + path_ + " (" + sqlite3_errmsg(db_) + "); rounds wait in memory");
    return false;
  }
  for (int v = from; v < options_.schemaVersion; ++v) {
    if (Exec(db_, kMigrations[v]) != SQLITE_OK) {
      Problem("migrate", "cannot bring " + path_ + " to schema version " + std::to_string(v + 1) + ": " +
                             sqlite3_errmsg(db_) + "; rounds wait in memory");
      Exec(db_, "ROLLBACK");
      return false;
    }
  }
  // The pragma takes no parameter; the version is one of our own numbers.
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(options_.schemaVersion);
  if (Exec(db_, setVersion.c_str()) != SQLITE_OK || Exec(db_, "COMMIT") != SQLITE_OK) {
    Problem("migrate", "cannot bring " + path_ + " to schema version " + std::to_string(options_.schemaVersion) + ": " +
                           sqlite3_errmsg(db_) + "; rounds wait in memory");
    Exec(db_, "ROLLBACK");
    return false;
  }
  return true;
}

bool RoundLog::Prepare() {
  auto st = std::make_unique<Statements>();
  st->begin = Stmt(db_, "BEGIN IMMEDIATE");
  st->commit = Stmt(db_, "COMMIT");
  st->rollback = Stmt(db_, "ROLLBACK");
  const bool v2 = options_.schemaVersion >= 2;
  // Before version 7 the attempts had no mark for the colour assist (only tests build such a log).
  const bool v7 = options_.schemaVersion >= 7;
  st->insertAttempt = Stmt(db_, v7 ? "INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, "
                                     "result, target, passed, abandoned, countdown, input, game_version, history_index, "
                                     "colour_assist) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"
                                   : "INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, "
                                     "result, target, passed, abandoned, countdown, input, game_version, history_index) "
                                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
  st->insertRound = Stmt(db_, options_.schemaVersion >= 8
                                  ? "INSERT INTO rounds(attempt_id, round, result, seconds, failed, interrupted, penalty, "
                                    "input) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                                  : "INSERT INTO rounds(attempt_id, round, result, seconds, failed, interrupted, penalty) "
                                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (v2) {
    // An entry imported from the history (no rounds) gives way to the attempt that made it.
    st->dropPlaceholder = Stmt(db_,
                               "DELETE FROM attempts WHERE history_index = ?1 AND imported = 1 AND level_id = ?2 "
                               "AND result IS ?3");
    st->insertRun = Stmt(db_,
                         "INSERT INTO daily_runs(at_utc, utc_offset_min, seconds, record, game_version) "
                         "VALUES(?1, ?2, ?3, ?4, ?5)");
  }
  if (!st->begin || !st->commit || !st->rollback || !st->insertAttempt || !st->insertRound ||
      (v2 && (!st->dropPlaceholder || !st->insertRun)))
    return false;
  st_ = std::move(st);
  return true;
}

int RoundLog::OnWal(void* self, sqlite3* db, const char* name, int pages) {
  auto* log = static_cast<RoundLog*>(self);
  if (pages >= log->options_.checkpointPages) {
    log->StepHook(Step::Checkpoint);
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

int RoundLog::WriteAttempt(const LoggedAttempt& a) {
  Statements& s = *st_;
  StepHook(Step::Begin);
  int rc = s.begin.Run();
  if (rc != SQLITE_OK) return rc;
  auto fail = [&](int code) {
    s.rollback.Run();
    return code;
  };
  bool linked = a.historyIndex.has_value();
  const std::int64_t historyIndex = a.historyIndex.value_or(0);
  if (linked && s.dropPlaceholder) {
    sqlite3_stmt* d = s.dropPlaceholder.s;
    sqlite3_bind_int64(d, 1, historyIndex);
    sqlite3_bind_int(d, 2, a.levelId);
    BindOpt(d, 3, a.result);
    if ((rc = s.dropPlaceholder.Run()) != SQLITE_OK) return fail(rc);
  }
  StepHook(Step::Attempt);
  for (int pass = 0; pass < 2; ++pass) {
    sqlite3_stmt* i = s.insertAttempt.s;
    sqlite3_bind_int(i, 1, a.levelId);
    sqlite3_bind_int64(i, 2, a.startedUtc);
    sqlite3_bind_int64(i, 3, a.endedUtc);
    sqlite3_bind_int(i, 4, a.utcOffsetMinutes);
    sqlite3_bind_int(i, 5, a.roundsAskedFor);
    BindOpt(i, 6, a.result);
    sqlite3_bind_int(i, 7, a.target);
    sqlite3_bind_int(i, 8, a.passed ? 1 : 0);
    sqlite3_bind_int(i, 9, a.abandoned ? 1 : 0);
    sqlite3_bind_int(i, 10, a.countdown ? 1 : 0);
    sqlite3_bind_text(i, 11, InputKindName(a.input), -1, SQLITE_STATIC);
    BindText(i, 12, a.gameVersion);
    if (linked) {
      sqlite3_bind_int64(i, 13, historyIndex);
    } else {
      sqlite3_bind_null(i, 13);
    }
    if (sqlite3_bind_parameter_count(i) >= 14) sqlite3_bind_int(i, 14, a.colourAssist ? 1 : 0);
    rc = s.insertAttempt.Run();
    // Another attempt already stands for that history entry: this one is kept without the link.
    if (rc == SQLITE_CONSTRAINT_UNIQUE && linked) {
      linked = false;
      continue;
    }
    break;
  }
  if (rc != SQLITE_OK) return fail(rc);
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  for (const LoggedRound& r : a.rounds) {
    StepHook(Step::Round);
    sqlite3_stmt* i = s.insertRound.s;
    sqlite3_bind_int64(i, 1, id);
    sqlite3_bind_int(i, 2, r.round);
    sqlite3_bind_int(i, 3, r.result);
    sqlite3_bind_double(i, 4, r.seconds);
    sqlite3_bind_int(i, 5, r.failed ? 1 : 0);
    sqlite3_bind_int(i, 6, r.interrupted ? 1 : 0);
    BindOpt(i, 7, r.penalty);
    if (options_.schemaVersion >= 8) {
      if (r.input) sqlite3_bind_text(i, 8, InputKindName(*r.input), -1, SQLITE_STATIC);
      else sqlite3_bind_null(i, 8);
    }
    if ((rc = s.insertRound.Run()) != SQLITE_OK) return fail(rc);
  }
  StepHook(Step::Commit);
  if ((rc = s.commit.Run()) != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

int RoundLog::WriteRun(const LoggedDailyRun& r) {
  Statements& s = *st_;
  if (!s.insertRun) return SQLITE_OK;
  StepHook(Step::Begin);
  int rc = s.begin.Run();
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* i = s.insertRun.s;
  sqlite3_bind_int64(i, 1, r.atUtc);
  sqlite3_bind_int(i, 2, r.utcOffsetMinutes);
  sqlite3_bind_int(i, 3, r.seconds);
  sqlite3_bind_int(i, 4, r.record ? 1 : 0);
  BindText(i, 5, r.gameVersion);
  StepHook(Step::Attempt);
  if ((rc = s.insertRun.Run()) != SQLITE_OK) {
    s.rollback.Run();
    return rc;
  }
  StepHook(Step::Commit);
  if ((rc = s.commit.Run()) != SQLITE_OK) {
    s.rollback.Run();
    return rc;
  }
  return SQLITE_OK;
}

int RoundLog::WriteOne(const Waiting& w) { return w.attempt ? WriteAttempt(*w.attempt) : WriteRun(*w.run); }

bool RoundLog::Flush() {
  std::size_t done = 0;
  bool ok = true;
  while (done < waiting_.size()) {
    if (!EnsureOpen()) {
      ok = false;
      break;
    }
    const int rc = WriteOne(waiting_[done]);
    if (rc == SQLITE_OK) {
      ++done;
      continue;
    }
    if (Damage(rc)) {
      SetAside("is damaged (" + std::string(sqlite3_errstr(rc)) + ")");
      continue;  // into the new log
    }
    if (Transient(rc)) {
      Problem("write:" + std::to_string(rc & 0xff),
              "cannot write to " + path_ + " (" + sqlite3_errstr(rc) + "); rounds wait in memory and are written later");
      ok = false;
      break;
    }
    // A value the schema refuses would be refused every time: that one is left out.
    Problem("refused", "an attempt with values out of range was not written to " + path_ + " (" +
                           (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + ")");
    ++done;
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(done));
  return ok;
}

bool RoundLog::Write(LoggedAttempt attempt) {
  if (off_) return false;
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back({std::move(attempt), std::nullopt});
  return Flush();
}

bool RoundLog::Write(LoggedDailyRun run) {
  if (off_) return false;
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back({std::nullopt, std::move(run)});
  return Flush();
}

bool RoundLog::KeepUnsent(const UnsentScore& score) {
  if (!EnsureOpen() || options_.schemaVersion < 4) return false;
  std::string rounds;
  for (std::int32_t r : score.rounds) rounds += (rounds.empty() ? "" : ",") + std::to_string(r);
  Stmt st(db_, "INSERT INTO unsent_scores VALUES(?, ?, ?, ?, ?, ?, (SELECT coalesce(max(queued), 0) + 1 FROM unsent_scores))"
                  " ON CONFLICT(attempt) DO NOTHING");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, score.attempt.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 2, score.levelId);
  sqlite3_bind_text(st.s, 3, score.day.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 4, score.result);
  sqlite3_bind_text(st.s, 5, rounds.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 6, score.gameVersion.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st.s);
  if (rc != SQLITE_DONE) Problem("unsent", "cannot keep an attempt to send in " + path_ + ": " + sqlite3_errmsg(db_));
  return rc == SQLITE_DONE;
}

std::vector<UnsentScore> RoundLog::Unsent(std::size_t limit) {
  std::vector<UnsentScore> out;
  if (!EnsureOpen() || options_.schemaVersion < 4) return out;
  Stmt st(db_, "SELECT attempt, level_id, day, result, rounds, game_version FROM unsent_scores ORDER BY queued LIMIT ?");
  if (!st) return out;
  sqlite3_bind_int64(st.s, 1, static_cast<sqlite3_int64>(limit));
  while (sqlite3_step(st.s) == SQLITE_ROW) {
    UnsentScore u;
    const auto text = [&](int col) {
      const unsigned char* v = sqlite3_column_text(st.s, col);
      return v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
    };
    u.attempt = text(0);
    u.levelId = sqlite3_column_int(st.s, 1);
    u.day = text(2);
    u.result = sqlite3_column_int(st.s, 3);
    const std::string rounds = text(4);
    // A hand edit may leave anything here: what is no number is left out (the service then
    // refuses the attempt, which is dropped).
    std::size_t at = 0;
    while (at < rounds.size()) {
      std::size_t end = rounds.find(',', at);
      if (end == std::string::npos) end = rounds.size();
      std::int32_t v = 0;
      const char* b = rounds.data() + at;
      const char* e = rounds.data() + end;
      const auto [p, ec] = std::from_chars(b, e, v);
      if (b != e && ec == std::errc() && p == e) u.rounds.push_back(v);
      at = end + 1;
    }
    u.gameVersion = text(5);
    out.push_back(std::move(u));
  }
  return out;
}

bool RoundLog::SentScore(const std::string& attempt) {
  if (!EnsureOpen() || options_.schemaVersion < 4) return false;
  Stmt st(db_, "DELETE FROM unsent_scores WHERE attempt = ?");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, attempt.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

bool RoundLog::DropUnsent() {
  if (!EnsureOpen() || options_.schemaVersion < 4) return false;
  return Exec(db_, "DELETE FROM unsent_scores") == SQLITE_OK;
}

// Attempts whose history entry is gone or changed lose their link and are marked as having left
// the history; the entries still linked are noted in `linked`. False, rolled back, on a failure.
bool RoundLog::UnlinkChanged(const AchievementsData& history, std::size_t n, std::vector<bool>& linked,
                             Reconciled& out) {
  Stmt select(db_, "SELECT id, history_index, level_id, result FROM attempts WHERE history_index IS NOT NULL");
  Stmt unlink(db_, "UPDATE attempts SET history_index = NULL, left_history = 1 WHERE id = ?1");
  if (!select || !unlink) {
    Exec(db_, "ROLLBACK");
    return false;
  }
  std::vector<std::int64_t> gone;
  int rc;
  while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(select.s, 0);
    const std::int64_t index = sqlite3_column_int64(select.s, 1);
    const std::int64_t level = sqlite3_column_int64(select.s, 2);
    const bool hasResult = sqlite3_column_type(select.s, 3) != SQLITE_NULL;
    const std::int64_t result = sqlite3_column_int64(select.s, 3);
    const bool same = index >= 0 && static_cast<std::uint64_t>(index) < n &&
                      history.levelIds[static_cast<std::size_t>(index)] == level && hasResult &&
                      history.achievementsSortingIds[static_cast<std::size_t>(index)] == result;
    if (same) {
      linked[static_cast<std::size_t>(index)] = true;
    } else {
      gone.push_back(id);
    }
  }
  if (rc != SQLITE_DONE) {
    Exec(db_, "ROLLBACK");
    return false;
  }
  for (std::int64_t id : gone) {
    sqlite3_bind_int64(unlink.s, 1, id);
    if (unlink.Run() != SQLITE_OK) {
      Exec(db_, "ROLLBACK");
      return false;
    }
    ++out.marked;
  }
  return true;
}

// History entries no attempt is linked to come in as imported attempts. False, rolled back, on a
// failure.
bool RoundLog::ImportUnlinked(const AchievementsData& history, std::size_t n, const std::vector<bool>& linked,
                              Reconciled& out) {
  Stmt import(db_,
              "INSERT INTO attempts(level_id, result, abandoned, history_index, imported) VALUES(?1, ?2, 0, ?3, 1)");
  if (!import) {
    Exec(db_, "ROLLBACK");
    return false;
  }
  int skipped = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (linked[i]) continue;
    const std::int32_t level = history.levelIds[i];
    if (level < 0 || level > 25) {
      ++skipped;
      continue;
    }
    sqlite3_bind_int(import.s, 1, level);
    sqlite3_bind_int(import.s, 2, history.achievementsSortingIds[i]);
    sqlite3_bind_int64(import.s, 3, static_cast<std::int64_t>(i));
    if (import.Run() != SQLITE_OK) {
      Problem("import", "cannot import the history into " + path_ + ": " + sqlite3_errmsg(db_));
      Exec(db_, "ROLLBACK");
      return false;
    }
    ++out.imported;
  }
  if (skipped > 0)
    Problem("import-range", std::to_string(skipped) + " history entries with a level id outside 0..25 were not imported");
  return true;
}

RoundLog::Reconciled RoundLog::Reconcile(const AchievementsData& history) {
  Reconciled out;
  const std::size_t n = std::min({history.levelIds.size(), history.achievementsSortingIds.size(),
                                  history.achievementsTexts.size()});
  if (!db_ && !off_ && n == 0 && !Exists(path_)) {
    out.ok = true;  // nothing in either
    return out;
  }
  if (!EnsureOpen() || options_.schemaVersion < 2) return out;
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
    Problem("locked", "cannot use " + path_ + " (" + sqlite3_errmsg(db_) + "); the history is compared later");
    return out;
  }
  std::vector<bool> linked(n, false);
  if (!UnlinkChanged(history, n, linked, out)) return out;
  if (!ImportUnlinked(history, n, linked, out)) return Reconciled{};
  if (Exec(db_, "COMMIT") != SQLITE_OK) {
    Exec(db_, "ROLLBACK");
    return Reconciled{};
  }
  out.ok = true;
  return out;
}

bool RoundLog::Checkpoint() {
  if (!EnsureOpen()) return false;
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

bool RoundLog::CopyTo(const std::string& path, std::string* error) {
  if (!EnsureOpen()) {
    if (error) *error = "the round log is not open";
    return false;
  }
  Stmt vacuum(db_, "VACUUM INTO ?1");
  if (!vacuum) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  BindText(vacuum.s, 1, path);
  if (vacuum.Run() != SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool RoundLog::Replace(const std::string& bytes, std::string* error) {
  if (off_) {
    if (error) *error = "the round log is not written in this run";
    return false;
  }
  Close();
  if (!PutInPlace(path_, bytes, error)) {
    EnsureOpen();
    return false;
  }
  return EnsureOpen();
}

bool RoundLog::PutInPlace(const std::string& path, const std::string& bytes, std::string* error) {
  // The old database's WAL or journal goes first: laid over the new file, it would damage it.
  std::error_code ec;
  for (const char* side : kSidecars) {
    std::filesystem::remove(PathFromUtf8(path + side), ec);
    if (ec) {
      if (error) *error = "cannot remove " + path + side + ": " + ec.message();
      return false;
    }
  }
  WriteResult written = WriteFileAtomically(path, bytes);
  if (!written.ok && !written.replaced) {
    if (error) *error = written.error;
    return false;
  }
  return true;
}

namespace {

// Opens a log read-only, checked as far as reading needs: our tables, a version we know.
sqlite3* OpenForReading(const std::string& path, std::string& error, bool& missing, bool fullCheck) {
  missing = false;
  if (std::optional<std::string> kind = SpecialFileKind(path)) {
    error = path + " is " + *kind + ", not a database file";
    return nullptr;
  }
  if (!Exists(path)) {
    missing = true;
    return nullptr;
  }
  sqlite3* db = nullptr;
  // Opened for writing where it may be, though nothing is written: only then does the last
  // connection to close take SQLite's -wal and -shm files away again. Read-only elsewhere.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  }
  if (rc == SQLITE_OK) sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  auto failWith = [&](const std::string& what) -> sqlite3* {
    error = path + ": " + what;
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failWith(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_busy_timeout(db, 1000);
  std::int64_t version = 0;
  rc = ReadInt(db, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) return failWith(Damage(rc) ? "not an SQLite database" : sqlite3_errmsg(db));
  if (version < 1 || version > RoundLog::kSchemaVersion)
    return failWith(version > RoundLog::kSchemaVersion
                        ? "schema version " + std::to_string(version) + " is newer than this tool's " +
                              std::to_string(RoundLog::kSchemaVersion)
                        : "not a round log (schema version " + std::to_string(version) + ")");
  std::int64_t tables = 0;
  rc = CountOurTables(db, tables);
  if (rc != SQLITE_OK) return failWith(sqlite3_errmsg(db));
  if (tables != TablesOf(static_cast<int>(version))) return failWith("a table of the round log is missing");
  if (fullCheck) {
    std::string damage;
    int outOfRange = 0;
    rc = QuickCheck(db, damage, outOfRange, true);
    if (rc != SQLITE_OK) return failWith(sqlite3_errmsg(db));
    if (!damage.empty()) return failWith("damaged (" + damage + ")");
  }
  return db;
}

bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

RoundLog::Read RoundLog::ReadRounds(const std::string& directory, std::optional<int> level,
                                    const std::function<void(const RoundRow&)>& row) {
  Read out;
  const std::string path = directory + "/" + kFileName;
  sqlite3* db = OpenForReading(path, out.error, out.missing, false);
  if (!db) {
    out.ok = out.missing;
    return out;
  }
  {
    // A log from before the colour assist was marked has no column for it: none was assisted. One
    // from before the rounds said what played them reads as not saying it.
    std::int64_t version = 0;
    ReadInt(db, "PRAGMA user_version", version);
    const std::string sql =
        std::string("SELECT a.id, a.level_id, a.started_utc, a.ended_utc, a.utc_offset_min, a.rounds_asked, a.result, "
                    "a.target, a.passed, a.abandoned, a.countdown, a.input, a.game_version, a.history_index, "
                    "r.round, r.result, r.seconds, r.failed, r.interrupted, r.penalty, ") +
        (version >= 7 ? "a.colour_assist, " : "0, ") + (version >= 8 ? "r.input " : "NULL ") +
        "FROM rounds r JOIN attempts a ON a.id = r.attempt_id "
        "WHERE ?1 IS NULL OR a.level_id = ?1 ORDER BY a.id, r.round";
    Stmt st(db, sql.c_str());
    if (!st) {
      out.error = path + ": " + sqlite3_errmsg(db);
      sqlite3_close_v2(db);
      return out;
    }
    if (level) sqlite3_bind_int(st.s, 1, *level);
    int rc;
    constexpr std::int64_t i32min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      sqlite3_stmt* s = st.s;
      auto isInt = [&](int c) { return sqlite3_column_type(s, c) == SQLITE_INTEGER; };
      auto i64 = [&](int c) { return sqlite3_column_int64(s, c); };
      // Every value the game writes, checked again: a hand-edited log may hold anything.
      const bool valid =
          isInt(1) && InRange(i64(1), 0, 25) && isInt(2) && i64(2) >= 0 && isInt(3) && i64(3) >= i64(2) && isInt(4) &&
          InRange(i64(4), -1080, 1080) && isInt(5) && InRange(i64(5), 1, 20) &&
          (sqlite3_column_type(s, 6) == SQLITE_NULL || (isInt(6) && InRange(i64(6), i32min, i32max))) && isInt(7) &&
          InRange(i64(7), i32min, i32max) && isInt(8) && InRange(i64(8), 0, 1) && isInt(9) && InRange(i64(9), 0, 1) &&
          isInt(10) && InRange(i64(10), 0, 1) && sqlite3_column_type(s, 11) == SQLITE_TEXT && isInt(14) &&
          InRange(i64(14), 1, 20) && isInt(15) && InRange(i64(15), i32min, i32max) &&
          sqlite3_column_type(s, 16) == SQLITE_FLOAT && sqlite3_column_double(s, 16) >= 0 &&
          sqlite3_column_double(s, 16) < 1e9 && isInt(17) && InRange(i64(17), 0, 1) && isInt(18) &&
          InRange(i64(18), 0, 1) &&
          (sqlite3_column_type(s, 19) == SQLITE_NULL || (isInt(19) && InRange(i64(19), i32min, i32max))) &&
          isInt(20) && InRange(i64(20), 0, 1);
      const std::string input = sqlite3_column_type(s, 11) == SQLITE_TEXT
                                    ? reinterpret_cast<const char*>(sqlite3_column_text(s, 11))
                                    : "";
      const bool inputShown = sqlite3_column_type(s, 21) == SQLITE_TEXT;
      const std::string roundInput = inputShown ? reinterpret_cast<const char*>(sqlite3_column_text(s, 21)) : "";
      const bool roundInputValid = sqlite3_column_type(s, 21) == SQLITE_NULL ||
                                   (inputShown && (roundInput == "touch" || roundInput == "mouse" || roundInput == "key"));
      if (!valid || !roundInputValid || (input != "touch" && input != "mouse" && input != "key")) {
        ++out.leftOut;
        continue;
      }
      RoundRow r;
      r.attemptId = i64(0);
      LoggedAttempt& a = r.attempt;
      a.levelId = static_cast<int>(i64(1));
      a.startedUtc = i64(2);
      a.endedUtc = i64(3);
      a.utcOffsetMinutes = static_cast<int>(i64(4));
      a.roundsAskedFor = static_cast<int>(i64(5));
      if (sqlite3_column_type(s, 6) != SQLITE_NULL) a.result = static_cast<std::int32_t>(i64(6));
      a.target = static_cast<std::int32_t>(i64(7));
      a.passed = i64(8) != 0;
      a.abandoned = i64(9) != 0;
      a.countdown = i64(10) != 0;
      a.input = input == "mouse" ? InputKind::Mouse : input == "key" ? InputKind::Key : InputKind::Touch;
      if (const unsigned char* v = sqlite3_column_text(s, 12)) a.gameVersion = reinterpret_cast<const char*>(v);
      if (sqlite3_column_type(s, 13) == SQLITE_INTEGER) a.historyIndex = i64(13);
      a.colourAssist = i64(20) != 0;
      r.round.round = static_cast<int>(i64(14));
      r.round.result = static_cast<std::int32_t>(i64(15));
      r.round.seconds = sqlite3_column_double(s, 16);
      r.round.failed = i64(17) != 0;
      r.round.interrupted = i64(18) != 0;
      if (sqlite3_column_type(s, 19) != SQLITE_NULL) r.round.penalty = static_cast<std::int32_t>(i64(19));
      if (inputShown)
        r.round.input = roundInput == "mouse" ? InputKind::Mouse : roundInput == "key" ? InputKind::Key : InputKind::Touch;
      row(r);
    }
    if (rc != SQLITE_DONE) {
      out.error = path + ": " + (Damage(rc) ? std::string("damaged (") + sqlite3_errmsg(db) + ")" : sqlite3_errmsg(db));
      sqlite3_reset(st.s);
      st = Stmt();
      sqlite3_close_v2(db);
      return out;
    }
  }
  sqlite3_close_v2(db);
  out.ok = true;
  return out;
}

bool RoundLog::CheckFile(const std::string& path, std::string* error) {
  std::string e;
  bool missing = false;
  sqlite3* db = OpenForReading(path, e, missing, true);
  if (!db) {
    if (error) *error = missing ? path + ": no such file" : e;
    return false;
  }
  sqlite3_close_v2(db);
  return true;
}

std::string UtcText(std::int64_t t) {
  using namespace std::chrono;
  const sys_seconds tp{seconds{t}};
  const sys_days day = floor<days>(tp);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> hms{tp - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long long>(hms.hours().count()), static_cast<long long>(hms.minutes().count()),
                static_cast<long long>(hms.seconds().count()));
  return buf;
}

std::string OffsetText(int minutes) {
  const int a = minutes < 0 ? -minutes : minutes;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

std::optional<int> ParseUtcOffset(std::string_view t) {
  if (t == "Z" || t == "z") return 0;
  if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || t[3] != ':') return std::nullopt;
  auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  if (!digit(1) || !digit(2) || !digit(4) || !digit(5)) return std::nullopt;
  const int h = (t[1] - '0') * 10 + (t[2] - '0');
  const int m = (t[4] - '0') * 10 + (t[5] - '0');
  if (m > 59 || h * 60 + m > 18 * 60) return std::nullopt;
  return (t[0] == '-' ? -1 : 1) * (h * 60 + m);
}

}  // namespace tav
