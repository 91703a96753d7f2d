#pragma once
// What the score server accepts and how it counts: an attempt as the game reports it, checked
// field by field against the level catalogue and the result rules, and the bins a result falls in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::server {

// The daily test's board, beside the level ids 0..25.
inline constexpr int kDaily = -1;
// A standing is shown only once this many players have a result on the board.
inline constexpr std::int64_t kMinPlayers = 10;
// Raw attempts (and an install's best results, once it stops playing) are kept this many days;
// the counters stay.
inline constexpr int kRetentionDays = 400;
// A request body (an attempt) is at most this long.
inline constexpr std::size_t kMaxBody = 4096;
// Repetitions the settings page allows.
inline constexpr int kMinRounds = 3;
inline constexpr int kMaxRounds = 20;
// The daily test's longest credible run, in whole seconds.
inline constexpr int kDailyCeiling = 3600;

struct Attempt {
  std::string attemptId;  // the client's own id: a resend counts once
  int level = 0;          // 0..25, or kDaily
  int day = 0;            // UTC day, days since 1970-01-01
  std::int32_t result = 0;  // hundredths for a level (smaller is better), whole seconds for the daily test
  std::vector<std::int32_t> rounds;  // empty for the daily test
  std::string version;
};

struct ParsedAttempt {
  std::optional<Attempt> attempt;
  std::string error;  // why not, for the client
};

// The body of POST /v1/attempts, checked against the day `today` (UTC, days since the epoch).
ParsedAttempt ParseAttempt(std::string_view body, int today);

// The deepest nesting of arrays and objects in a JSON text (outside strings); the parser is
// never handed more than a flat object with one array.
int JsonDepth(std::string_view text);

// The install id of a request: 32 hexadecimal digits (128 random bits), in lower case; nullopt
// for anything else.
std::optional<std::string> NormalizeInstallId(std::string_view text);

// "YYYY-MM-DD" as days since 1970-01-01, for real dates only.
std::optional<int> ParseDay(std::string_view text);
std::string DayText(int day);
int TodayUtc();

// A plain decimal number of at most nine digits (a query's result), or nullopt.
std::optional<std::int32_t> ParseSmallNumber(std::string_view text);

// The lowest and highest result a level can produce: below the floor no human reacts, above the
// ceiling a round would have lasted longer than five minutes.
struct Bounds {
  std::int32_t floor;
  std::int32_t ceiling;
};
Bounds BoundsOf(int level);
bool IsBoard(int level);

// Bins: a level's results fall in kLevelBins bins of BinWidth(level) hundredths (the last one
// open upwards); the daily test's in one bin per second up to its ceiling.
inline constexpr int kLevelBins = 100;
int BinWidth(int level);
int BinOf(int level, std::int32_t result);
int BinCount(int level);
// Whether `a` beats `b` on the board: a shorter time for a level, a longer run for the daily test.
bool Beats(int level, std::int32_t a, std::int32_t b);

}  // namespace tav::server
