/*
 * Carries finished attempts to the score service and brings back where they stand. SubmitLevel and
 * SubmitDaily build an UnsentScore and hand it to Queue with a follow-up question; Queue stores
 * both and calls SendWaiting, which posts what is not yet on its way. The answer to Send decides
 * what happens next: a taken or refused attempt is forgotten, and after any other answer it stays
 * stored for a later try. The attempt id ties together the stored score, the in-flight entry and
 * the follow-up. Answers go through a small JSON reader that reports malformed text as nullopt.
 */
#include "common/score_service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

#include "common/profile.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// Not owned: SetActive just stores the pointer, and the destructor clears it if it still points at
// that service.
ScoreService* g_active = nullptr;

// ---- reading the service's answers ----

struct Reader {
  // A view, so the text must outlive the reader. Position `at` stays between 0 and s.size(), which
  // the substr calls rely on.
  std::string_view s;
  std::size_t at = 0;
  void Space() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
  }
  // Consumes `c` on a match. Leading white space is consumed even when there is none.
  bool Take(char c) {
    Space();
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  // Reads a quoted string; a null `out` passes it over. Escapes are checked for a following
  // character but not decoded: a backslash and an n stay two characters in `out`. On failure the
  // position and `out` are left part-way, so the caller has to give up or rewind.
  bool String(std::string* out) {
    Space();
    if (at >= s.size() || s[at] != '"') return false;
    for (++at; at < s.size(); ++at) {
      const char c = s[at];
      if (c == '"') {
        ++at;
        return true;
      }
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
      // negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        // The escaped character is taken here, so that an escaped quote does not end the string.
        if (++at >= s.size()) return false;
        if (out) out->push_back('\\');
      }
      if (out) out->push_back(s[at]);
    }
    return false;
  }
  // Matches a prefix: "trueish" passes as "true", and the caller then fails on the "ish" because
  // it expects a comma or a closing bracket.
  bool Word(std::string_view w) {
    Space();
    if (s.substr(at, w.size()) != w) return false;
    at += w.size();
    return true;
  }
  // A number: its value when it is a whole number within 64 bits.
  bool Number(std::optional<std::int64_t>& value) {
    Space();
    const std::size_t start = at;
    if (at < s.size() && s[at] == '-') ++at;
    bool whole = true;
    std::size_t digits = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at, ++digits;
    if (digits == 0) return false;
    // A fraction or exponent is passed over loosely and leaves `value` empty, so 1e3 counts as no
    // whole number here.
    if (at < s.size() && (s[at] == '.' || s[at] == 'e' || s[at] == 'E')) {
      whole = false;
      ++at;
      while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '+' || s[at] == '-' ||
                               s[at] == 'e' || s[at] == 'E'))
        ++at;
    }
    // Eighteen digits reach at most 999,999,999,999,999,999, which fits in 64 bits, so stoll
    // cannot throw. A longer number is still consumed, but without a value.
    if (whole && digits <= 18) value = std::stoll(std::string(s.substr(start, at - start)));
    return true;
  }
  // Any value, passed over (nested no deeper than `depth`).
  bool Skip(int depth) {
    // Bounds the recursion: text nested too deeply ends in a failed parse rather than an exhausted
    // stack.
    if (depth > 16) return false;
    Space();
    if (at >= s.size()) return false;
    const char c = s[at];
    if (c == '"') return String(nullptr);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at;
      // The empty container is handled first, because the loop below demands a value before it
      // accepts the closing bracket.
      if (Take(close)) return true;
      for (;;) {
        if (c == '{' && (!String(nullptr) || !Take(':'))) return false;
        if (!Skip(depth + 1)) return false;
        if (Take(close)) return true;
        if (!Take(',')) return false;
      }
    }
    if (Word("true") || Word("false") || Word("null")) return true;
    std::optional<std::int64_t> ignored;
    return Number(ignored);
  }
};

// Four 32-bit draws of eight hex digits each give a 32-character id. Digits come out lowest first,
// so a draw of 0x1f adds "f1000000".
std::string Hex128() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t bits = device();
    for (int d = 0; d < 8; ++d, bits >>= 4) id += kHex[bits & 15u];
  }
  return id;
}

// Builds the body of the post. A negative levelId is a daily run: its level is the text "daily"
// and it has no rounds member. Strings are joined in without escaping, so attempt, day and version
// must not contain quotes or backslashes.
std::string AttemptJson(const UnsentScore& s) {
  std::string j = "{\"attempt\":\"" + s.attempt + "\",\"level\":";
  j += s.levelId < 0 ? std::string("\"daily\"") : std::to_string(s.levelId);
  j += ",\"day\":\"" + s.day + "\",\"result\":" + std::to_string(s.result);
  if (s.levelId >= 0) {
    j += ",\"rounds\":[";
    for (std::size_t i = 0; i < s.rounds.size(); ++i) j += (i ? "," : "") + std::to_string(s.rounds[i]);
    j += "]";
  }
  j += ",\"version\":\"" + s.gameVersion + "\"}";
  return j;
}

// Taken: a 201 (counted) or a 200 (a resend) with the service's own answer, so that a page of
// something else on the way (a captive portal's 200) does not pass for one.
bool Acknowledged(const WebAnswer& a) {
  if (a.status != 200 && a.status != 201) return false;
  const std::optional<FlatJson> j = FlatJson::Parse(a.body);
  // Either value of "duplicate" will do; its presence is what marks the answer as the service's
  // own.
  return j && j->Bool("duplicate").has_value();
}
// Refused for good: sending it again would be refused again.
bool Refused(int status) { return status == 400 || status == 413 || status == 415; }

// One SplitMix64 step, which spreads neighbouring inputs such as consecutive days over unrelated
// values. Changing a constant or shift changes the course of each day.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

namespace {

// The outermost object is depth 1, so objects are flattened down to depth 4; one nested deeper is
// passed over by Skip.
constexpr int kMaxDepth = 4;
// An array with more entries is passed over as a whole, not cut short.
constexpr std::size_t kMaxArray = 1000;

// The members of the object at the reader, after its '{': names of nested objects' members are
// joined with a dot ("histogram.bins").
bool Members(Reader& r, const std::string& prefix, int depth, std::vector<FlatJson::Member>& out) {
  if (r.Take('}')) return true;
  for (;;) {
    FlatJson::Member m;
    std::string name;
    if (!r.String(&name) || !r.Take(':')) return false;
    m.name = prefix + name;
    r.Space();
    const std::string_view text = r.s;
    if (r.Word("true")) {
      m.flag = true;
    } else if (r.Word("false")) {
      m.flag = false;
    } else if (r.at < text.size() && (text[r.at] == '-' || std::isdigit(static_cast<unsigned char>(text[r.at])))) {
      if (!r.Number(m.number)) return false;
    } else if (r.at < text.size() && text[r.at] == '{' && depth < kMaxDepth) {
      ++r.at;
      // Nested members are added before their parent. The parent then gets an entry of its own
      // without a value, so Int("histogram") is nullopt while Int("histogram.binWidth") can be
      // found.
      if (!Members(r, m.name + ".", depth + 1, out)) return false;
    } else if (r.at < text.size() && text[r.at] == '[') {
      // An array of whole numbers is kept; any other is passed over.
      const std::size_t start = r.at;
      ++r.at;
      std::vector<std::int64_t> numbers;
      bool whole = true;
      if (!r.Take(']')) {
        for (;;) {
          std::optional<std::int64_t> v;
          r.Space();
          if (r.at >= text.size() || !(text[r.at] == '-' || std::isdigit(static_cast<unsigned char>(text[r.at]))) ||
              !r.Number(v) || !v || numbers.size() >= kMaxArray) {
            whole = false;
            break;
          }
          numbers.push_back(*v);
          if (r.Take(']')) break;
          if (!r.Take(',')) {
            whole = false;
            break;
          }
        }
      }
      if (whole) {
        m.numbers = std::move(numbers);
      } else {
        // Back to the '[' so that Skip checks the whole array's syntax: [1,"a"] is passed over,
        // while [1,,2] fails the parse.
        r.at = start;
        if (!r.Skip(depth)) return false;
      }
    } else if (!r.Skip(depth)) {
      return false;
    }
    // Added even when it holds no value, as for null or a string; looking it up then gives
    // nullopt, just like a missing name.
    out.push_back(std::move(m));
    if (r.Take('}')) return true;
    if (!r.Take(',')) return false;
  }
}

}  // namespace

// Accepts one object with nothing but white space after it. The members own their strings and
// numbers, so `text` need not outlive the result.
std::optional<FlatJson> FlatJson::Parse(std::string_view text) {
  Reader r{text};
  FlatJson out;
  if (!r.Take('{') || !Members(r, "", 1, out.members_)) return std::nullopt;
  r.Space();
  if (r.at != text.size()) return std::nullopt;
  return out;
}

// The first member of that name decides, even if it is of another kind; a later duplicate is not
// looked at.
std::optional<std::int64_t> FlatJson::Int(std::string_view name) const {
  for (const Member& m : members_)
    if (m.name == name) return m.number;
  return std::nullopt;
}

std::optional<bool> FlatJson::Bool(std::string_view name) const {
  for (const Member& m : members_)
    if (m.name == name) return m.flag;
  return std::nullopt;
}

std::optional<std::vector<std::int64_t>> FlatJson::Ints(std::string_view name) const {
  for (const Member& m : members_)
    if (m.name == name) return m.numbers;
  return std::nullopt;
}

// For the first second of 1970, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// gives day 1, month 1 and year 369 + 1600 + 1: "1970-01-01".
std::string UtcDayText(UtcTime when) {
  // Days since 1970 to the civil date (proleptic Gregorian, H. Hinnant's days_from_civil inverse).
  std::int64_t z = when.time_since_epoch().count();
  // Rounds down for times before 1970, where plain division would round towards zero: -1 second
  // belongs to day -1. The added days move the origin to 1 March of year 0.
  z = (z >= 0 ? z : z - 86399) / 86400 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March, which puts the leap day at the end of the year. January and
  // February come out as 10 and 11 and belong to the next calendar year, hence the 1 added to y.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  const auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string year = std::to_string(y);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + two(m) + "-" + two(d);
}

ScoreService::ScoreService(Runtime& rt, WebClient& web, Options options)
    : rt_(rt), web_(web), options_(std::move(options)) {}

// Leaves another service that has been made active since in place. Send's answer handler uses this
// object, so it must not run after this point.
ScoreService::~ScoreService() {
  if (g_active == this) g_active = nullptr;
}

ScoreService* ScoreService::Active() { return g_active; }
void ScoreService::SetActive(ScoreService* service) { g_active = service; }

bool ScoreService::Comparing() { return Profile::Preferences().compareWithOthers; }

bool ScoreService::Assisted() { return Profile::Preferences().colourAssist; }

void ScoreService::Note(const std::string& line) { rt_.log().Write("scores: " + line); }

// Remembers the scene at the time of wrapping, not of the answer. If the scene has changed by
// then, `work` is dropped silently.
std::function<void(const WebAnswer&)> ScoreService::ForThisScene(std::function<void(const WebAnswer&)> work) {
  const std::uint64_t generation = rt_.sceneGeneration();
  return [this, generation, work = std::move(work)](const WebAnswer& a) {
    if (rt_.sceneGeneration() == generation) work(a);
  };
}

// An attempt finished while comparing is off is neither kept nor sent later. The standing is
// requested after the post has been acknowledged, not alongside it.
void ScoreService::SubmitLevel(int levelId, std::int32_t average, const std::vector<std::int32_t>& rounds, UtcTime when,
                               std::function<void(const LevelStanding&)> standing) {
  if (!Comparing()) return;
  // The service has no boards for rounds played with an assist: they stay on this device.
  if (Assisted()) {
    Note("an attempt played with the colour assist is not compared");
    return;
  }
  UnsentScore s{Hex128(), levelId, UtcDayText(when), average, rounds, TAVRINDO_VERSION};
  auto ask = ForThisScene([this, standing = std::move(standing)](const WebAnswer& a) {
    const std::optional<FlatJson> j = a.status == 200 ? FlatJson::Parse(a.body) : std::nullopt;
    const auto players = j ? j->Int("players") : std::nullopt;
    const auto faster = j ? j->Int("fasterThan") : std::nullopt;
    // An optional compared with true also fails when "shown" is missing. A well-formed answer that
    // shows no board ends here without a log line.
    if (!j || j->Bool("shown") != true || !players || !faster || *players < 1 || *faster < 0 || *faster > 100) {
      if (a.status != 200 || !j) Note("no standing (" + (a.error.empty() ? "status " + std::to_string(a.status) : a.error) + ")");
      return;
    }
    // Capped before the cast, as the parsed count can have 18 digits and would not fit an int.
    if (standing) standing({static_cast<int>(std::min<std::int64_t>(*players, 1'000'000'000)), static_cast<int>(*faster)});
  });
  const std::string path = "/v1/levels/" + std::to_string(levelId) + "/standing?result=" + std::to_string(average);
  Queue(std::move(s), [this, path, ask = std::move(ask)] { web_.Send({"GET", path, "", ""}, ask); });
}

// The result starts as NoAnswer, so each early return reports that unless the service said
// outright that "shown" is false.
PlayersHistogram ReadPlayersHistogram(const WebAnswer& a) {
  PlayersHistogram h;
  const std::optional<FlatJson> j = a.status == 200 ? FlatJson::Parse(a.body) : std::nullopt;
  if (!j || !j->Bool("shown")) return h;
  if (j->Bool("shown") == false) {
    h.outcome = PlayersHistogram::Outcome::TooFew;
    return h;
  }
  const auto players = j->Int("players");
  const auto width = j->Int("histogram.binWidth");
  const auto bins = j->Ints("histogram.bins");
  if (!players || *players < 1 || !width || *width < 1 || *width > 10'000'000 || !bins || bins->empty()) return h;
  std::int64_t total = 0;
  for (std::int64_t n : *bins) {
    // With at most 1,000 bins of at most 1,000,000,000 each, the total stays within 10^12 and
    // cannot overflow.
    if (n < 0 || n > 1'000'000'000) return h;
    total += n;
  }
  if (total == 0) return h;
  h.outcome = PlayersHistogram::Outcome::Shown;
  h.players = static_cast<int>(std::min<std::int64_t>(*players, 1'000'000'000));
  h.binWidth = static_cast<std::int32_t>(*width);
  h.bins = *bins;
  return h;
}

void ScoreService::AskLevelPlayers(int levelId, std::function<void(const PlayersHistogram&)> done) {
  // In these cases `done` is not called at all, so the caller must not wait for it.
  if (!Comparing() || levelId < 0 || levelId >= 26) return;
  web_.Send({"GET", "/v1/levels/" + std::to_string(levelId) + "/standing", "", ""},
            ForThisScene([this, done = std::move(done)](const WebAnswer& a) {
              const PlayersHistogram h = ReadPlayersHistogram(a);
              if (h.outcome == PlayersHistogram::Outcome::NoAnswer)
                Note("no players' histogram (" + (a.error.empty() ? "status " + std::to_string(a.status) : a.error) + ")");
              if (done) done(h);
            }));
}

// A levelId of -1 marks the daily run, and its rounds stay empty. There is no assist check here,
// unlike in SubmitLevel.
void ScoreService::SubmitDaily(std::int32_t seconds, UtcTime when, std::function<void(const DailyStanding&)> standing) {
  if (!Comparing()) return;
  UnsentScore s{Hex128(), -1, UtcDayText(when), seconds, {}, TAVRINDO_VERSION};
  auto ask = ForThisScene([this, standing = std::move(standing)](const WebAnswer& a) {
    const std::optional<FlatJson> j = a.status == 200 ? FlatJson::Parse(a.body) : std::nullopt;
    const auto players = j ? j->Int("players") : std::nullopt;
    const auto rank = j ? j->Int("rank") : std::nullopt;
    if (!j || j->Bool("shown") != true || !players || !rank || *rank < 1 || *rank > *players) {
      if (a.status != 200 || !j) Note("no standing (" + (a.error.empty() ? "status " + std::to_string(a.status) : a.error) + ")");
      return;
    }
    if (standing) standing({static_cast<int>(std::min<std::int64_t>(*players, 1'000'000'000)), static_cast<int>(*rank)});
  });
  // Read from `s` before the next line moves it away. The day is that of the run, so a question
  // sent after midnight still asks about the right board.
  const std::string path = "/v1/daily/standing?result=" + std::to_string(seconds) + "&day=" + s.day;
  Queue(std::move(s), [this, path, ask = std::move(ask)] { web_.Send({"GET", path, "", ""}, ask); });
}

// The score is stored and its follow-up registered before anything is sent, because the answer
// handler looks both up by attempt id.
void ScoreService::Queue(UnsentScore score, std::function<void()> afterAcknowledged) {
  RoundLog* log = RoundLog::Active();
  // The fallback list lives in memory, so what it holds is lost when the game closes.
  if (!log || !log->KeepUnsent(score)) memory_.push_back(score);
  const std::uint64_t generation = rt_.sceneGeneration();
  afterAck_.emplace_back(score.attempt, [this, generation, after = std::move(afterAcknowledged)] {
    if (rt_.sceneGeneration() == generation) after();
  });
  SendWaiting();
}

// Returns copies, the log's attempts first, so Forget can change memory_ while SendWaiting is
// still going through its list.
std::vector<UnsentScore> ScoreService::Waiting() const {
  std::vector<UnsentScore> out;
  if (RoundLog* log = RoundLog::Active()) out = log->Unsent(50);
  out.insert(out.end(), memory_.begin(), memory_.end());
  return out;
}

// Attempts on their way count too, since they stay stored until they are taken or refused.
std::size_t ScoreService::waiting() const { return Waiting().size(); }

void ScoreService::Forget(const std::string& attempt) {
  if (RoundLog* log = RoundLog::Active()) log->SentScore(attempt);
  std::erase_if(memory_, [&](const UnsentScore& s) { return s.attempt == attempt; });
}

void ScoreService::SendWaiting() {
  if (!Comparing()) return;
  for (const UnsentScore& s : Waiting())
    if (std::find(inFlight_.begin(), inFlight_.end(), s.attempt) == inFlight_.end()) Send(s);
}

void ScoreService::Send(const UnsentScore& score) {
  // Marked before the post, so that another SendWaiting in the meantime does not post the same
  // attempt twice.
  inFlight_.push_back(score.attempt);
  // A copy, because `score` refers to an element of SendWaiting's local list, which is gone by the
  // time a later answer arrives.
  const std::string attempt = score.attempt;
  web_.Send({"POST", "/v1/attempts", AttemptJson(score), Profile::InstallId()}, [this, attempt](const WebAnswer& a) {
    std::erase(inFlight_, attempt);
    std::function<void()> after;
    for (auto it = afterAck_.begin(); it != afterAck_.end(); ++it)
      if (it->first == attempt) {
        // Moved out and erased before it runs, so that afterAck_ is not being walked while the
        // follow-up does its work. This happens whatever the answer was.
        after = std::move(it->second);
        afterAck_.erase(it);
        break;
      }
    const bool taken = Acknowledged(a);
    if (taken || Refused(a.status)) {
      if (Refused(a.status)) Note("the service refused an attempt (" + std::to_string(a.status) + "): " + a.body.substr(0, 200));
      Forget(attempt);
      // Read before the reset, which has to come before SendWaiting. Forget has also run by then;
      // otherwise this attempt, no longer in flight, would be posted again.
      const bool catchUp = lastFailed_;
      lastFailed_ = false;
      if (after && taken) after();
      // The service answers again: what waited since it last failed goes now.
      if (catchUp) SendWaiting();
      return;
    }
    // Logged for the first failure in a row, so a long outage does not fill the log.
    if (!lastFailed_) Note("the service did not take an attempt (" + (a.error.empty() ? "status " + std::to_string(a.status) : a.error) + "); it waits");
    lastFailed_ = true;
  });
}

// Concerns the service's copies; attempts still waiting on this device stay until NewInstallId
// drops them.
void ScoreService::DeleteEverything(const std::string& installId, std::function<void(bool, int)> done) {
  web_.Send({"DELETE", "/v1/install", "", installId}, ForThisScene([done = std::move(done)](const WebAnswer& a) {
              if (done) done(a.status == 200, 0);
            }));
}

// Send reads the install id at the moment of posting, so old attempts left waiting would go out
// under the new id. Posts already on their way still get their answers, but find no follow-up.
std::string ScoreService::NewInstallId() {
  if (RoundLog* log = RoundLog::Active()) log->DropUnsent();
  memory_.clear();
  afterAck_.clear();
  return Profile::NewInstallId();
}

// With a fixed seed the day is ignored and each day has the same course. The XOR applies to the
// fixed seed alone, and the cast keeps the low 32 bits.
std::uint32_t ScoreService::CourseSeed(std::int64_t day) const {
  return static_cast<std::uint32_t>(Mix(options_.fixedSeed ? *options_.fixedSeed ^ 0x5eedc0u : static_cast<std::uint64_t>(day)));
}

}  // namespace tav
