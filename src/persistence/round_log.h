#pragma once
// The round log: every round of every attempt, kept in an SQLite database beside the records
// (rounds.sqlite). The five records stay what they were and remain what progress and the history
// are made of; the log only adds what they drop (each round, when it was played, how).
//
// Tables (the schema's version is PRAGMA user_version, kSchemaVersion now):
//   attempts    one row per attempt: finished (it made a history entry), abandoned (left with
//               some rounds done) or imported (a history entry from before the log, no rounds,
//               no time). `history_index` links an attempt to its entry in the history.
//   rounds      one row per finished round of an attempt.
//   daily_runs  one row per daily test run.
//   unsent_scores  finished attempts the group's score service has not acknowledged yet.
//   badges      the badges earned, each once (round_log_habit.cpp).
//
// Writing: WAL with synchronous=NORMAL (in the page a rollback journal: see kJournalMode). An attempt is one transaction, written after its last
// round (or when it is left), so a killed process loses at most the attempt being written and a
// power cut at most the attempts of the last moments (those whose commits were not yet on disk
// when the WAL was last synced), never the database itself. A write that cannot happen (locked,
// disk full, read-only) keeps the attempt in memory and tries again with the next write; play
// and the records never wait for it or fail with it.
//
// Damage: a file that is not an SQLite database, or not ours, or damaged inside, is moved aside
// as rounds.sqlite.corrupt (then .corrupt.1, ...) and a new log is started. A newer schema than
// this game knows, or a link, a directory or another special file where the database belongs,
// is left as it is and nothing is written in this run. Every problem is logged once per cause.
//
// Reconciling with the history (which a restore, `tavrindo-save write` or a damaged history set
// aside can replace under the log): an attempt stays linked to history entry i while entry i has
// the attempt's level and result; otherwise it is kept, unlinked and marked as gone from the
// history (`left_history`). Every history entry that no attempt is linked to is imported as an
// attempt without rounds. So the log holds every entry of the history exactly once, in order,
// and never loses a round.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/record_types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tav {

enum class InputKind { Touch, Mouse, Key };
const char* InputKindName(InputKind kind);  // "touch", "mouse", "key"

struct LoggedRound {
  int round = 1;            // 1 for the attempt's first
  std::int32_t result = 0;  // hundredths, as reported (a failed round: the penalty)
  double seconds = 0;       // the round's clock, unrounded
  bool failed = false;
  bool interrupted = false;  // time was left out while the round ran
  std::optional<std::int32_t> penalty;  // the penalty counted, for a failed round
  // What ended the round: a finger, a mouse or a key (a round played by keys). None for a round
  // kept before the log said so.
  std::optional<InputKind> input{};
};

struct LoggedAttempt {
  int levelId = 0;
  std::int64_t startedUtc = 0;  // seconds since 1970, UTC
  std::int64_t endedUtc = 0;
  int utcOffsetMinutes = 0;     // the player's offset from UTC when the attempt began
  int roundsAskedFor = 5;
  std::optional<std::int32_t> result;  // the average; none for an abandoned attempt
  std::int32_t target = 0;
  bool passed = false;
  bool abandoned = false;
  bool countdown = true;
  InputKind input = InputKind::Touch;
  bool colourAssist = false;  // the colour assist changed what the level showed
  std::string gameVersion;
  std::optional<std::int64_t> historyIndex;  // the history entry it made (0 for the first)
  std::vector<LoggedRound> rounds;
};

struct LoggedDailyRun {
  std::int64_t atUtc = 0;
  int utcOffsetMinutes = 0;
  std::int32_t seconds = 0;  // the run's whole seconds
  bool record = false;       // it set a new record
  std::string gameVersion;
};

// A finished attempt waiting for the group's score service: what the service is sent.
struct UnsentScore {
  std::string attempt;                // the game's own id for it, 8 to 64 of A-Z a-z 0-9 - _
  int levelId = 0;                    // -1 for the daily test
  std::string day;                    // the UTC day it was played, YYYY-MM-DD
  std::int32_t result = 0;            // hundredths (a level's average), whole seconds (a run)
  std::vector<std::int32_t> rounds;   // a level's round results; none for a run
  std::string gameVersion;
  friend bool operator==(const UnsentScore&, const UnsentScore&) = default;
};

// A day of the player's own calendar (days since 1970-01-01 by the offset in force when each
// attempt or run was played) and what was finished on it.
struct TrainedDay {
  std::int64_t day = 0;
  int attempts = 0;  // finished attempts
  int runs = 0;      // daily test runs
  friend bool operator==(const TrainedDay&, const TrainedDay&) = default;
};

struct EarnedBadge {
  std::string id;
  std::int64_t earnedUtc = 0;
  int utcOffsetMinutes = 0;
};

// What the badges' rules read from the log.
struct HabitFacts {
  std::int64_t finishedAttempts = 0;  // every finished attempt, those the history brought too
  // The best finished result of each level id (0 .. levels - 1), none where none finished.
  std::vector<std::optional<std::int32_t>> bestByLevel;
  bool dailyRecordBeaten = false;  // a run set a record over an earlier run of a second or more
};

// One round as the export reads it, with its attempt.
struct RoundRow {
  std::int64_t attemptId = 0;
  LoggedAttempt attempt;  // without its rounds
  LoggedRound round;
};

class RoundLog {
 public:
  using LogSink = std::function<void(std::string_view)>;
  static constexpr const char* kFileName = "rounds.sqlite";
  static constexpr int kSchemaVersion = 8;

  // The steps of an attempt's write, for the test that kills the game at each of them.
  enum class Step { Begin, Attempt, Round, Commit, Checkpoint };

  struct Options {
    LogSink log;
    // Checkpoints the WAL into the database once it holds this many pages (SQLite's default).
    int checkpointPages = 1000;
    std::function<void(Step)> step;  // tests only
    // Tests only: build the schema up to this version and no further.
    int schemaVersion = kSchemaVersion;
  };

  // Opens (or creates) DIR/rounds.sqlite for writing. Never fails: a log that cannot be opened
  // logs why and keeps what it is given in memory, trying again at the next write.
  RoundLog(std::string directory, Options options);
  // Writes what is still waiting, checkpoints the WAL and closes.
  ~RoundLog();
  RoundLog(const RoundLog&) = delete;
  RoundLog& operator=(const RoundLog&) = delete;

  // The game that owns the data directory sets its log here; nothing else writes one.
  static RoundLog* Active();
  static void SetActive(RoundLog* log);

  // True when the attempt (and everything waiting before it) is in the database.
  bool Write(LoggedAttempt attempt);
  bool Write(LoggedDailyRun run);
  // The score service's attempts not yet acknowledged: kept (once per attempt id), read oldest
  // first, and taken out once acknowledged (or refused for good); DropUnsent forgets them all
  // (a new install id). False when the log cannot hold them (the caller keeps them in memory).
  bool KeepUnsent(const UnsentScore& score);
  std::vector<UnsentScore> Unsent(std::size_t limit = 100);
  bool SentScore(const std::string& attempt);
  bool DropUnsent();
  // The days trained, oldest first (attempts that the history brought without a time left out).
  bool TrainedDays(std::vector<TrainedDay>& out);
  bool Facts(int levels, HabitFacts& out);
  // When each level id (0 .. levels - 1) was last finished before `beforeUtc`: none where never,
  // 0 for a level whose only attempts before it came from the history without a time.
  bool LastFinished(int levels, std::int64_t beforeUtc, std::vector<std::optional<std::int64_t>>& out);
  // The badges earned, in the order they were. Earn keeps one (once: true only the first time);
  // where the log cannot be written the badge is kept for this run only.
  std::vector<EarnedBadge> Badges();
  bool Earn(const std::string& id, std::int64_t atUtc, int utcOffsetMinutes);
  // Attempts and runs not yet written (a locked or full disk).
  std::size_t waiting() const { return waiting_.size(); }
  // False when nothing is written in this run (a newer schema, a link or directory in its place).
  bool writable() const { return !off_; }

  struct Reconciled {
    int imported = 0;  // history entries that became attempts without rounds
    int marked = 0;    // attempts the history no longer holds
    bool ok = false;
  };
  Reconciled Reconcile(const AchievementsData& history);

  // Moves what the WAL holds into the database file (and empties the WAL): a consistent file.
  bool Checkpoint();
  // A consistent copy of the database at `path` (VACUUM INTO).
  bool CopyTo(const std::string& path, std::string* error);
  // Puts the database `bytes` (a file CheckFile passed) in the log's place and goes on with it.
  bool Replace(const std::string& bytes, std::string* error);
  // The same for a data directory whose game keeps no log open: `path` becomes `bytes`.
  static bool PutInPlace(const std::string& path, const std::string& bytes, std::string* error);

  const std::string& path() const { return path_; }

  // Reading, for the export and for the tests: opens DIR's log read-only.
  struct Read {
    bool ok = false;
    bool missing = false;
    std::string error;
    std::int64_t leftOut = 0;  // rows whose values are out of range
  };
  static Read ReadRounds(const std::string& directory, std::optional<int> level,
                         const std::function<void(const RoundRow&)>& row);
  // Checks a database file before a restore puts it in place: SQLite's integrity check, our
  // tables, a schema version this game knows.
  static bool CheckFile(const std::string& path, std::string* error);

 private:
  struct Waiting {
    std::optional<LoggedAttempt> attempt;
    std::optional<LoggedDailyRun> run;
  };
  bool EnsureOpen();
  void OpenDatabase();
  enum class OpenStep { kDone, kAgain };
  OpenStep OpenOnce();
  OpenStep Settle(std::int64_t version);
  void Close();
  void SetAside(const std::string& why);
  bool Migrate(int from);
  bool UnlinkChanged(const AchievementsData& history, std::size_t n, std::vector<bool>& linked, Reconciled& out);
  bool ImportUnlinked(const AchievementsData& history, std::size_t n, const std::vector<bool>& linked,
                      Reconciled& out);
  bool Prepare();
  bool Flush();
  int WriteOne(const Waiting& w);
  int WriteAttempt(const LoggedAttempt& a);
  int WriteRun(const LoggedDailyRun& r);
  void Problem(const std::string& cause, const std::string& line);
  void StepHook(Step s) {
    if (options_.step) options_.step(s);
  }
  static int OnWal(void* self, sqlite3* db, const char* name, int pages);

  std::string directory_;
  std::string path_;
  Options options_;
  sqlite3* db_ = nullptr;
  bool off_ = false;  // nothing is written in this run
  std::vector<std::string> problemsLogged_;
  std::vector<Waiting> waiting_;
  std::vector<EarnedBadge> badgesInMemory_;  // earned while the log could not take them
  struct Statements;
  std::unique_ptr<Statements> st_;
};

// The log's own time texts: "2026-12-25T12:00:00Z" and "+02:00".
std::string UtcText(std::int64_t secondsSince1970);
std::string OffsetText(int minutes);
// Parses "+02:00", "-05:30", "Z" or "+00:00" into minutes east of UTC (within ±18 hours).
std::optional<int> ParseUtcOffset(std::string_view text);

}  // namespace tav
