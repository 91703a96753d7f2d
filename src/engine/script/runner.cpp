/*
 * Plays text scripts against a Runtime. A line is split into words, matched to a row of kCommands
 * and checked by that row's parse step into a ScriptCommand, which its run step later carries out.
 * Run reads the whole script before it executes anything, while RunLine does both for one line.
 * Run steps queue input on the Runtime and make time pass by asking the ScriptHost for frames.
 * Results are 0 for success, 1 for an expectation that did not hold and 2 for a command that could
 * not be read or done, and the first nonzero one ends a script.
 */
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

#include "engine/clocks.h"
#include "engine/layout.h"
#include "util/printable.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The frame length when a command gives no DT, and for the frames that taps, touches, keys,
// scrolls and wait-until step themselves.
constexpr float kDefaultDt = 1.0f / 60.0f;
// What one command may ask for: a million frames is over four hours at 60 frames a second, and
// an hour of game time is more than any attempt or daily run lasts.
constexpr double kMaxFrames = 1000000;
constexpr double kMaxSeconds = 3600;
// The clock moves at most a hundred years at a time and never past the last moment it can write.
constexpr long long kMaxAdvanceSeconds = 100LL * 366 * 24 * 3600;
const UtcTime kLastMoment = std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} + std::chrono::hours{23} +
                            std::chrono::minutes{59} + std::chrono::seconds{59};

// Takes the string only if all of it is one finite number: "1.5" passes, while "1.5x", "inf" and
// the empty string do not. Range checks further on can therefore compare without thinking of NaN.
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
  // from_chars stops at the first character it cannot use and still reports success, so p must
  // also have reached the end. It reads "inf" and "nan" as numbers too, which is why isfinite is
  // asked last.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#endif
}

// Splits at whitespace. An empty string gives an empty list and true, so the caller has to check
// how many numbers came back, as Matches does.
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

// Six significant digits, so 1/3 prints as 0.333333. Values closer to zero than 5e-7 print as
// plain 0, which keeps rounding noise such as -1e-08 out of messages and comparisons.
std::string Num(float f) {
  std::ostringstream s;
  s << std::setprecision(6) << (std::fabs(f) < 5e-7f ? 0.0f : f);
  return s.str();
}

// Writes the escapes that SplitScriptLine undoes inside quotes: a quote or backslash gets a
// backslash before it and a newline becomes \n, so the printed text stays on one line and can be
// pasted back into a script.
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

// An object counts as under itself. A null o gives false, so the result of a hit test that found
// nothing can be passed straight in.
bool IsUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The object's own text wins; otherwise the first text found depth first among its children,
// leaving out hidden branches. The object's own shown flag is not looked at, so that check is the
// caller's. The pointer is into the object and lasts no longer than its text.
const Text* LabelOf(const Object& o) {
  if (o.text) return &*o.text;
  for (const auto& c : o.children())
    if (c->shownSelf())
      if (const Text* t = LabelOf(*c)) return t;
  return nullptr;
}

}  // namespace

// Splits at spaces, tabs and carriage returns, so a script with CRLF line ends reads the same.
// Quotes may start or end inside a word: ab"c d"e is the single word abc de. Returns false only
// when a quote is still open at the end of the line, and args is then incomplete.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& args) {
  args.clear();
  std::string cur;
  // have records that a word has begun even if it holds no characters yet. Without it a quoted
  // empty value, as in expect Label text "", would vanish and the argument count would be one
  // short.
  bool inQuote = false, have = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      // Escapes work only inside quotes: \n is a newline and any other character stands for
      // itself. A backslash that ends the line has nothing to escape and is kept, but the quote is
      // then still open and the line is refused.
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
      // A comment starts at any # outside quotes, even in the middle of a word, so a name or value
      // that contains one must be quoted.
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

// Reads YYYY-MM-DDTHH:MM:SS with nothing after it, Z or +00:00; other offsets are refused rather
// than converted. out is written only on success.
bool ParseIsoUtc(const std::string& text, UtcTime& out) {
  // Four digits of year, no sign: -001 or +2026 is no year a record can hold.
  if (text.size() < 5 || text[4] != '-') return false;
  for (int i = 0; i < 4; ++i)
    if (text[static_cast<std::size_t>(i)] < '0' || text[static_cast<std::size_t>(i)] > '9') return false;
  int y, mo, d, h, mi, s;
  // One byte more than the seven characters %7s may store, for the terminator. Zeroed first, so
  // that a text without a suffix, where sscanf fills just six fields, leaves an empty tail. Seven
  // characters are one more than +00:00 needs, so a longer suffix shows up as different.
  char tail[8] = {0};
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%7s", &y, &mo, &d, &h, &mi, &s, tail);
  if (n < 6) return false;
  std::string t = tail;
  if (!(t.empty() || t == "Z" || t == "+00:00")) return false;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  // ok() knows the length of each month, so 30 February is refused here, and 29 February outside
  // leap years. The time fields are not part of ymd and need their own ranges; a leap second
  // written as 60 is refused.
  if (y < 1 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  out = std::chrono::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
  return true;
}

ScriptRunner::ScriptRunner(Runtime& rt, ScriptHost& host, std::ostream& out, std::ostream& err)
    : rt_(rt), host_(host), out_(out), err_(err) {}

// Returns the code it was given, so a failing step can report and leave in one return statement.
// The line number comes from line_, which ParseLine and Execute set before any step can fail.
int ScriptRunner::Fail(int code, const std::string& message) {
  err_ << "script line " << line_ << ": " << Printable(message) << "\n";
  return code;
}

// Tries the path from the scene's root first, so an exact path wins over a name found elsewhere.
// Returns null with error filled when nothing fits or the name is ambiguous; on success error is
// left as it was.
Object* FindScriptObject(Runtime& rt, const std::string& path, std::string& error) {
  Scene* scene = rt.activeScene();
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
    // Objects marked destroyed do not count, so one that is on its way out does not make the name
    // of its replacement ambiguous. The walk still goes on into their children.
    if (o.name == head && !o.destroyed()) found.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  walk(scene->root());
  // With one match, the rest of the path is followed from it: "LevelBtn2/Panel" finds LevelBtn2
  // and then asks it for Panel. If that part is missing, control falls through to the "no object"
  // message with the full path.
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

Object* ScriptRunner::Resolve(const std::string& path, std::string& error) {
  return FindScriptObject(rt_, path, error);
}

namespace {
// The properties `expect` and `wait-until` read, in the order the messages list them.
constexpr const char* kProperties[] = {"shown", "text", "color", "position", "rotation", "enabled", "held"};

std::string PropertyList() {
  std::string list;
  for (const char* p : kProperties) list += (list.empty() ? "" : ", ") + std::string(p);
  return list;
}
}  // namespace

// Lets a misspelt property fail while the script is read instead of when the line plays. A name
// added to kProperties also needs its branch in Property, which otherwise ends in the unknown
// property error.
bool ScriptRunner::KnownProperty(const std::string& prop, std::string& error) {
  for (const char* known : kProperties)
    if (prop == known) return true;
  error = "unknown property \"" + Clipped(prop) + "\" (" + PropertyList() + ")";
  return false;
}

// Gives the value as the text a script would write, with numbers separated by spaces so that
// ToFloats can split them. No value means that this object cannot have the property, and error
// then says why.
std::optional<std::string> ScriptRunner::Property(Object& o, const std::string& prop, std::string& error) {
  if (prop == "shown") return o.ShownInHierarchy() ? "true" : "false";
  if (prop == "text") {
    // Goes through LabelOf, so a button can be asked for its text even when a child holds it.
    // Describe prints just the object's own text, so the two can differ.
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
    // When an object has both, the image's colour is the one reported, here and in Describe.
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
  // On a dialog that has only just shown: its controls take no press yet.
  if (prop == "held") return rt_.PressHeld(o) ? "true" : "false";
  error = "unknown property \"" + Clipped(prop) + "\" (" + PropertyList() + ")";
  return std::nullopt;
}

// False has two meanings, told apart by error: empty means the value differs and actual holds the
// present one; filled means the two could not be compared. Callers must therefore pass error in
// empty, and test it after a false.
bool ScriptRunner::Matches(Object& o, const std::string& prop, const std::string& value, std::string& actual,
                           std::string& error) {
  auto got = Property(o, prop, error);
  if (!got) return false;
  actual = *got;
  if (prop == "color" || prop == "position" || prop == "rotation") {
    std::vector<float> want, have;
    size_t n = prop == "color" ? 4 : prop == "position" ? 2 : 1;
    // The script's value is not checked while the line is parsed, so a wrong count of numbers,
    // such as three for a colour, is first noticed here.
    if (!ToFloats(value, want) || want.size() != n) {
      error = prop + " needs " + std::to_string(n) + " numbers, not \"" + Clipped(value) + "\"";
      return false;
    }
    ToFloats(*got, have);
    // Numbers match within a tolerance because the value was rounded by Num and scripts give
    // rounded figures. A colour part of 0.333333 matches 0.333, which is 0.00033 away, but not
    // 0.33, which is 0.0033 away.
    float eps = prop == "color" ? 0.0005f : 0.01f;
    for (size_t i = 0; i < n; ++i)
      if (std::fabs(want[i] - have[i]) > eps) return false;
    return true;
  }
  return *got == value;
}

// One line per object, with optional fields left out when they do not apply, such as a rotation of
// 0. The parts of a colour or position are joined by commas so that spaces separate the fields;
// expect wants them separated by spaces. An object with an empty path is given by its name.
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

// Refuses a press that a player could not make: the target must be shown, be an enabled control,
// and be what the hit test finds at its centre. A hit on one of its descendants counts as well,
// since a button's label may lie on top of it.
int ScriptRunner::Press(Object& target) {
  if (!target.ShownInHierarchy()) return Fail(2, "\"" + target.Path() + "\" is hidden");
  if (!target.control) return Fail(2, "\"" + target.Path() + "\" is not a control");
  if (!target.control->enabled) return Fail(2, "\"" + target.Path() + "\" is disabled");
  Vec2 at = CanvasCentre(target);
  Object* hit = rt_.HitTest(at);
  if (!IsUnder(hit, &target))
    return Fail(2, "\"" + target.Path() + "\" is covered by \"" + (hit ? hit->Path() : std::string("nothing")) + "\"");
  // As a player would, the tap waits until a dialog that has just shown takes presses.
  for (int i = 0; i < 600 && rt_.PressHeld(target); ++i) host_.StepFrame(kDefaultDt);
  return TapAt(at);
}

// Press and release are queued one frame apart, so a tap costs two frames. Nothing is checked
// about what lies at the point; Press does that before it calls this.
int ScriptRunner::TapAt(Vec2 at) {
  rt_.input().QueuePointer({PointerEvent::Type::Down, at, 0});
  host_.StepFrame(kDefaultDt);
  rt_.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  host_.StepFrame(kDefaultDt);
  return 0;
}

// Finds the control that tap-text presses. A parent is tested before its children, so of nested
// controls with the same label the outer one wins.
Object* ScriptRunner::FindByLabel(const std::string& label, std::string& error) {
  Scene* scene = rt_.activeScene();
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  Object* found = nullptr;
  std::function<void(Object&)> walk = [&](Object& o) {
    // Leaving at a hidden object skips its whole branch. The test of found makes the remaining
    // siblings return at once after a match, since the loop below does not stop by itself.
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

// A command's row: its name, how many arguments it takes, what it says when they are wrong, how
// its arguments are read and checked (before anything plays), and what it does.
struct ScriptCommandRow {
  const char* name;
  // The command's own name is not counted. Parse and run steps index args relying on this range,
  // so lowering minArgs means checking the size there first.
  size_t minArgs, maxArgs;
  const char* usage;
  // A false return must leave a message in error. Several of these steps answer with
  // error.empty(), so they rely on the fresh, empty string that ParseLine hands them.
  bool (*parse)(ScriptRunner& r, ScriptCommand& c, std::string& error);  // null: the count is all
  int (*run)(ScriptRunner& r, const ScriptCommand& c);
  bool needsManualClock = false;  // refused in a run whose clock is real, whatever its arguments
};

namespace {
// Goes through long because to_string of a double would print 1000000.000000.
std::string Limit(double limit) { return std::to_string(static_cast<long>(limit)); }

bool ReadPoint(const std::string& xs, const std::string& ys, Vec2& at, std::string& error) {
  float x, y;
  if (!ToFloat(xs, x) || !ToFloat(ys, y) || x < 0 || x > 1 || y < 0 || y > 1) {
    error = "X and Y are fractions of the screen from 0 to 1";
    return false;
  }
  // Y is turned over: 0 in the script becomes kCanvasHeight and 1 becomes 0. The point 0.5 0.25
  // lands at half the width and three quarters of the height.
  at = {x * kCanvasWidth, (1 - y) * kCanvasHeight};
  return true;
}
}  // namespace

// The parse and run steps of every command, in the table's order.
struct ScriptCommands {
  static bool Load(ScriptRunner& r, ScriptCommand& c, std::string& error) {
    if (r.rt_.IsBuilt(c.args[0])) return true;
    error = "scene \"" + Clipped(c.args[0]) + "\" is not built";
    return false;
  }
  static int RunLoad(ScriptRunner& r, const ScriptCommand& c) {
    r.rt_.LoadScene(c.args[0]);
    // A frame of length 0 follows the load at once, so the command runs a frame without asking for
    // any game time.
    r.host_.StepFrame(0);
    return 0;
  }

  // N frames or SECONDS of game time, each frame DT long.
  static bool Count(ScriptCommand& c, std::string& error) {
    // Shared by frames and wait. The default is set first and replaced only when a second argument
    // is there. The step must be above 0, since Wait divides by it and RunWait's loop needs time
    // to move on.
    c.step = kDefaultDt;
    if (!ToFloat(c.args[0], c.number) || c.number < 0) {
      error = "\"" + Clipped(c.args[0]) + "\" is not a count of 0 or more";
      return false;
    }
    if (c.args.size() > 1 && (!ToFloat(c.args[1], c.step) || c.step <= 0 || c.step > 10)) {
      error = "DT must be above 0 and at most 10";
      return false;
    }
    return true;
  }
  static bool Frames(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (!Count(c, error)) return false;
    if (c.number != std::floor(c.number)) error = "frames needs a whole number";
    else if (c.number > kMaxFrames)
      error = "frames " + Clipped(c.args[0]) + " is more than " + Limit(kMaxFrames) + " frames";
    return error.empty();
  }
  static int RunFrames(ScriptRunner& r, const ScriptCommand& c) {
    // The cast loses nothing: Frames has allowed only whole numbers up to a million, which a float
    // holds exactly.
    for (long i = 0; i < static_cast<long>(c.number); ++i) r.host_.StepFrame(c.step);
    return 0;
  }
  static bool Wait(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (!Count(c, error)) return false;
    // The length and the number of frames are limited separately, because a small step makes a
    // short wait expensive: wait 3600 0.001 is within the hour but would need 3.6 million frames.
    if (c.number > kMaxSeconds) error = "wait " + Clipped(c.args[0]) + " is longer than " + Limit(kMaxSeconds) + " s";
    else if (c.number / c.step > kMaxFrames)
      error = "wait " + Clipped(c.args[0]) + " in steps of " + Num(c.step) + " s is more than " + Limit(kMaxFrames) +
              " frames";
    return error.empty();
  }
  static int RunWait(ScriptRunner& r, const ScriptCommand& c) {
    // Waits on the game clock rather than counting frames. The small allowance keeps a sum of
    // steps that falls short by a rounding error from costing one more frame.
    double target = r.rt_.gameTime() + c.number - 1e-9;
    while (r.rt_.gameTime() < target) r.host_.StepFrame(c.step);
    return 0;
  }

  static bool WaitUntil(ScriptRunner&, ScriptCommand& c, std::string& error) {
    c.number = 30;  // seconds
    // The timeout is optional. The second branch may use args[3] because the default of 30 is
    // below the limit, so only a number given in the script can get there.
    if (c.args.size() > 3 && (!ToFloat(c.args[3], c.number) || c.number < 0)) error = "TIMEOUT must be seconds";
    else if (c.number > kMaxSeconds)
      error = "TIMEOUT " + Clipped(c.args[3]) + " is longer than " + Limit(kMaxSeconds) + " s";
    else ScriptRunner::KnownProperty(c.args[1], error);
    return error.empty();
  }
  static int RunWaitUntil(ScriptRunner& r, const ScriptCommand& c) {
    const std::string &path = c.args[0], &prop = c.args[1], &value = c.args[2];
    double end = r.rt_.gameTime() + c.number;
    std::string actual, error;
    // Looks before it steps, so a condition that already holds costs no frame, and a timeout of 0
    // is a single look.
    for (;;) {
      error.clear();
      Object* o = r.Resolve(path, error);
      if (o && r.Matches(*o, prop, value, actual, error)) return 0;
      // A missing object is waited for, since it may still appear. An object that is there but
      // cannot be compared, for instance one without text, ends the wait at once with code 2.
      if (o && !error.empty()) return r.Fail(2, error);
      if (r.rt_.gameTime() >= end)
        return r.Fail(1, "timed out after " + Num(c.number) + " s waiting for " + Clipped(path) + " " + Clipped(prop) +
                             " " + Quote(Clipped(value)) + (o ? " (it is " + Quote(actual) + ")" : " (" + error + ")"));
      r.host_.StepFrame(kDefaultDt);
    }
  }

  static int RunTap(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    Object* o = r.Resolve(c.args[0], error);
    return o ? r.Press(*o) : r.Fail(2, error);
  }
  static int RunTapText(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    Object* o = r.FindByLabel(c.args[0], error);
    return o ? r.Press(*o) : r.Fail(2, error);
  }
  static bool TapAt(ScriptRunner&, ScriptCommand& c, std::string& error) {
    return ReadPoint(c.args[0], c.args[1], c.at, error);
  }
  static int RunTapAt(ScriptRunner& r, const ScriptCommand& c) { return r.TapAt(c.at); }
  static bool Touch(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (!ReadPoint(c.args[1], c.args[2], c.at, error)) return false;
    const std::string& kind = c.args[0];
    if (kind == "down") c.touch = PointerEvent::Type::Down;
    else if (kind == "move") c.touch = PointerEvent::Type::Move;
    else if (kind == "up") c.touch = PointerEvent::Type::Up;
    else error = "usage: touch down|move|up X Y";
    return error.empty();
  }
  static int RunTouch(ScriptRunner& r, const ScriptCommand& c) {
    // One event and one frame for each command, so a script can spell out a drag as down, several
    // moves and up. The point is not tested against any object.
    r.rt_.input().QueuePointer({c.touch, c.at, 0});
    r.host_.StepFrame(kDefaultDt);
    return 0;
  }

  static bool Scroll(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (ToFloat(c.args[1], c.number)) return true;
    error = "AMOUNT must be a number of layout units";
    return false;
  }
  static int RunScroll(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    Object* o = r.Resolve(c.args[0], error);
    if (!o) return r.Fail(2, error);
    if (!o->scroll) return r.Fail(2, "\"" + o->Path() + "\" is not a scroll view");
    // The wheel event is sent to the centre of the view, with the amount in the field that other
    // pointer events leave at 0.
    r.rt_.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(*o), c.number});
    r.host_.StepFrame(kDefaultDt);
    return 0;
  }
  static int RunKey(ScriptRunner& r, const ScriptCommand& c) {
    r.rt_.input().QueueKey(c.args[0]);
    r.host_.StepFrame(kDefaultDt);
    return 0;
  }
  static bool Axis(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (ToFloat(c.args[1], c.number) && c.number >= -1 && c.number <= 1) return true;
    error = "an axis value lies from -1 to 1";
    return false;
  }
  static int RunAxis(ScriptRunner& r, const ScriptCommand& c) {
    // Steps no frame, unlike key and touch: a script follows it with frames or wait to let the
    // value act.
    r.rt_.input().SetAxis(c.args[0], c.number);
    return 0;
  }

  static int RunPrint(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    Object* o = r.Resolve(c.args[0], error);
    if (!o) return r.Fail(2, error);
    r.out_ << r.Describe(*o) << "\n";
    return 0;
  }
  static int RunTree(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    Scene* scene = r.rt_.activeScene();
    // Without a path the tree starts at the scene's root. In that case error stays empty when
    // there is no scene, so the message is supplied below.
    Object* o = !c.args.empty() ? r.Resolve(c.args[0], error) : (scene ? &scene->root() : nullptr);
    if (!o) return r.Fail(2, error.empty() ? "no scene is loaded" : error);
    std::function<void(Object&)> walk = [&](Object& x) {
      r.out_ << r.Describe(x) << "\n";
      for (auto& child : x.children()) walk(*child);
    };
    walk(*o);
    return 0;
  }
  // expect PATH PROPERTY VALUE: a value of several words may be written unquoted.
  static bool Expect(ScriptRunner&, ScriptCommand& c, std::string& error) {
    if (!ScriptRunner::KnownProperty(c.args[1], error)) return false;
    c.value = c.args[2];
    // Words are joined by single spaces, so color 1 0.5 0 1 becomes "1 0.5 0 1". The row allows
    // six arguments, which leaves four words for the value, as many as a colour needs. Text with
    // more words or wider gaps must be quoted.
    for (size_t i = 3; i < c.args.size(); ++i) c.value += " " + c.args[i];
    return true;
  }
  static int RunExpect(ScriptRunner& r, const ScriptCommand& c) {
    std::string error, actual;
    Object* o = r.Resolve(c.args[0], error);
    // An absent object is an expectation that failed, code 1, while a property that cannot be
    // compared is code 2.
    if (!o) return r.Fail(1, error);
    if (r.Matches(*o, c.args[1], c.value, actual, error)) return 0;
    if (!error.empty()) return r.Fail(2, error);
    return r.Fail(1, "expected " + Clipped(c.args[0]) + " " + Clipped(c.args[1]) + " " + Quote(Clipped(c.value)) +
                         ", it is " + Quote(actual));
  }
  // With a name it is an expectation: the scene on screen is that one.
  static int RunScene(ScriptRunner& r, const ScriptCommand& c) {
    const std::string& shown = r.rt_.activeSceneName();
    if (c.args.empty()) {
      r.out_ << shown << "\n";
      return 0;
    }
    if (shown == c.args[0]) return 0;
    return r.Fail(1, "expected scene " + Quote(Clipped(c.args[0])) + ", it is " + Quote(shown));
  }

  // clock set ISO-8601-UTC | clock advance 10h|30m|5s
  static bool Clock(ScriptRunner&, ScriptCommand& c, std::string& error) {
    const std::string &verb = c.args[0], &s = c.args[1];
    if (verb == "set") {
      if (ParseIsoUtc(s, c.time)) return true;
      error = "\"" + Clipped(s) + "\" is not an ISO-8601 UTC time " + kIsoUtcRange;
      return false;
    }
    if (verb != "advance") {
      error = "usage: clock set ISO-8601-UTC | clock advance 10h|30m|5s";
      return false;
    }
    // Set ahead of time as the answer for each malformed amount below, and cleared again once the
    // amount is accepted.
    error = "usage: clock advance 10h|30m|5s";
    if (s.size() < 2) return false;
    long long n = 0;
    // Reads everything but the last character, which is the unit. The pointer test refuses 1.5h,
    // and a number too large for long long comes back as an error instead of wrapping.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size() - 1, n);
    if (ec != std::errc() || p != s.data() + s.size() - 1 || n < 0) return false;
    const char unit = s.back();
    const long long per = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : -1;
    if (per < 0) return false;
    // Dividing the limit keeps n * per from overflowing. For hours the limit is 3162240000 / 3600
    // = 878400, so 878400h is accepted and 878401h is refused.
    if (n > kMaxAdvanceSeconds / per) {
      error = "clock advance " + Clipped(s) + " is more than a hundred years";
      return false;
    }
    c.advance = std::chrono::seconds{n * per};
    error.clear();
    return true;
  }
  static int RunClock(ScriptRunner& r, const ScriptCommand& c) {
    // Used without a null check because ParseLine refuses clock commands when the host has no
    // manual clock.
    ManualClock* clock = r.host_.manualClock();
    if (c.args[0] == "set") {
      clock->Set(c.time);
      return 0;
    }
    // The advance is taken from the last moment instead of being added to the present one, so the
    // comparison never forms a time beyond it. Landing exactly on the last moment is allowed.
    if (clock->NowUtc() > kLastMoment - c.advance)
      return r.Fail(2, "clock advance " + Clipped(c.args[1]) +
                           " goes past the last moment the clock can show, 31.12.9999 23:59:59");
    clock->Advance(c.advance);
    return 0;
  }

  static int RunScreenshot(ScriptRunner& r, const ScriptCommand& c) {
    std::string error;
    return r.host_.Screenshot(c.args[0], error) ? 0 : r.Fail(2, error);
  }
};

namespace {
using C = ScriptCommands;
const ScriptCommandRow kCommands[] = {
    {"load", 1, 1, "load SCENE", C::Load, C::RunLoad},
    {"frames", 1, 2, "frames N [DT]", C::Frames, C::RunFrames},
    {"wait", 1, 2, "wait SECONDS [DT]", C::Wait, C::RunWait},
    {"wait-until", 3, 4, "wait-until PATH PROPERTY VALUE [TIMEOUT]", C::WaitUntil, C::RunWaitUntil},
    {"tap", 1, 1, "tap PATH", nullptr, C::RunTap},
    {"tap-text", 1, 1, "tap-text TEXT", nullptr, C::RunTapText},
    {"tap-at", 2, 2, "tap-at X Y", C::TapAt, C::RunTapAt},
    {"touch", 3, 3, "touch down|move|up X Y", C::Touch, C::RunTouch},
    {"scroll", 2, 2, "scroll PATH AMOUNT", C::Scroll, C::RunScroll},
    {"key", 1, 1, "key NAME", nullptr, C::RunKey},
    {"axis", 2, 2, "axis NAME VALUE", C::Axis, C::RunAxis},
    {"print", 1, 1, "print PATH", nullptr, C::RunPrint},
    {"tree", 0, 1, "tree [PATH]", nullptr, C::RunTree},
    {"expect", 3, 6, "expect PATH PROPERTY VALUE", C::Expect, C::RunExpect},
    {"scene", 0, 1, "scene [NAME]", nullptr, C::RunScene},
    {"clock", 2, 2, "clock set ISO-8601-UTC | clock advance 10h|30m|5s", C::Clock, C::RunClock, true},
    {"screenshot", 1, 1, "screenshot FILE", nullptr, C::RunScreenshot},
};
}  // namespace

// Returns 0 with no command for a blank or comment line, so callers must test the optional as well
// as the code. The checks run from the general to the particular: quotes, name, clock, argument
// count, then the row's own parse step, which can thus rely on the count.
int ScriptRunner::ParseLine(const std::string& line, int lineNumber, std::optional<ScriptCommand>& command) {
  line_ = lineNumber;
  command.reset();
  std::vector<std::string> words;
  if (!SplitScriptLine(line, words)) return Fail(2, "unclosed quote");
  if (words.empty()) return 0;
  const ScriptCommandRow* row = nullptr;
  for (const ScriptCommandRow& r : kCommands)
    if (words[0] == r.name) row = &r;
  if (!row) return Fail(2, "unknown command \"" + Clipped(words[0]) + "\"");
  if (row->needsManualClock && !host_.manualClock())
    return Fail(2, "the clock is real in this run; start with --now to control it");
  ScriptCommand c;
  // The row lives in the static table, so the pointer stays good while the command is moved into a
  // list and executed later.
  c.row = row;
  c.line = lineNumber;
  c.args.assign(words.begin() + 1, words.end());
  if (c.args.size() < row->minArgs || c.args.size() > row->maxArgs) return Fail(2, std::string("usage: ") + row->usage);
  std::string error;
  if (row->parse && !row->parse(*this, c, error)) return Fail(2, error);
  command = std::move(c);
  return 0;
}

int ScriptRunner::Parse(const std::vector<std::string>& lines, std::vector<ScriptCommand>& commands) {
  // Every line is read and checked before the first one plays, so a typo far down is reported
  // before anything happens.
  commands.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<ScriptCommand> c;
    if (int rc = ParseLine(lines[i], static_cast<int>(i) + 1, c); rc != 0) return rc;
    if (c) commands.push_back(std::move(*c));
  }
  return 0;
}

// Reports the first mistake just as Run would, but plays nothing. The checks still ask the Runtime
// and the host, for instance whether a scene is built or the clock is manual.
int ScriptRunner::Check(const std::vector<std::string>& lines) {
  std::vector<ScriptCommand> commands;
  return Parse(lines, commands);
}

int ScriptRunner::Execute(const ScriptCommand& command) {
  // Set again because Parse leaves line_ at the last line it read; without this, a failure while
  // playing would be reported there.
  line_ = command.line;
  return command.row->run(*this, command);
}

// Nothing plays unless the whole script parses. After that the first command to fail ends the run
// with its code, and what earlier commands did stays done.
int ScriptRunner::Run(std::istream& script) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(script, line);) lines.push_back(line);
  std::vector<ScriptCommand> commands;
  if (int rc = Parse(lines, commands); rc != 0) return rc;
  for (const ScriptCommand& c : commands)
    if (int rc = Execute(c); rc != 0) return rc;
  return 0;
}

// Parses and plays a single line, so a mistake in a later line is not known until that line is
// handed in. A line with nothing to do returns 0.
int ScriptRunner::RunLine(const std::string& line, int lineNumber) {
  std::optional<ScriptCommand> c;
  int rc = ParseLine(line, lineNumber, c);
  return rc != 0 || !c ? rc : Execute(*c);
}

}  // namespace tav
