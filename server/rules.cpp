#include "server/rules.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <limits>

#include "levelflow/catalogue.h"

namespace tav::server {

namespace {

// The fastest a person manages each level's round, in hundredths: a tenth of a second for a
// plain reaction, more where the round asks for several taps or a sum. Kept on the low side, so
// a quick player is never refused.
constexpr std::array<std::int32_t, kLevelAmount> kFloors = {
    300,  // Counting: sixteen taps in order
    10,   // ColorChange
    10,   // PeripheralView
    20,   // NumberSearch
    10,   // Sound
    10,   // ColorDot
    10,   // Vibration
    20,   // Compare
    15,   // ColorText
    20,   // VisualMemory
    20,   // Rotated
    20,   // ExcessCells
    10,   // Swipe
    25,   // Maths
    15,   // ColorSearch
    15,   // DifferentColor
    20,   // CountDots
    10,   // FastClick
    50,   // MemorizeNumbers
    20,   // HighestNumber
    0,    // Stopwatch: the distance from ten seconds can be nothing
    10,   // Undyed
    50,   // NumberSequence
    300,  // CountingBackwards
    20,   // RotatedPoints
    20,   // ShapeSearch
};
constexpr std::int32_t kRoundCeiling = 30000;  // five minutes

bool IdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}
bool VersionChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
         c == '+';
}

// An int32 from a JSON number that is an integer (never a float, never beyond int32).
std::optional<std::int32_t> Int32Of(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

ParsedAttempt Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

int JsonDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

std::optional<std::string> NormalizeInstallId(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return out;
}

std::optional<int> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t n) -> std::optional<int> {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || *y < 2000) return std::nullopt;
  using namespace std::chrono;
  year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>(sys_days{ymd}.time_since_epoch().count());
}

std::string DayText(int dayNumber) {
  using namespace std::chrono;
  year_month_day ymd{sys_days{days{dayNumber}}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buf;
}

int TodayUtc() {
  using namespace std::chrono;
  return static_cast<int>(floor<days>(system_clock::now()).time_since_epoch().count());
}

std::optional<std::int32_t> ParseSmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool IsBoard(int level) { return level == kDaily || (level >= 0 && level < kLevelAmount); }

Bounds BoundsOf(int level) {
  if (level == kDaily) return {0, kDailyCeiling};
  return {kFloors.at(static_cast<size_t>(level)), kRoundCeiling};
}

int BinWidth(int level) {
  if (level == kDaily) return 1;
  // A hundred bins cover five times the level's target.
  int target = Level(level).achievementToReach;
  return std::max(1, (target * 5 + kLevelBins - 1) / kLevelBins);
}

int BinCount(int level) { return level == kDaily ? kDailyCeiling + 1 : kLevelBins; }

int BinOf(int level, std::int32_t result) {
  if (result < 0) return 0;
  return std::min(BinCount(level) - 1, result / BinWidth(level));
}

bool Beats(int level, std::int32_t a, std::int32_t b) { return level == kDaily ? a > b : a < b; }

ParsedAttempt ParseAttempt(std::string_view body, int today) {
  if (body.size() > kMaxBody) return Refuse("the attempt is longer than 4096 bytes");
  if (JsonDepth(body) > 2) return Refuse("the attempt nests deeper than an object with one list");
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded()) return Refuse("the attempt is not JSON");
  if (!j.is_object()) return Refuse("the attempt is not a JSON object");
  static const std::array<std::string_view, 6> kFields = {"attempt", "level", "day", "result", "rounds", "version"};
  for (const auto& item : j.items()) {
    if (std::find(kFields.begin(), kFields.end(), item.key()) == kFields.end()) {
      std::string key = item.key().substr(0, 32);
      for (char& c : key) {
        if (!IdChar(c)) c = '?';
      }
      return Refuse("unknown field \"" + key + "\"");
    }
  }
  Attempt a;

  auto id = j.find("attempt");
  if (id == j.end() || !id->is_string()) return Refuse("\"attempt\" must be the attempt's id, a string");
  a.attemptId = id->get<std::string>();
  if (a.attemptId.size() < 8 || a.attemptId.size() > 64 ||
      !std::all_of(a.attemptId.begin(), a.attemptId.end(), IdChar))
    return Refuse("\"attempt\" must be 8 to 64 letters, digits, '-' or '_'");

  auto level = j.find("level");
  if (level == j.end()) return Refuse("\"level\" is missing");
  if (level->is_string() && level->get<std::string>() == "daily") {
    a.level = kDaily;
  } else {
    auto n = Int32Of(*level);
    if (!n || *n < 0 || *n >= kLevelAmount) return Refuse("\"level\" must be a level id from 0 to 25, or \"daily\"");
    a.level = *n;
  }

  auto day = j.find("day");
  if (day == j.end() || !day->is_string()) return Refuse("\"day\" must be the UTC day as \"YYYY-MM-DD\"");
  auto dayNumber = ParseDay(day->get<std::string>());
  if (!dayNumber) return Refuse("\"day\" must be a real date as \"YYYY-MM-DD\"");
  if (*dayNumber > today) return Refuse("\"day\" lies in the future");
  if (*dayNumber < today - kRetentionDays) return Refuse("\"day\" lies more than 400 days back");
  a.day = *dayNumber;

  auto result = j.find("result");
  if (result == j.end()) return Refuse("\"result\" is missing");
  auto r = Int32Of(*result);
  if (!r) return Refuse("\"result\" must be a whole number");
  a.result = *r;
  Bounds bounds = BoundsOf(a.level);
  if (a.result < bounds.floor || a.result > bounds.ceiling)
    return Refuse("\"result\" lies outside what the level can produce (" + std::to_string(bounds.floor) + " to " +
                  std::to_string(bounds.ceiling) + ")");

  auto rounds = j.find("rounds");
  if (a.level == kDaily) {
    if (rounds != j.end() && !(rounds->is_array() && rounds->empty()))
      return Refuse("the daily test has no rounds");
  } else {
    if (rounds == j.end() || !rounds->is_array()) return Refuse("\"rounds\" must be the list of the rounds' results");
    if (rounds->size() < static_cast<size_t>(kMinRounds) || rounds->size() > static_cast<size_t>(kMaxRounds))
      return Refuse("an attempt has 3 to 20 rounds");
    int penalty = Level(a.level).failPenalty;
    for (const auto& v : *rounds) {
      auto round = Int32Of(v);
      if (!round) return Refuse("every round must be a whole number");
      bool isPenalty = penalty > 0 && *round == penalty;
      if (!isPenalty && (*round < bounds.floor || *round > bounds.ceiling))
        return Refuse("a round lies outside what the level can produce");
      a.rounds.push_back(*round);
    }
    if (AttemptAverage(a.rounds, static_cast<std::int32_t>(a.rounds.size())) != a.result)
      return Refuse("\"result\" is not the integer average of the rounds");
  }

  auto version = j.find("version");
  if (version == j.end() || !version->is_string()) return Refuse("\"version\" must be the game's version, a string");
  a.version = version->get<std::string>();
  if (a.version.empty() || a.version.size() > 32 || !std::all_of(a.version.begin(), a.version.end(), VersionChar))
    return Refuse("\"version\" must be 1 to 32 letters, digits, '.', '-' or '+'");

  return {std::move(a), {}};
}

}  // namespace tav::server
