// A page built without SQLite keeps no round log: every write says so once and nothing is kept.
// (The desktop and a page built with SQLite compile round_log.cpp instead.)
#if defined(__EMSCRIPTEN__) && !defined(TAVRINDO_WEB_SQLITE)
#include "persistence/round_log.h"

namespace tav {

namespace {
RoundLog* g_active = nullptr;
}

// The class declares this nested type, and without SQLite there are no prepared statements for it
// to hold.
struct RoundLog::Statements {};

const char* InputKindName(InputKind kind) {
  switch (kind) {
    case InputKind::Touch: return "touch";
    case InputKind::Mouse: return "mouse";
    case InputKind::Key: return "key";
  }
  // Reached only by a value outside the three enumerators, such as a cast could make; it gets the
  // same name as Touch.
  return "touch";
}

RoundLog* RoundLog::Active() { return g_active; }
void RoundLog::SetActive(RoundLog* log) { g_active = log; }

RoundLog::RoundLog(std::string directory, Options options)
    : directory_(std::move(directory)), path_(directory_ + "/" + kFileName), options_(std::move(options)) {
  off_ = true;
  if (options_.log) options_.log("round log: this build keeps no round log");
}
RoundLog::~RoundLog() {
  // The pointer is cleared only when it names this log, so destroying one log leaves a different
  // active one in place.
  if (g_active == this) g_active = nullptr;
}
bool RoundLog::Write(LoggedAttempt) { return false; }
bool RoundLog::Write(LoggedDailyRun) { return false; }
RoundLog::Reconciled RoundLog::Reconcile(const AchievementsData&) { return {}; }
bool RoundLog::KeepUnsent(const UnsentScore&) { return false; }
std::vector<UnsentScore> RoundLog::Unsent(std::size_t) { return {}; }
bool RoundLog::SentScore(const std::string&) { return false; }
bool RoundLog::DropUnsent() { return false; }
bool RoundLog::Checkpoint() { return false; }
bool RoundLog::CopyTo(const std::string&, std::string* error) {
  if (error) *error = "this build keeps no round log";
  return false;
}
RoundLog::Read RoundLog::ReadRounds(const std::string&, std::optional<int>, const std::function<void(const RoundRow&)>&) {
  // Having no log counts as a successful read with nothing in it: ok and missing are both set, and
  // the row callback is never called.
  Read r;
  r.ok = true;
  r.missing = true;
  return r;
}
bool RoundLog::CheckFile(const std::string&, std::string* error) {
  if (error) *error = "this build keeps no round log";
  return false;
}

std::string UtcText(std::int64_t) { return ""; }
std::string OffsetText(int) { return ""; }
// Turns an offset text into signed minutes: "Z" gives 0, and "-05:30" gives -(5 * 60 + 30) = -330.
std::optional<int> ParseUtcOffset(std::string_view t) {
  if (t == "Z" || t == "z") return 0;
  // The length is tested first, so the fixed indices up to 5 stay inside the view.
  if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || t[3] != ':') return std::nullopt;
  auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  if (!digit(1) || !digit(2) || !digit(4) || !digit(5)) return std::nullopt;
  const int h = (t[1] - '0') * 10 + (t[2] - '0');
  const int m = (t[4] - '0') * 10 + (t[5] - '0');
  // The limit is 18 hours either way: "+18:00" gives 1080, while "+18:01" makes 1081 and is
  // refused.
  if (m > 59 || h * 60 + m > 18 * 60) return std::nullopt;
  return (t[0] == '-' ? -1 : 1) * (h * 60 + m);
}

}  // namespace tav
#endif
