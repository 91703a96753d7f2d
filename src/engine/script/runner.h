#pragma once
// The scripted runner: one command per line, played against a Runtime. The same commands drive
// the headless back-end and the real window, so a test script can play the game end to end.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace tav {

class ManualClock;

// What the runner needs of the back-end that runs it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void StepFrame(float dt) = 0;  // one whole frame, drawn if there is a window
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

class ScriptRunner {
 public:
  ScriptRunner(Runtime& rt, ScriptHost& host, std::ostream& out, std::ostream& err);

  // Reads and checks every line, then runs them; stops at the first failure. 0: all passed, 1: an
  // expectation failed, 2: a bad command or argument (reported before anything runs), or a control
  // that cannot be pressed.
  int Run(std::istream& script);
  // Checks every line as Run does before it plays them, and plays none; returns as Run would for
  // the first bad line (0 if there is none).
  int Check(const std::vector<std::string>& lines);
  // One line (1-based number for messages). Returns 0, 1 or 2 as Run does.
  int RunLine(const std::string& line, int lineNumber);

 private:
  int Fail(int code, const std::string& message);
  Object* Resolve(const std::string& path, std::string& error);
  static bool KnownProperty(const std::string& prop, std::string& error);
  std::optional<std::string> Property(Object& o, const std::string& prop, std::string& error);
  bool Matches(Object& o, const std::string& prop, const std::string& value, std::string& actual, std::string& error);
  std::string Describe(Object& o);
  int Press(Object& target);
  Object* FindByLabel(const std::string& label, std::string& error);
  Runtime& rt_;
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  int line_ = 0;
  bool checking_ = false;  // the pass before the run: arguments are checked, nothing happens
};

}  // namespace tav
