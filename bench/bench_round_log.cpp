// The round log: writing an attempt of ten rounds through RoundLog beside a bare SQLite insert of
// the same rows in one transaction, with the same tables and the same settings (WAL,
// synchronous=NORMAL, foreign keys), measured in the same run in alternating batches; and the
// database's size per round once it holds 100,000 rounds.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "persistence/round_log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The generator is seeded with the index, so the same i gives the same rows in every run. Attempts
// start 60 seconds apart and last 40, so they don't overlap.
tav::LoggedAttempt Attempt(int i) {
  tav::LoggedAttempt a;
  a.levelId = i % 26;
  a.startedUtc = 1798000000 + i * 60;
  a.endedUtc = a.startedUtc + 40;
  a.utcOffsetMinutes = 60;
  a.roundsAskedFor = 10;
  a.target = 45;
  a.input = tav::InputKind::Touch;
  a.gameVersion = "0.1.0";
  a.historyIndex = i;
  std::mt19937 random(static_cast<unsigned>(i));
  std::int64_t sum = 0;
  for (int r = 1; r <= 10; ++r) {
    tav::LoggedRound round;
    round.round = r;
    // Draws run from 0.2 to just under 0.8 seconds, and the result is cut to whole hundredths: a
    // draw of 12345 gives 0.32345 seconds and a result of 32.
    round.seconds = 0.2 + static_cast<double>(random() % 60000) / 100000.0;
    round.result = static_cast<std::int32_t>(round.seconds * 100);
    round.failed = random() % 10 == 0;
    // A failed round counts as 100 in the sum below, while its seconds keep the drawn time. Other
    // rounds leave the penalty unset.
    if (round.failed) round.penalty = round.result = 100;
    sum += round.result;
    a.rounds.push_back(round);
  }
  // Whole-number division drops the remainder: a sum of 459 gives 45, which still passes the
  // target of 45, while 460 gives 46 and doesn't.
  a.result = static_cast<std::int32_t>(sum / 10);
  a.passed = *a.result <= a.target;
  return a;
}

// The same rows straight into SQLite: one transaction, prepared statements, nothing else.
class BareInsert {
 public:
  explicit BareInsert(const std::string& dir) {
    {
      // The same tables.
      tav::RoundLog schema(dir, {});
      tav::LoggedAttempt first = Attempt(0);
      // The timed run writes attempt 0 again with its history index of 0, so this copy carries
      // none.
      first.historyIndex.reset();
      schema.Write(first);
    }
    // Opened without SQLITE_OPEN_CREATE, so the file has to exist already; the block above also
    // lets go of its RoundLog first.
    sqlite3_open_v2((dir + "/rounds.sqlite").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // WAL mode stays with the file, but synchronous and foreign_keys belong to the connection and
    // have to be set on this one.
    sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr,
                 nullptr, nullptr);
    sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO attempts(level_id, started_utc, ended_utc, utc_offset_min, rounds_asked, result, "
                       "target, passed, abandoned, countdown, input, game_version, history_index) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
                       -1, &attempt_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO rounds(attempt_id, round, result, seconds, failed, interrupted, penalty) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &round_, nullptr);
  }
  ~BareInsert() {
    for (sqlite3_stmt* s : {begin_, commit_, attempt_, round_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
  }
  // The attempt must have a result and a history index, as both are dereferenced unchecked;
  // Attempt fills in both.
  void Write(const tav::LoggedAttempt& a) {
    Step(begin_);
    sqlite3_bind_int(attempt_, 1, a.levelId);
    sqlite3_bind_int64(attempt_, 2, a.startedUtc);
    sqlite3_bind_int64(attempt_, 3, a.endedUtc);
    sqlite3_bind_int(attempt_, 4, a.utcOffsetMinutes);
    sqlite3_bind_int(attempt_, 5, a.roundsAskedFor);
    sqlite3_bind_int(attempt_, 6, *a.result);
    sqlite3_bind_int(attempt_, 7, a.target);
    sqlite3_bind_int(attempt_, 8, a.passed);
    sqlite3_bind_int(attempt_, 9, a.abandoned);
    sqlite3_bind_int(attempt_, 10, a.countdown);
    sqlite3_bind_text(attempt_, 11, "touch", -1, SQLITE_STATIC);
    // SQLITE_STATIC makes no copy of the text, so the attempt has to outlive the step that inserts
    // it.
    sqlite3_bind_text(attempt_, 12, a.gameVersion.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(attempt_, 13, *a.historyIndex);
    Step(attempt_);
    // Read before the rounds go in, because each of their inserts replaces the last row id.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    for (const tav::LoggedRound& r : a.rounds) {
      sqlite3_bind_int64(round_, 1, id);
      sqlite3_bind_int(round_, 2, r.round);
      sqlite3_bind_int(round_, 3, r.result);
      sqlite3_bind_double(round_, 4, r.seconds);
      sqlite3_bind_int(round_, 5, r.failed);
      sqlite3_bind_int(round_, 6, r.interrupted);
      if (r.penalty) {
        sqlite3_bind_int(round_, 7, *r.penalty);
      } else {
        // Resetting a statement keeps its bindings, so without this a round would inherit the
        // penalty of the failed round before it.
        sqlite3_bind_null(round_, 7);
      }
      Step(round_);
    }
    Step(commit_);
  }

 private:
  static void Step(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *attempt_ = nullptr, *round_ = nullptr;
};

struct TempDir {
  TempDir(const char* name) {
    path = fs::temp_directory_path() / (std::string("tavrindo-bench-") + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Takes a copy, so the caller's order survives the sort. The list must not be empty; with 11
// batches this picks the sixth smallest.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  constexpr int kBatches = 11;
  constexpr int kPerBatch = 500;
  TempDir oursDir("ours"), bareDir("bare");
  std::vector<tav::LoggedAttempt> attempts;
  // Built beforehand so that making them isn't timed. Of these 11,000 the timed batches use the
  // first 5,500 and the size run the first 10,000.
  for (int i = 0; i < kBatches * kPerBatch * 2; ++i) attempts.push_back(Attempt(i));
  std::vector<double> ours, bare;
  {
    tav::RoundLog log(oursDir.path.string(), {});
    BareInsert reference(bareDir.path.string());
    int next = 0;
    for (int b = 0; b < kBatches; ++b) {
      auto t0 = Clock::now();
      for (int i = 0; i < kPerBatch; ++i) log.Write(attempts[static_cast<std::size_t>(next + i)]);
      auto t1 = Clock::now();
      // Both sides write the same 500 attempts back to back, so a slow spell of the machine tends
      // to touch both.
      for (int i = 0; i < kPerBatch; ++i) reference.Write(attempts[static_cast<std::size_t>(next + i)]);
      auto t2 = Clock::now();
      next += kPerBatch;
      ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kPerBatch);
      bare.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kPerBatch);
    }
  }
  const double o = Median(ours), r = Median(bare);
  std::printf("round log: an attempt of 10 rounds written in %.1f us, a bare insert of the same rows in %.1f us: "
              "%.2fx (at most 1.5x)\n",
              o, r, o / r);

  // Size: 10,000 attempts of ten rounds, the WAL checkpointed into the file.
  TempDir sizeDir("size");
  {
    // The log is closed before the file is measured: rows still in the WAL would be missing from
    // the main file's size.
    tav::RoundLog log(sizeDir.path.string(), {});
    for (int i = 0; i < 10000; ++i) log.Write(attempts[static_cast<std::size_t>(i)]);
  }
  const double bytes = static_cast<double>(fs::file_size(sizeDir.path / "rounds.sqlite"));
  std::printf("round log: %.0f bytes for 100000 rounds in 10000 attempts: %.1f bytes per round (at most 40)\n", bytes,
              bytes / 100000.0);
  // The exit code is 0 only when both goals hold; 40 bytes per round means a file of at most
  // 4,000,000 bytes.
  return o / r <= 1.5 && bytes / 100000.0 <= 40 ? 0 : 1;
}
