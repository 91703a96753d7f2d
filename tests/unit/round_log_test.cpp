// The round log in a real SQLite file: its schema and migrations, the history it imports and
// reconciles with, what it does with a bad or unwritable file, and a write killed at every step.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "persistence/round_log.h"
#include "support/test_support.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Builds a whole, repeatable attempt: the results run from base + 1 upwards and their average is
// the attempt's result. Ten rounds give 31 to 40, a sum of 355 and a result of 35. The same
// arguments give the same values, so a test can call it again to get what it expects to read back.
// At least one round is needed, as the sum is divided by their number.
LoggedAttempt Attempt(int level, int rounds, int base = 30) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = 1798000000;
  a.endedUtc = 1798000042;
  a.utcOffsetMinutes = 120;
  a.roundsAskedFor = rounds;
  a.target = 45;
  a.countdown = true;
  a.input = InputKind::Mouse;
  a.gameVersion = "0.1.0";
  std::int64_t sum = 0;
  for (int i = 1; i <= rounds; ++i) {
    LoggedRound r;
    r.round = i;
    r.result = base + i;
    // The extra 0.004 puts a part below a hundredth into the time, so 0.314 seconds goes with
    // result 31 and a log that kept only the result could not give the seconds back.
    r.seconds = (base + i) / 100.0 + 0.004;
    // Round 2 is the failed one and round 3 the interrupted one, so an attempt of three or more
    // rounds carries both marks, and only the failed round has a penalty.
    r.failed = i == 2;
    r.interrupted = i == 3;
    if (r.failed) r.penalty = r.result;
    sum += r.result;
    a.rounds.push_back(r);
  }
  // The division is between integers and drops the fraction, as the game's average does: 355 / 10
  // is 35.
  a.result = static_cast<std::int32_t>(sum / rounds);
  a.passed = *a.result <= a.target;
  return a;
}

// Fills three parallel vectors, so one index across them is one entry of the history. The order of
// the pairs matters, because an entry's position is what an attempt's historyIndex refers to.
AchievementsData History(const std::vector<std::pair<int, int>>& entries) {
  AchievementsData h;
  for (auto [level, result] : entries) {
    h.levelIds.push_back(level);
    h.achievementsSortingIds.push_back(result);
    h.achievementsTexts.push_back(std::to_string(result / 100) + ":" + std::to_string(result % 100));
  }
  return h;
}

// A second connection of our own, to look at the file as it is.
struct Db {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE in the default flags a missing file fails the expectation instead
  // of being created, so looking at a log cannot bring one into being.
  explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, flags, nullptr), SQLITE_OK) << path;
  }
  // Also runs after a failed open: SQLite usually hands out a handle even then, which must be
  // closed, and closing a null handle does nothing.
  ~Db() { sqlite3_close_v2(db); }
  // Gives the first column of the first row, or -1 when there is no row or the statement does not
  // prepare. An SQL NULL comes back as 0, so a test for NULL has to be made in the SQL itself.
  std::int64_t Int(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    std::int64_t v = -1;
    if (s && sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    std::string v;
    // The column is checked for null first, since a std::string must not be built from a null
    // pointer; an SQL NULL and a missing row both give an empty string.
    if (s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return v;
  }
  // Runs one or more statements and only returns SQLite's code; a caller that depends on the
  // change has to check it.
  int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

struct Logged {
  std::vector<std::string> lines;
  // The callback holds a pointer to this object, so a Logged must outlive the log that uses its
  // options. The tests declare it before the log, which is then destroyed first. A lower version
  // makes the log write an older schema.
  RoundLog::Options options(int version = RoundLog::kSchemaVersion) {
    RoundLog::Options o;
    o.log = [this](std::string_view l) { lines.emplace_back(l); };
    o.schemaVersion = version;
    return o;
  }
  bool Mentions(std::string_view word) const {
    for (const std::string& l : lines)
      if (l.find(word) != std::string::npos) return true;
    return false;
  }
};

// Reads through the static export, which needs no RoundLog object, and expects the read to
// succeed. Rows that were left out do not make it fail; they show up only in the count that a
// caller gets through read.
std::vector<RoundRow> Rows(const std::string& dir, std::optional<int> level = std::nullopt,
                           RoundLog::Read* read = nullptr) {
  std::vector<RoundRow> rows;
  RoundLog::Read r = RoundLog::ReadRounds(dir, level, [&](const RoundRow& row) { rows.push_back(row); });
  EXPECT_TRUE(r.ok) << r.error;
  if (read) *read = r;
  return rows;
}

TEST(RoundLog, AnAttemptIsKeptWithEveryRoundInAWalDatabaseOfTheCurrentVersion) {
  testing::TempDir dir;
  Logged logged;
  {
    RoundLog log(dir.str(), logged.options());
    EXPECT_TRUE(log.writable());
    ASSERT_TRUE(log.Write(Attempt(3, 10)));
    LoggedAttempt abandoned = Attempt(4, 5);
    // Stopped after two of five rounds. An abandoned attempt has no average, so its result is
    // cleared and must come back as absent, not as 0.
    abandoned.rounds.resize(2);
    abandoned.abandoned = true;
    abandoned.result.reset();
    ASSERT_TRUE(log.Write(abandoned));
    LoggedDailyRun run{1798000100, -300, 37, true, "0.1.0"};
    ASSERT_TRUE(log.Write(run));
    EXPECT_EQ(log.waiting(), 0u);
    // While it is open the committed rows are in the WAL, readable by another connection.
    Db db(dir.str() + "/rounds.sqlite");
    // This connection is declared after the log and so closes before it. The log's own close is
    // then the last one, which is when SQLite folds the WAL into the main file and removes it.
    EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.Int("PRAGMA user_version"), RoundLog::kSchemaVersion);
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds"), 12);
    EXPECT_EQ(db.Int("SELECT seconds FROM daily_runs"), 37);
    EXPECT_EQ(db.Int("SELECT utc_offset_min FROM daily_runs"), -300);
  }
  // The message is evaluated only if the expectation fails, and then there is at least one line,
  // so lines[0] is not read from an empty vector.
  EXPECT_TRUE(logged.lines.empty()) << logged.lines[0];
  // A clean close leaves one file.
  EXPECT_FALSE(fs::exists(dir.path() / "rounds.sqlite-wal"));
  std::vector<RoundRow> rows = Rows(dir.str());
  // Ten rounds of the finished attempt and two of the abandoned one, in the order written: rows 0
  // to 9, then 10 and 11.
  ASSERT_EQ(rows.size(), 12u);
  const LoggedAttempt want = Attempt(3, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rows[i].attempt.levelId, 3);
    EXPECT_EQ(rows[i].round.round, i + 1);
    EXPECT_EQ(rows[i].round.result, want.rounds[i].result);
    EXPECT_DOUBLE_EQ(rows[i].round.seconds, want.rounds[i].seconds);
    EXPECT_EQ(rows[i].round.failed, want.rounds[i].failed);
    EXPECT_EQ(rows[i].round.interrupted, want.rounds[i].interrupted);
    EXPECT_EQ(rows[i].round.penalty, want.rounds[i].penalty);
    EXPECT_EQ(rows[i].attempt.result, want.result);
    EXPECT_EQ(rows[i].attempt.input, InputKind::Mouse);
    EXPECT_EQ(rows[i].attempt.utcOffsetMinutes, 120);
  }
  EXPECT_TRUE(rows[10].attempt.abandoned);
  EXPECT_FALSE(rows[10].attempt.result.has_value());
  EXPECT_EQ(Rows(dir.str(), 4).size(), 2u);
  EXPECT_EQ(Rows(dir.str(), 5).size(), 0u);
}

// An attempt the colour assist changed is marked; a log from before the mark reads, and is
// brought to the current version, with its attempts unmarked.
TEST(RoundLog, AttemptsPlayedWithTheColourAssistAreMarkedAndOlderLogsReadUnmarked) {
  testing::TempDir dir;
  Logged logged;
  {
    // Schema 6 has no column for the mark. The block closes this log before the file is read and
    // then opened again at the current version.
    RoundLog old(dir.str(), logged.options(6));
    ASSERT_TRUE(old.Write(Attempt(15, 3)));
  }
  std::vector<RoundRow> rows = Rows(dir.str());
  ASSERT_EQ(rows.size(), 3u) << "a log without the mark is read";
  for (const RoundRow& r : rows) EXPECT_FALSE(r.attempt.colourAssist);
  {
    RoundLog log(dir.str(), logged.options());
    LoggedAttempt assisted = Attempt(15, 2);
    assisted.colourAssist = true;
    ASSERT_TRUE(log.Write(assisted));
    ASSERT_TRUE(log.Write(Attempt(8, 2)));
  }
  EXPECT_TRUE(logged.lines.empty()) << logged.lines[0];
  Db db(dir.str() + "/rounds.sqlite");
  EXPECT_EQ(db.Int("PRAGMA user_version"), RoundLog::kSchemaVersion);
  // The inner query sorts first because group_concat has no order of its own: the migrated
  // attempt, the assisted one, the plain one.
  EXPECT_EQ(db.Text("SELECT group_concat(colour_assist) FROM (SELECT colour_assist FROM attempts ORDER BY id)"), "0,1,0");
  rows = Rows(dir.str());
  ASSERT_EQ(rows.size(), 7u);
  std::string marks;
  for (const RoundRow& r : rows) marks += r.attempt.colourAssist ? '1' : '0';
  // The mark belongs to the attempt but is read once per round: three unmarked rounds, two marked,
  // two unmarked.
  EXPECT_EQ(marks, "0001100");
  // A hand edit that puts anything else there leaves those rounds out of the export.
  db.Exec("PRAGMA ignore_check_constraints = 1; UPDATE attempts SET colour_assist = 7 WHERE colour_assist = 1");
  RoundLog::Read read;
  // Both rounds of the attempt with the mark 7 are dropped, which leaves 5 of the 7.
  EXPECT_EQ(Rows(dir.str(), std::nullopt, &read).size(), 5u);
  EXPECT_EQ(read.leftOut, 2);
}

TEST(RoundLog, UnsentAttemptsWaitOncePerIdOldestFirstUntilAcknowledgedAcrossRuns) {
  testing::TempDir dir;
  Logged logged;
  // The two entries differ in shape: one has a level and its three rounds, the other has -1 for
  // the level and no rounds. Both must read back equal in every compared field.
  const UnsentScore level{"attempt-aaaa", 1, "2026-12-25", 40, {40, 45, 35}, "0.1.0"};
  const UnsentScore run{"attempt-bbbb", -1, "2026-12-25", 83, {}, "0.1.0"};
  {
    RoundLog log(dir.str(), logged.options());
    EXPECT_TRUE(log.KeepUnsent(level));
    EXPECT_TRUE(log.KeepUnsent(run));
    EXPECT_TRUE(log.KeepUnsent(level));  // kept once
    EXPECT_FALSE(log.KeepUnsent({"short", 1, "2026-12-25", 40, {}, "x"}));  // not an id the service takes
  }
  {
    RoundLog log(dir.str(), logged.options());
    // This log was opened after the first one closed, so the entries come from the file. They keep
    // the order of their first KeepUnsent; keeping the first one again neither doubled nor moved
    // it.
    EXPECT_EQ(log.Unsent(), (std::vector<UnsentScore>{level, run}));
    // The argument limits how many are returned, counted from the oldest.
    EXPECT_EQ(log.Unsent(1), (std::vector<UnsentScore>{level}));
    EXPECT_TRUE(log.SentScore(level.attempt));
    EXPECT_EQ(log.Unsent(), (std::vector<UnsentScore>{run}));
  }
  {
    // A hand edit's rounds that are no numbers are left out; the attempt still reads.
    Db db(dir.str() + "/rounds.sqlite");
    // One list holds the kinds of bad part: a letter, an empty part and a number beyond 32 bits.
    // Only 12 and 7 are left.
    ASSERT_EQ(db.Exec("UPDATE unsent_scores SET rounds = '12,x,,99999999999999,7'"), SQLITE_OK);
  }
  RoundLog log(dir.str(), logged.options());
  ASSERT_EQ(log.Unsent().size(), 1u);
  EXPECT_EQ(log.Unsent()[0].rounds, (std::vector<std::int32_t>{12, 7}));
  EXPECT_TRUE(log.DropUnsent());
  EXPECT_TRUE(log.Unsent().empty());
}

TEST(RoundLog, AGameThatKeepsNothingLeavesNoFile) {
  testing::TempDir dir;
  {
    // Neither opening the log nor reconciling it with an empty history may create the file; that
    // waits until there is something to keep.
    RoundLog log(dir.str(), {});
    EXPECT_TRUE(log.Reconcile(AchievementsData{}).ok);
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(RoundLog, EveryEarlierSchemaVersionIsBroughtToTheCurrentOneWithItsRowsKept) {
  for (int from = 0; from < RoundLog::kSchemaVersion; ++from) {
    SCOPED_TRACE("from version " + std::to_string(from));
    testing::TempDir dir;
    Logged logged;
    // Version 0 is an empty file, whose user_version reads as 0. The later versions are made by
    // the log itself, told to stop at that schema.
    if (from == 0) {
      testing::WriteFile(dir.path() / "rounds.sqlite", "");
    } else {
      RoundLog old(dir.str(), logged.options(from));
      ASSERT_TRUE(old.Write(Attempt(7, 4)));
    }
    {
      Db db(dir.str() + "/rounds.sqlite");
      EXPECT_EQ(db.Int("PRAGMA user_version"), from);
    }
    // A log of that version reads as it is, its rounds not saying what played them.
    if (from > 0) {
      const std::vector<RoundRow> before = Rows(dir.str());
      ASSERT_EQ(before.size(), 4u);
      for (const RoundRow& r : before) EXPECT_FALSE(r.round.input.has_value());
    }
    {
      RoundLog log(dir.str(), logged.options());
      LoggedAttempt byKeys = Attempt(8, 3);
      // Attempt leaves the input of the rounds unset, which is stored as NULL, so it is set here:
      // two rounds by key and the middle one by mouse.
      for (LoggedRound& r : byKeys.rounds) r.input = InputKind::Key;
      byKeys.rounds[1].input = InputKind::Mouse;
      ASSERT_TRUE(log.Write(byKeys));
      ASSERT_TRUE(log.Write(LoggedDailyRun{1798000000, 0, 12, false, "x"}));
      EXPECT_TRUE(log.Reconcile(History({{9, 50}})).ok);
      EXPECT_TRUE(log.KeepUnsent({"attempt-0001", 1, "2026-12-25", 40, {40, 40, 40}, "0.1.0"}));
      EXPECT_EQ(log.Unsent().size(), 1u);
      EXPECT_TRUE(log.Earn("streak-7", 1798000000, 60));
      // A badge is earned once: the second call returns false although its time is later, and the
      // table still holds one row.
      EXPECT_FALSE(log.Earn("streak-7", 1798000001, 60));
    }
    Db db(dir.str() + "/rounds.sqlite");
    EXPECT_EQ(db.Int("SELECT count(*) FROM badges"), 1);
    EXPECT_EQ(db.Int("PRAGMA user_version"), RoundLog::kSchemaVersion);
    // The rounds kept before say nothing of what played them; those after say it.
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds WHERE input IS NULL"), from == 0 ? 0 : 4);
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds WHERE input = 'key'"), 2);
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds WHERE input = 'mouse'"), 1);
    int keyRounds = 0;
    for (const RoundRow& r : Rows(dir.str())) keyRounds += r.round.input == InputKind::Key ? 1 : 0;
    EXPECT_EQ(keyRounds, 2);
    // Four rounds from the old log plus the three written after the migration; the empty file had
    // none to bring along.
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds"), from == 0 ? 3 : 7);
    EXPECT_EQ(db.Int("SELECT count(*) FROM daily_runs"), 1);
    EXPECT_EQ(db.Int("SELECT count(*) FROM attempts WHERE imported = 1"), 1);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    // The statistics' counts hold the rows from before the step and those written after it.
    EXPECT_EQ(db.Int("SELECT sum(n) FROM result_counts WHERE kind > 0"), db.Int("SELECT count(*) FROM rounds"));
    // Kind 0 counts finished attempts with a result, imported ones included, while the kinds above
    // 0 together count each round once. A migration that did not count the old rows would leave
    // both sums too low.
    EXPECT_EQ(db.Int("SELECT sum(n) FROM result_counts WHERE kind = 0"),
              db.Int("SELECT count(*) FROM attempts WHERE abandoned = 0 AND result IS NOT NULL"));
  }
}

TEST(RoundLog, TheHistoryIsImportedOnceInOrderAsAttemptsWithoutRounds) {
  testing::TempDir dir;
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  // Level 0 appears twice with different results; these are two entries and must not be merged.
  const AchievementsData history = History({{0, 40}, {1, 55}, {0, 38}});
  RoundLog::Reconciled r = log.Reconcile(history);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(r.marked, 0);
  // The same history again finds each entry already linked to an attempt, so nothing is imported
  // twice.
  r = log.Reconcile(history);
  EXPECT_EQ(r.imported, 0);
  Db db(dir.str() + "/rounds.sqlite");
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts"), 3);
  EXPECT_EQ(db.Text("SELECT group_concat(level_id || ':' || result, ',') FROM (SELECT * FROM attempts ORDER BY id)"),
            "0:40,1:55,0:38");
  // In a new table the ids start at 1 and the history's positions at 0, so import in order gives
  // index = id - 1. The history holds no times, so the start stays NULL.
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts WHERE started_utc IS NULL AND history_index = id - 1"), 3);
  EXPECT_EQ(db.Int("SELECT count(*) FROM rounds"), 0);
}

TEST(RoundLog, AReplacedHistoryKeepsTheLostAttemptsMarkedAndImportsWhatItHolds) {
  testing::TempDir dir;
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  ASSERT_TRUE(log.Reconcile(History({{0, 40}, {1, 55}})).ok);
  // The game plays one attempt: its entry is the history's third.
  LoggedAttempt played = Attempt(2, 5);
  // The link to the third entry is what lets the next Reconcile recognise the attempt. Without it
  // the entry would be imported as a second attempt.
  played.historyIndex = 2;
  ASSERT_TRUE(log.Write(played));
  AchievementsData now = History({{0, 40}, {1, 55}, {2, *played.result}});
  RoundLog::Reconciled same = log.Reconcile(now);
  EXPECT_EQ(same.imported, 0);
  EXPECT_EQ(same.marked, 0);

  struct Case {
    const char* what;
    AchievementsData history;
    int imported, marked;
  };
  // Each case replaces the history that the one before left.
  const Case cases[] = {
      {"a restore of an older history: the played attempt leaves it", History({{0, 40}, {1, 55}}), 0, 1},
      {"another player's history: every entry differs", History({{5, 90}, {6, 91}, {7, 92}}), 3, 2},
      {"a damaged history set aside: nothing is left in it", AchievementsData{}, 0, 3},
      {"the same again: nothing changes", AchievementsData{}, 0, 0},
  };
  // The cases build on each other and must stay in this order. The first loses the played attempt
  // at index 2, the second replaces the two entries still linked and adds three, the third loses
  // those three, and the fourth finds no links left to drop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundLog::Reconciled r = log.Reconcile(c.history);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.imported, c.imported);
    EXPECT_EQ(r.marked, c.marked);
  }
  Db db(dir.str() + "/rounds.sqlite");
  // Nothing was deleted: the played attempt and its rounds are still there, marked.
  EXPECT_EQ(db.Int("SELECT count(*) FROM rounds"), 5);
  EXPECT_EQ(db.Int("SELECT left_history FROM attempts WHERE level_id = 2"), 1);
  // Marking an attempt as gone also clears its index, which frees the position for an entry of the
  // new history.
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts WHERE history_index IS NOT NULL"), 0);
  // Two imported at first, one played and three from the other history.
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts"), 6);
}

TEST(RoundLog, AnAttemptTakesThePlaceOfItsImportedEntry) {
  testing::TempDir dir;
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  LoggedAttempt played = Attempt(2, 5);
  // The second entry has the level and the result (33) of the played attempt, so it is the same
  // attempt seen from the history.
  ASSERT_TRUE(log.Reconcile(History({{0, 40}, {2, *played.result}})).imported == 2);
  // Written late (it waited for a locked file) after the history was imported with its entry.
  played.historyIndex = 1;
  ASSERT_TRUE(log.Write(played));
  // An entry that another attempt already stands for: this one is kept without the link.
  LoggedAttempt other = Attempt(0, 3);
  // Attempt(0, 3) averages 32 while the entry at index 0 holds 40. It is stored as a row of its
  // own without an index, and the imported row keeps its place.
  other.historyIndex = 0;
  ASSERT_TRUE(log.Write(other));
  Db db(dir.str() + "/rounds.sqlite");
  // The imported entry for level 0, the played attempt in the place of its entry, and the unlinked
  // one.
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts"), 3);
  EXPECT_EQ(db.Int("SELECT imported FROM attempts WHERE history_index = 1"), 0);
  EXPECT_EQ(db.Int("SELECT count(*) FROM rounds WHERE attempt_id = (SELECT id FROM attempts WHERE history_index = 1)"),
            5);
  EXPECT_EQ(db.Int("SELECT count(*) FROM attempts WHERE history_index IS NULL AND level_id = 0"), 1);
}

// ---- bad input ----

void MakeForeignDatabase(const std::string& path) {
  // A sound SQLite file that simply has none of the log's tables, so only a check of its contents
  // can tell it from a log.
  Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  db.Exec("CREATE TABLE shopping(item TEXT); INSERT INTO shopping VALUES('bread')");
}

TEST(RoundLog, ADamagedOrForeignFileIsKeptAsideAndANewLogStarted) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* said;
  };
  const Case cases[] = {
      {"not a database", [](const std::string& p) { testing::WriteFile(p, std::string(5000, 'x')); },
       "not an SQLite database"},
      {"another program's database", MakeForeignDatabase, "another program"},
      {"a table missing",
       [](const std::string& p) {
         { RoundLog log(fs::path(p).parent_path().string(), {}); log.Write(Attempt(1, 3)); }
         Db db(p);
         db.Exec("DROP TABLE daily_runs");
       },
       "lacks a table"},
      {"damaged pages",
       [](const std::string& p) {
         {
           RoundLog log(fs::path(p).parent_path().string(), {});
           for (int i = 0; i < 200; ++i) log.Write(Attempt(i % 26, 10));
         }
         // The log is closed by now, so its rows are in the main file and not in a WAL. The bytes
         // changed run from 4196 to 12287; the file header is untouched, so the file still passes
         // for a database and the damage has to be found further in.
         std::string bytes = testing::ReadFile(p);
         // Scribble over the middle of the file, past the header.
         for (std::size_t i = 4096 + 100; i < bytes.size() && i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 7);
         testing::WriteFile(p, bytes);
       },
       "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const std::string path = dir.str() + "/rounds.sqlite";
    c.make(path);
    // Taken before the log opens the file, since the copy set aside must match it byte for byte.
    const std::string before = testing::ReadFile(path);
    Logged logged;
    {
      RoundLog log(dir.str(), logged.options());
      EXPECT_TRUE(log.Write(Attempt(1, 3)));
      // The second write goes to the new log and must not report the old file again: one line in
      // all.
      EXPECT_TRUE(log.Write(Attempt(1, 3)));
    }
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_TRUE(logged.Mentions(c.said)) << logged.lines[0];
    EXPECT_TRUE(logged.Mentions("rounds.sqlite.corrupt")) << logged.lines[0];
    EXPECT_TRUE(testing::ReadFile(path + ".corrupt") == before) << "the file kept aside is not as it was";
    // Two attempts of three rounds; nothing from the file set aside is carried over.
    EXPECT_EQ(Rows(dir.str()).size(), 6u);
  }
}

TEST(RoundLog, AnEmptyFileBecomesANewLogWithOneLine) {
  testing::TempDir dir;
  testing::WriteFile(dir.path() / "rounds.sqlite", "");
  Logged logged;
  {
    RoundLog log(dir.str(), logged.options());
    EXPECT_TRUE(log.Write(Attempt(1, 3)));
  }
  ASSERT_EQ(logged.lines.size(), 1u);
  EXPECT_TRUE(logged.Mentions("was empty"));
  // An empty file holds nothing worth keeping, so it is used in place and none is set aside.
  EXPECT_FALSE(fs::exists(dir.path() / "rounds.sqlite.corrupt"));
  EXPECT_EQ(Rows(dir.str()).size(), 3u);
}

TEST(RoundLog, WhatIsNotADatabaseFileOrIsNewerIsLeftAsItIsAndNothingWritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> make;
    const char* said;
  };
  // The log has to look at what kind of file it is before opening it: a plain open of a FIFO for
  // reading waits for a writer and would hang the test, and opening a link would reach the log
  // behind it.
  const Case cases[] = {
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "rounds.sqlite"); }, "a directory"},
      {"a link to a log",
       [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         { RoundLog log((d / "elsewhere").string(), {}); log.Write(Attempt(1, 3)); }
         fs::create_symlink(d / "elsewhere" / "rounds.sqlite", d / "rounds.sqlite");
       },
       "symbolic link"},
      {"a FIFO", [](const fs::path& d) { mkfifo((d / "rounds.sqlite").c_str(), 0600); }, "FIFO"},
      {"a newer schema",
       [](const fs::path& d) {
         { RoundLog log(d.string(), {}); log.Write(Attempt(1, 3)); }
         Db db((d / "rounds.sqlite").string());
         // Any version above the log's own means a schema it does not know, so it must neither
         // migrate the file nor write to it.
         db.Exec("PRAGMA user_version = 99");
       },
       "newer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    c.make(dir.path());
    Logged logged;
    {
      RoundLog log(dir.str(), logged.options());
      EXPECT_FALSE(log.writable());
      // Refused writes return false, and however many follow, the reason is logged only once.
      EXPECT_FALSE(log.Write(Attempt(1, 3)));
      EXPECT_FALSE(log.Write(Attempt(2, 3)));
      EXPECT_FALSE(log.Reconcile(History({{0, 1}})).ok);
    }
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_TRUE(logged.Mentions(c.said)) << logged.lines[0];
    EXPECT_FALSE(fs::exists(dir.path() / "rounds.sqlite.corrupt"));
  }
  // The link's target was not written through.
}

TEST(RoundLog, RowsOutOfRangeAreLeftOutOfTheExportAndCounted) {
  testing::TempDir dir;
  { RoundLog log(dir.str(), {}); ASSERT_TRUE(log.Write(Attempt(1, 4))); }
  {
    Db db(dir.str() + "/rounds.sqlite");
    // A hand edit that gets past the schema's checks.
    ASSERT_EQ(db.Exec("PRAGMA ignore_check_constraints = 1"), SQLITE_OK);
    ASSERT_EQ(db.Exec("UPDATE rounds SET round = 99 WHERE round = 1"), SQLITE_OK);
    ASSERT_EQ(db.Exec("UPDATE rounds SET seconds = -3.0 WHERE round = 2"), SQLITE_OK);
    // 5000000000 fits SQLite's 64-bit integer but not the 32-bit result, so it must be refused and
    // not cut down to fit.
    ASSERT_EQ(db.Exec("UPDATE rounds SET result = 5000000000 WHERE round = 3"), SQLITE_OK);
  }
  RoundLog::Read read;
  std::vector<RoundRow> rows = Rows(dir.str(), std::nullopt, &read);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].round.round, 4);
  EXPECT_EQ(read.leftOut, 3);
  // The game keeps the rows, says so once, and itself refuses such values.
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  EXPECT_TRUE(logged.Mentions("3 values out of range")) << (logged.lines.empty() ? "" : logged.lines[0]);
  LoggedAttempt bad = Attempt(1, 3);
  bad.rounds[0].seconds = -1;
  // True here means that nothing is left waiting, not that the attempt was stored. Values that are
  // out of range would fail at each retry and hold up the attempts behind them.
  EXPECT_TRUE(log.Write(bad));  // left out, not kept waiting forever
  EXPECT_EQ(log.waiting(), 0u);
  EXPECT_TRUE(logged.Mentions("was not written"));
  // One line from opening the log with the edited rows and one for the refused attempt.
  EXPECT_EQ(logged.lines.size(), 2u);
  EXPECT_EQ(Rows(dir.str()).size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path() / "rounds.sqlite.corrupt"));
}

TEST(RoundLog, ALockedDatabaseKeepsTheAttemptWaitingUntilItIsFree) {
  testing::TempDir dir;
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  ASSERT_TRUE(log.Write(Attempt(9, 3)));
  {
    Db other(dir.str() + "/rounds.sqlite");
    // In WAL mode this keeps out other writers but not readers, so the log's writes fail while its
    // file can still be read.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.Exec("INSERT INTO daily_runs(at_utc, utc_offset_min, seconds, record) VALUES(1, 0, 1, 0)"),
              SQLITE_OK);
    EXPECT_FALSE(log.Write(Attempt(1, 3)));
    EXPECT_FALSE(log.Write(Attempt(2, 3)));
    EXPECT_EQ(log.waiting(), 2u);
    other.Exec("COMMIT");
  }
  ASSERT_EQ(logged.lines.size(), 1u);
  EXPECT_TRUE(logged.Mentions("wait in memory")) << logged.lines[0];
  // The next write takes the waiting attempts along, oldest first. The rows are then levels 9, 1,
  // 2 and 3 with three rounds each, so row 3 is the first of level 1 and row 11 the last of level
  // 3.
  EXPECT_TRUE(log.Write(Attempt(3, 3)));
  EXPECT_EQ(log.waiting(), 0u);
  std::vector<RoundRow> rows = Rows(dir.str());
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[3].attempt.levelId, 1);
  EXPECT_EQ(rows[11].attempt.levelId, 3);
}

TEST(RoundLog, AFullDiskNeverStopsPlayAndTheAttemptsWait) {
  testing::TempDir dir;
  Logged logged;
  RoundLog log(dir.str(), logged.options());
  ASSERT_TRUE(log.Write(Attempt(1, 3)));
  {
    // The limit is the present size of the WAL, so a commit that has to append to it fails. It is
    // lifted at the end of the block, before the write that must succeed.
    testing::FileSizeLimit full(static_cast<unsigned long>(fs::file_size(dir.path() / "rounds.sqlite-wal")));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(log.Write(Attempt(2, 20)));
    EXPECT_EQ(log.waiting(), 20u);
  }
  EXPECT_EQ(logged.lines.size(), 1u);
  EXPECT_TRUE(log.Write(Attempt(3, 3)));
  EXPECT_EQ(log.waiting(), 0u);
  // The first attempt, the twenty that waited with twenty rounds each, and the last: 3 + 400 + 3 =
  // 406.
  EXPECT_EQ(Rows(dir.str()).size(), 3u + 20 * 20 + 3);
}

TEST(RoundLog, ACopyAndTheRestoreCheckSeeAWholeLog) {
  testing::TempDir dir;
  RoundLog log(dir.str(), {});
  ASSERT_TRUE(log.Write(Attempt(1, 5)));
  std::string error;
  const std::string copy = dir.str() + "/copy.sqlite";
  // The log is still open and its rows may be only in the WAL, so copying the main file alone
  // could miss them.
  ASSERT_TRUE(log.CopyTo(copy, &error)) << error;
  EXPECT_TRUE(RoundLog::CheckFile(copy, &error)) << error;
  // The copy has no WAL of its own.
  EXPECT_FALSE(fs::exists(copy + "-wal"));
  // Begins like an SQLite file but has nothing after that, so a check of the first bytes alone
  // would accept it.
  testing::WriteFile(dir.path() / "junk.sqlite", "SQLite format 3");
  EXPECT_FALSE(RoundLog::CheckFile(dir.str() + "/junk.sqlite", &error));
  MakeForeignDatabase(dir.str() + "/foreign.sqlite");
  EXPECT_FALSE(RoundLog::CheckFile(dir.str() + "/foreign.sqlite", &error));
  EXPECT_NE(error.find("not a round log"), std::string::npos) << error;
}

// A child process writes attempts and is killed with SIGKILL at one step of the next attempt's
// write; the log it leaves is whole and holds every earlier attempt, with or without that one.
TEST(RoundLog, AWriteKilledAtAnyStepLeavesAWholeLogWithAtMostThatAttemptMissing) {
  testing::TempDir dir;
  int kills = 0;
  // Numbered from 0: begin is 0, the attempt 1, the rounds 2 to 11, the commit 12 and the
  // checkpoint 13.
  const int steps = 1 + 1 + 10 + 1 + 1;  // begin, the attempt, ten rounds, commit, checkpoint
  for (int at = 0; at < steps; ++at) {
    SCOPED_TRACE("killed at step " + std::to_string(at));
    std::int64_t before = 0;
    {
      Db db(dir.str() + "/rounds.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      // On the first pass there are no tables yet, and counting attempts would fail to prepare, so
      // the schema is counted first. The block closes this connection before the fork, as an
      // SQLite connection must not be carried into a child process.
      before = fs::exists(dir.path() / "rounds.sqlite") ? db.Int("SELECT count(*) FROM sqlite_schema") : 0;
      before = before > 0 ? db.Int("SELECT count(*) FROM attempts") : 0;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int step = 0;
      RoundLog::Options o;
      o.checkpointPages = 1;  // every commit checkpoints, so the kill can fall in one
      o.step = [&](RoundLog::Step) {
        // SIGKILL cannot be caught, so no destructor or rollback runs in the child and the file
        // stays as that step left it.
        if (step++ == at) kill(getpid(), SIGKILL);
      };
      RoundLog log(dir.str(), o);
      log.Write(Attempt(at % 26, 10));
      // Reached only if the write had fewer steps than expected; the child then ends by exit and
      // not by a signal, and the parent's check fails. _exit also keeps the child from going on
      // with the test program.
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
    ++kills;
    // Opening the file after the kill lets SQLite recover from the WAL what was committed and
    // ignore the rest.
    Db db(dir.str() + "/rounds.sqlite");
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    const std::int64_t after = db.Int("SELECT count(*) FROM attempts");
    EXPECT_TRUE(after == before || after == before + 1) << before << " then " << after;
    // Each attempt here has ten rounds, so any other number would mean that part of an attempt
    // became visible.
    EXPECT_EQ(db.Int("SELECT count(*) FROM rounds"), after * 10);
    // The commit is the step after which the attempt must be there.
    if (at >= steps - 1) {
      EXPECT_EQ(after, before + 1);
    } else if (at < steps - 2) {
      // Before the commit step nothing may be kept. A kill at the commit step itself, 12, may
      // leave either state, so only the looser check above covers it.
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_EQ(kills, steps);
  RecordProperty("kills", kills);
}

TEST(RoundLog, OffsetsAndTimesAsText) {
  EXPECT_EQ(UtcText(0), "1970-01-01T00:00:00Z");
  // 1798000000 is 20810 whole days and 16000 seconds, and 16000 seconds are 4 hours, 26 minutes
  // and 40 seconds.
  EXPECT_EQ(UtcText(1798000000), "2026-12-23T04:26:40Z");
  EXPECT_EQ(OffsetText(120), "+02:00");
  // The sign stands for the whole offset: -330 is minus 5 hours and 30 minutes, and the minutes
  // are not negative on their own.
  EXPECT_EQ(OffsetText(-330), "-05:30");
  EXPECT_EQ(OffsetText(0), "+00:00");
  struct Case {
    const char* text;
    std::optional<int> minutes;
  };
  // The bounds are 18 hours (1080 minutes) inclusive and minutes below 60. A sign and two digits
  // for the hours are required, and Z is the one form without them.
  const Case cases[] = {{"+02:00", 120}, {"-05:30", -330}, {"Z", 0}, {"+00:00", 0}, {"+18:00", 1080},
                        {"+18:01", std::nullopt}, {"+02:60", std::nullopt}, {"02:00", std::nullopt},
                        {"+2:00", std::nullopt}, {"", std::nullopt}, {"+0a:00", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseUtcOffset(c.text), c.minutes) << c.text;
}

}  // namespace
}  // namespace tav
