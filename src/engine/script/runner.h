#pragma once
// The scripted runner: one command per line, played against a Runtime. The same commands drive
// the headless back-end and the real window, so a test script can play the game end to end.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/services.h"

namespace tav {

class ManualClock;
class Object;
class Runtime;

// What the runner needs of the back-end that runs it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void StepFrame(float dt) = 0;    // one whole frame, drawn if there is a window
  virtual ManualClock* manualClock() = 0;  // null when the clock is real
  virtual bool Screenshot(const std::string& file, std::string& error) {
    (void)file;
    error = "screenshots need the window (run without --headless)";
    return false;
  }
};

// Splits a script line into arguments: blanks separate, double quotes group, \" and \\ escape.
// A '#' outside quotes starts a comment. Returns false on an unclosed quote.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& args);

// Parses "2026-12-23T10:00:00Z" (the Z or +00:00 may be left off). False if it is not a UTC time,
// or not one of the years the records can hold (kIsoUtcRange): the daily record keeps its window's
// start as a four-digit year from 1 to 9999.
bool ParseIsoUtc(const std::string& text, UtcTime& out);
inline constexpr const char* kIsoUtcRange = "from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z";

struct ScriptCommandRow;

// One script line read and checked: its table row, its arguments as written, and what they were
// read as. Nothing in it depends on the game's state, so a parsed script plays as it was checked.
struct ScriptCommand {
  const ScriptCommandRow* row = nullptr;
  int line = 0;                   // 1-based, for messages
  std::vector<std::string> args;  // after the command's name
  float number = 0;               // a count, seconds, an amount or an axis value
  float step = 1.0f / 60.0f;      // seconds a frame, or a timeout
  Vec2 at;                        // a point on the canvas
  PointerEvent::Type touch = PointerEvent::Type::Down;
  UtcTime time;
  std::chrono::seconds advance{0};
  std::string value;  // what `expect` compares, its words joined
};

// The object at PATH as a script names it: the path from the scene's root, or a name that is
// unique in the scene first ("LevelBtn2/Panel"). Null with the reason in `error`.
Object* FindScriptObject(Runtime& rt, const std::string& path, std::string& error);

class ScriptRunner {
 public:
  ScriptRunner(Runtime& rt, ScriptHost& host, std::ostream& out, std::ostream& err);

  // Reads and checks every line, then runs them; stops at the first failure. 0: all passed, 1: an
  // expectation failed, 2: a bad command or argument (reported before anything runs), or a control
  // that cannot be pressed.
  int Run(std::istream& script);
  // Reads and checks every line into `commands` (blank and comment lines leave none); returns 0,
  // or 2 with the first bad line reported. Nothing plays.
  int Parse(const std::vector<std::string>& lines, std::vector<ScriptCommand>& commands);
  // Checks every line as Run does before it plays them, and plays none; returns as Run would for
  // the first bad line (0 if there is none).
  int Check(const std::vector<std::string>& lines);
  // Plays one parsed command. Returns 0, 1 or 2 as Run does.
  int Execute(const ScriptCommand& command);
  // One line (1-based number for messages), parsed and played. Returns 0, 1 or 2 as Run does.
  int RunLine(const std::string& line, int lineNumber);

 private:
  friend struct ScriptCommands;  // the table's parse and run steps
  int ParseLine(const std::string& line, int lineNumber, std::optional<ScriptCommand>& command);
  int Fail(int code, const std::string& message);
  Object* Resolve(const std::string& path, std::string& error);
  static bool KnownProperty(const std::string& prop, std::string& error);
  std::optional<std::string> Property(Object& o, const std::string& prop, std::string& error);
  bool Matches(Object& o, const std::string& prop, const std::string& value, std::string& actual, std::string& error);
  std::string Describe(Object& o);
  int Press(Object& target);
  int TapAt(Vec2 at);
  Object* FindByLabel(const std::string& label, std::string& error);
  Runtime& rt_;
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  int line_ = 0;
};

}  // namespace tav
