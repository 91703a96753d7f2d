#pragma once
// What the statistics read from the round log: a level's results counted by value (kept by the
// log as its rows arrive, so a level with a million rounds reads a few hundred rows), its last
// attempts through the level's index, and the daily test's runs. It opens the log read-only and
// keeps the connection for as long as it lives; it never writes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tav {

// How many times one result value occurs.
struct ValueCount {
  std::int32_t value = 0;
  std::int64_t n = 0;
};

// The parts of the player's day, from midnight in six-hour steps.
enum class DayPart { Night, Morning, Afternoon, Evening };
inline constexpr int kDayParts = 4;

struct LevelCounts {
  std::vector<ValueCount> attempts;  // finished attempts' results (abandoned ones left out), ascending
  std::array<std::vector<ValueCount>, kDayParts> rounds;  // rounds that did not fail, by part of the day, ascending
  std::vector<ValueCount> roundsUntimed;  // rounds of attempts without a time of day, ascending
  std::int64_t failedRounds = 0;
};

struct AttemptPoint {
  std::int64_t id = 0;
  std::int32_t result = 0;
  std::optional<std::int64_t> endedUtc;  // none for an entry the history brought without a time
};

struct DailyPoint {
  std::int64_t atUtc = 0;
  int utcOffsetMinutes = 0;
  std::int32_t seconds = 0;
  bool record = false;
};

class RoundStatsReader {
 public:
  // Opens the round log at `path` read-only. A missing file, an older or newer schema, or a build
  // that keeps no log leave it unavailable, with the reason in error().
  explicit RoundStatsReader(const std::string& path);
  ~RoundStatsReader();
  RoundStatsReader(const RoundStatsReader&) = delete;
  RoundStatsReader& operator=(const RoundStatsReader&) = delete;

  bool available() const { return db_ != nullptr; }
  bool missing() const { return missing_; }  // no log at all: nothing kept yet
  const std::string& error() const { return error_; }

  // False (with error()) when the log cannot be read now.
  bool Counts(int levelId, LevelCounts& out);
  // The level's last `limit` finished attempts, oldest first; with `endedBefore`, the last that
  // ended before that moment (attempts without a time left out).
  bool LastAttempts(int levelId, int limit, std::optional<std::int64_t> endedBefore, std::vector<AttemptPoint>& out);
  // The daily test's runs in the order they were played.
  bool DailyRuns(std::vector<DailyPoint>& out);

 private:
  struct Statements;
  sqlite3* db_ = nullptr;
  bool missing_ = false;
  std::string error_;
  std::unique_ptr<Statements> st_;
};

}  // namespace tav
