#include "engine/script/runner.h"

#include <charconv>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "util/printable.h"

namespace tav {
namespace {

constexpr float kDefaultDt = 1.0f / 60.0f;
// What one command may ask for: a million frames is over four hours at 60 frames a second, and
// an hour of game time is more than any attempt or daily run lasts.
constexpr double kMaxFrames = 1000000;
constexpr double kMaxSeconds = 3600;
// The clock moves at most a hundred years at a time and never past the last moment it can write.
constexpr long long kMaxAdvanceSeconds = 100LL * 366 * 24 * 3600;
const UtcTime kLastMoment = std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} + std::chrono::hours{23} +
                            std::chrono::minutes{59} + std::chrono::seconds{59};

bool ToFloat(const std::string& s, float& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // This C++ library reads no floating-point numbers with from_chars: the C reader, held to the
  // same plain decimal form (no sign '+', no spaces, no hexadecimal).
  if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
      s.find_first_of("xX") != std::string::npos)
    return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
#else
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#endif
}

bool ToFloats(const std::string& s, std::vector<float>& out) {
  std::istringstream in(s);
  std::string part;
  out.clear();
  while (in >> part) {
    float f;
    if (!ToFloat(part, f)) return false;
    out.push_back(f);
  }
  return true;
}

std::string Num(float f) {
  std::ostringstream s;
  s << std::setprecision(6) << (std::fabs(f) < 5e-7f ? 0.0f : f);
  return s.str();
}

std::string Quote(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    if (c == '\n') {
      q += "\\n";
      continue;
    }
    q += c;
  }
  return q + "\"";
}

bool IsUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

const Text* LabelOf(const Object& o) {
  if (o.text) return &*o.text;
  for (const auto& c : o.children())
    if (c->shownSelf())
      if (const Text* t = LabelOf(*c)) return t;
  return nullptr;
}

}  // namespace

bool SplitScriptLine(const std::string& line, std::vector<std::string>& args) {
  args.clear();
  std::string cur;
  bool inQuote = false, have = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      if (c == '\\' && i + 1 < line.size()) {
        char n = line[++i];
        cur += n == 'n' ? '\n' : n;
      } else if (c == '"') {
        inQuote = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      inQuote = have = true;
    } else if (c == '#') {
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (inQuote) return false;
  if (have) args.push_back(cur);
  return true;
}

bool ParseIsoUtc(const std::string& text, UtcTime& out) {
  // Four digits of year, no sign: -001 or +2026 is no year a record can hold.
  if (text.size() < 5 || text[4] != '-') return false;
  for (int i = 0; i < 4; ++i)
    if (text[static_cast<std::size_t>(i)] < '0' || text[static_cast<std::size_t>(i)] > '9') return false;
  int y, mo, d, h, mi, s;
  char tail[8] = {0};
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%7s", &y, &mo, &d, &h, &mi, &s, tail);
  if (n < 6) return false;
  std::string t = tail;
  if (!(t.empty() || t == "Z" || t == "+00:00")) return false;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  if (y < 1 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  out = std::chrono::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
  return true;
}

ScriptRunner::ScriptRunner(Runtime& rt, ScriptHost& host, std::ostream& out, std::ostream& err)
    : rt_(rt), host_(host), out_(out), err_(err) {}

int ScriptRunner::Fail(int code, const std::string& message) {
  err_ << "script line " << line_ << ": " << Printable(message) << "\n";
  return code;
}

int ScriptRunner::Run(std::istream& script) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(script, line)) lines.push_back(line);
  if (int rc = Check(lines); rc != 0) return rc;
  for (size_t i = 0; i < lines.size(); ++i) {
    int rc = RunLine(lines[i], static_cast<int>(i) + 1);
    if (rc != 0) return rc;
  }
  return 0;
}

int ScriptRunner::Check(const std::vector<std::string>& lines) {
  // Every line is read and checked before the first one plays, so a typo far down is reported
  // before anything happens.
  checking_ = true;
  int rc = 0;
  for (size_t i = 0; i < lines.size() && rc == 0; ++i) rc = RunLine(lines[i], static_cast<int>(i) + 1);
  checking_ = false;
  return rc;
}

Object* ScriptRunner::Resolve(const std::string& path, std::string& error) {
  Scene* scene = rt_.activeScene();
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  if (Object* o = scene->root().FindPath(path)) return o;
  // Otherwise the first part is a unique name anywhere in the scene ("LevelBtn2/Panel").
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  std::vector<Object*> found;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (o.name == head && !o.destroyed()) found.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  walk(scene->root());
  if (found.size() == 1) {
    if (slash == std::string::npos) return found.front();
    if (Object* o = found.front()->FindPath(path.substr(slash + 1))) return o;
  } else if (found.size() > 1) {
    error = "\"" + Clipped(head) + "\" names " + std::to_string(found.size()) + " objects; give its path";
    return nullptr;
  }
  error = "no object \"" + Clipped(path) + "\" in scene \"" + scene->name() + "\"";
  return nullptr;
}

namespace {
// The properties `expect` and `wait-until` read, in the order the messages list them.
constexpr const char* kProperties[] = {"shown", "text", "color", "position", "rotation", "enabled"};

std::string PropertyList() {
  std::string list;
  for (const char* p : kProperties) list += (list.empty() ? "" : ", ") + std::string(p);
  return list;
}
}  // namespace

bool ScriptRunner::KnownProperty(const std::string& prop, std::string& error) {
  for (const char* known : kProperties)
    if (prop == known) return true;
  error = "unknown property \"" + Clipped(prop) + "\" (" + PropertyList() + ")";
  return false;
}

std::optional<std::string> ScriptRunner::Property(Object& o, const std::string& prop, std::string& error) {
  if (prop == "shown") return o.ShownInHierarchy() ? "true" : "false";
  if (prop == "text") {
    if (const Text* t = LabelOf(o)) return t->text;
    error = "\"" + o.Path() + "\" has no text";
    return std::nullopt;
  }
  if (prop == "color") {
    // A label's colour is the colour of its text.
    if (!o.image && !o.text) {
      error = "\"" + o.Path() + "\" has no image";
      return std::nullopt;
    }
    const Color& c = o.image ? o.image->color : o.text->color;
    return Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a);
  }
  if (prop == "position") return Num(o.rect.position.x) + " " + Num(o.rect.position.y);
  if (prop == "rotation") return Num(o.rect.rotation);
  if (prop == "enabled") {
    if (!o.control) {
      error = "\"" + o.Path() + "\" is not a control";
      return std::nullopt;
    }
    return o.control->enabled ? "true" : "false";
  }
  error = "unknown property \"" + Clipped(prop) + "\" (" + PropertyList() + ")";
  return std::nullopt;
}

bool ScriptRunner::Matches(Object& o, const std::string& prop, const std::string& value, std::string& actual,
                           std::string& error) {
  auto got = Property(o, prop, error);
  if (!got) return false;
  actual = *got;
  if (prop == "color" || prop == "position" || prop == "rotation") {
    std::vector<float> want, have;
    size_t n = prop == "color" ? 4 : prop == "position" ? 2 : 1;
    if (!ToFloats(value, want) || want.size() != n) {
      error = prop + " needs " + std::to_string(n) + " numbers, not \"" + Clipped(value) + "\"";
      return false;
    }
    ToFloats(*got, have);
    float eps = prop == "color" ? 0.0005f : 0.01f;
    for (size_t i = 0; i < n; ++i)
      if (std::fabs(want[i] - have[i]) > eps) return false;
    return true;
  }
  return *got == value;
}

std::string ScriptRunner::Describe(Object& o) {
  std::string line = o.Path().empty() ? o.name : o.Path();
  line += " shown=" + std::string(o.ShownInHierarchy() ? "true" : "false");
  if (o.text) line += " text=" + Quote(o.text->text);
  if (o.image || o.text) {
    const Color& c = o.image ? o.image->color : o.text->color;
    line += " color=" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
  }
  if (o.image && o.image->picture != Picture::Solid) line += " picture=" + std::string(PictureName(o.image->picture));
  line += " position=" + Num(o.rect.position.x) + "," + Num(o.rect.position.y);
  if (o.rect.rotation != 0) line += " rotation=" + Num(o.rect.rotation);
  if (o.control) line += std::string(" enabled=") + (o.control->enabled ? "true" : "false");
  return line;
}

int ScriptRunner::Press(Object& target) {
  if (!target.ShownInHierarchy()) return Fail(2, "\"" + target.Path() + "\" is hidden");
  if (!target.control) return Fail(2, "\"" + target.Path() + "\" is not a control");
  if (!target.control->enabled) return Fail(2, "\"" + target.Path() + "\" is disabled");
  Vec2 at = CanvasCentre(target);
  Object* hit = rt_.HitTest(at);
  if (!IsUnder(hit, &target))
    return Fail(2, "\"" + target.Path() + "\" is covered by \"" + (hit ? hit->Path() : std::string("nothing")) + "\"");
  rt_.input().QueuePointer({PointerEvent::Type::Down, at, 0});
  host_.StepFrame(kDefaultDt);
  rt_.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  host_.StepFrame(kDefaultDt);
  return 0;
}

Object* ScriptRunner::FindByLabel(const std::string& label, std::string& error) {
  Scene* scene = rt_.activeScene();
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  Object* found = nullptr;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.shownSelf() || found) return;
    if (o.control) {
      if (const Text* t = LabelOf(o); t && t->text == label) {
        found = &o;
        return;
      }
    }
    // Topmost first: later siblings are drawn above earlier ones.
    for (auto it = o.children().rbegin(); it != o.children().rend(); ++it) walk(**it);
  };
  walk(scene->root());
  if (!found) error = "no shown control reads \"" + Clipped(label) + "\"";
  return found;
}

int ScriptRunner::RunLine(const std::string& line, int lineNumber) {
  line_ = lineNumber;
  std::vector<std::string> a;
  if (!SplitScriptLine(line, a)) return Fail(2, "unclosed quote");
  if (a.empty()) return 0;
  const std::string& cmd = a[0];
  auto need = [&](size_t lo, size_t hi) { return a.size() - 1 >= lo && a.size() - 1 <= hi; };
  auto usage = [&](const std::string& u) { return Fail(2, "usage: " + u); };
  std::string error;

  if (cmd == "load") {
    if (!need(1, 1)) return usage("load SCENE");
    if (!rt_.IsBuilt(a[1])) return Fail(2, "scene \"" + Clipped(a[1]) + "\" is not built");
    if (checking_) return 0;
    rt_.LoadScene(a[1]);
    host_.StepFrame(0);
    return 0;
  }
  if (cmd == "frames" || cmd == "wait") {
    if (!need(1, 2)) return usage(cmd + (cmd == "frames" ? " N [DT]" : " SECONDS [DT]"));
    float n, dt = kDefaultDt;
    if (!ToFloat(a[1], n) || n < 0) return Fail(2, "\"" + Clipped(a[1]) + "\" is not a count of 0 or more");
    if (a.size() > 2 && (!ToFloat(a[2], dt) || dt <= 0 || dt > 10)) return Fail(2, "DT must be above 0 and at most 10");
    if (cmd == "frames") {
      if (n != std::floor(n)) return Fail(2, "frames needs a whole number");
      if (n > kMaxFrames) return Fail(2, "frames " + Clipped(a[1]) + " is more than " + std::to_string(static_cast<long>(kMaxFrames)) + " frames");
    } else {
      if (n > kMaxSeconds) return Fail(2, "wait " + Clipped(a[1]) + " is longer than " + std::to_string(static_cast<long>(kMaxSeconds)) + " s");
      if (n / dt > kMaxFrames)
        return Fail(2, "wait " + Clipped(a[1]) + " in steps of " + Num(dt) + " s is more than " + std::to_string(static_cast<long>(kMaxFrames)) + " frames");
    }
    if (checking_) return 0;
    if (cmd == "frames") {
      for (long i = 0; i < static_cast<long>(n); ++i) host_.StepFrame(dt);
    } else {
      double target = rt_.gameTime() + n - 1e-9;
      while (rt_.gameTime() < target) host_.StepFrame(dt);
    }
    return 0;
  }
  if (cmd == "wait-until") {
    if (!need(3, 4)) return usage("wait-until PATH PROPERTY VALUE [TIMEOUT]");
    float timeout = 30;
    if (a.size() > 4 && (!ToFloat(a[4], timeout) || timeout < 0)) return Fail(2, "TIMEOUT must be seconds");
    if (timeout > kMaxSeconds) return Fail(2, "TIMEOUT " + Clipped(a[4]) + " is longer than " + std::to_string(static_cast<long>(kMaxSeconds)) + " s");
    if (!KnownProperty(a[2], error)) return Fail(2, error);
    if (checking_) return 0;
    double end = rt_.gameTime() + timeout;
    std::string actual;
    for (;;) {
      error.clear();
      Object* o = Resolve(a[1], error);
      if (o && Matches(*o, a[2], a[3], actual, error)) return 0;
      if (o && !error.empty()) return Fail(2, error);
      if (rt_.gameTime() >= end)
        return Fail(1, "timed out after " + Num(timeout) + " s waiting for " + Clipped(a[1]) + " " + Clipped(a[2]) + " " + Quote(Clipped(a[3])) +
                           (o ? " (it is " + Quote(actual) + ")" : " (" + error + ")"));
      host_.StepFrame(kDefaultDt);
    }
  }
  if (cmd == "tap") {
    if (!need(1, 1)) return usage("tap PATH");
    if (checking_) return 0;
    Object* o = Resolve(a[1], error);
    if (!o) return Fail(2, error);
    return Press(*o);
  }
  if (cmd == "tap-text") {
    if (!need(1, 1)) return usage("tap-text TEXT");
    if (checking_) return 0;
    Object* o = FindByLabel(a[1], error);
    if (!o) return Fail(2, error);
    return Press(*o);
  }
  if (cmd == "tap-at" || cmd == "touch") {
    bool isTouch = cmd == "touch";
    if (!need(isTouch ? 3 : 2, isTouch ? 3 : 2)) return usage(isTouch ? "touch down|move|up X Y" : "tap-at X Y");
    float x, y;
    size_t xi = isTouch ? 2 : 1;
    if (!ToFloat(a[xi], x) || !ToFloat(a[xi + 1], y) || x < 0 || x > 1 || y < 0 || y > 1)
      return Fail(2, "X and Y are fractions of the screen from 0 to 1");
    if (isTouch && a[1] != "down" && a[1] != "move" && a[1] != "up") return usage("touch down|move|up X Y");
    if (checking_) return 0;
    Vec2 at{x * kCanvasWidth, (1 - y) * kCanvasHeight};
    if (!isTouch) {
      rt_.input().QueuePointer({PointerEvent::Type::Down, at, 0});
      host_.StepFrame(kDefaultDt);
      rt_.input().QueuePointer({PointerEvent::Type::Up, at, 0});
      host_.StepFrame(kDefaultDt);
      return 0;
    }
    PointerEvent::Type type;
    if (a[1] == "down") type = PointerEvent::Type::Down;
    else if (a[1] == "move") type = PointerEvent::Type::Move;
    else if (a[1] == "up") type = PointerEvent::Type::Up;
    else return usage("touch down|move|up X Y");
    rt_.input().QueuePointer({type, at, 0});
    host_.StepFrame(kDefaultDt);
    return 0;
  }
  if (cmd == "scroll") {
    if (!need(2, 2)) return usage("scroll PATH AMOUNT");
    float amount;
    if (!ToFloat(a[2], amount)) return Fail(2, "AMOUNT must be a number of layout units");
    if (checking_) return 0;
    Object* o = Resolve(a[1], error);
    if (!o) return Fail(2, error);
    if (!o->scroll) return Fail(2, "\"" + o->Path() + "\" is not a scroll view");
    rt_.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(*o), amount});
    host_.StepFrame(kDefaultDt);
    return 0;
  }
  if (cmd == "key") {
    if (!need(1, 1)) return usage("key NAME");
    if (checking_) return 0;
    rt_.input().QueueKey(a[1]);
    host_.StepFrame(kDefaultDt);
    return 0;
  }
  if (cmd == "axis") {
    if (!need(2, 2)) return usage("axis NAME VALUE");
    float v;
    if (!ToFloat(a[2], v) || v < -1 || v > 1) return Fail(2, "an axis value lies from -1 to 1");
    if (checking_) return 0;
    rt_.input().SetAxis(a[1], v);
    return 0;
  }
  if (cmd == "print") {
    if (!need(1, 1)) return usage("print PATH");
    if (checking_) return 0;
    Object* o = Resolve(a[1], error);
    if (!o) return Fail(2, error);
    out_ << Describe(*o) << "\n";
    return 0;
  }
  if (cmd == "tree") {
    if (!need(0, 1)) return usage("tree [PATH]");
    if (checking_) return 0;
    Object* o = a.size() > 1 ? Resolve(a[1], error) : (rt_.activeScene() ? &rt_.activeScene()->root() : nullptr);
    if (!o) return Fail(2, error.empty() ? "no scene is loaded" : error);
    std::function<void(Object&)> walk = [&](Object& x) {
      out_ << Describe(x) << "\n";
      for (auto& c : x.children()) walk(*c);
    };
    walk(*o);
    return 0;
  }
  if (cmd == "expect") {
    if (!need(3, 6)) return usage("expect PATH PROPERTY VALUE");
    if (!KnownProperty(a[2], error)) return Fail(2, error);
    if (checking_) return 0;
    Object* o = Resolve(a[1], error);
    if (!o) return Fail(1, error);
    std::string value = a[3];
    for (size_t i = 4; i < a.size(); ++i) value += " " + a[i];
    std::string actual;
    if (Matches(*o, a[2], value, actual, error)) return 0;
    if (!error.empty()) return Fail(2, error);
    return Fail(1, "expected " + Clipped(a[1]) + " " + Clipped(a[2]) + " " + Quote(Clipped(value)) + ", it is " + Quote(actual));
  }
  if (cmd == "scene") {
    if (!need(0, 1)) return usage("scene [NAME]");
    if (checking_) return 0;
    // With a name it is an expectation: the scene on screen is that one.
    if (a.size() == 1) {
      out_ << rt_.activeSceneName() << "\n";
      return 0;
    }
    if (rt_.activeSceneName() == a[1]) return 0;
    return Fail(1, "expected scene " + Quote(Clipped(a[1])) + ", it is " + Quote(rt_.activeSceneName()));
  }
  if (cmd == "clock") {
    ManualClock* clock = host_.manualClock();
    if (!clock) return Fail(2, "the clock is real in this run; start with --now to control it");
    if (a.size() == 3 && a[1] == "set") {
      UtcTime t;
      if (!ParseIsoUtc(a[2], t))
        return Fail(2, "\"" + Clipped(a[2]) + "\" is not an ISO-8601 UTC time " + kIsoUtcRange);
      if (checking_) return 0;
      clock->Set(t);
      return 0;
    }
    if (a.size() == 3 && a[1] == "advance") {
      const std::string& s = a[2];
      if (s.size() < 2) return usage("clock advance 10h|30m|5s");
      long long n = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size() - 1, n);
      if (ec != std::errc() || p != s.data() + s.size() - 1 || n < 0) return usage("clock advance 10h|30m|5s");
      char unit = s.back();
      const long long per = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : -1;
      if (per < 0) return usage("clock advance 10h|30m|5s");
      if (n > kMaxAdvanceSeconds / per) return Fail(2, "clock advance " + Clipped(s) + " is more than a hundred years");
      const std::chrono::seconds step{n * per};
      if (checking_) return 0;
      if (clock->NowUtc() > kLastMoment - step)
        return Fail(2, "clock advance " + Clipped(s) + " goes past the last moment the clock can show, 31.12.9999 23:59:59");
      clock->Advance(step);
      return 0;
    }
    return usage("clock set ISO-8601-UTC | clock advance 10h|30m|5s");
  }
  if (cmd == "screenshot") {
    if (!need(1, 1)) return usage("screenshot FILE");
    if (checking_) return 0;
    if (!host_.Screenshot(a[1], error)) return Fail(2, error);
    return 0;
  }
  return Fail(2, "unknown command \"" + Clipped(cmd) + "\"");
}

}  // namespace tav
