/*
 * Parses the arguments into Options in one pass from left to right. ParseOptions looks each
 * argument up in two tables: a switch sets a bool through a member pointer, and a value option
 * hands the next argument to its reader, which checks and stores it. The first refusal ends the
 * parse with a message in `error`, and a repeated option keeps its last value. A new option needs
 * a field in Options, a table row and its line in UsageText.
 */
#include "app/options.h"

#include <charconv>

#include "engine/script/runner.h"
#include "net/web_client.h"
#include "i18n/language.h"
#include "util/printable.h"

#include "persistence/round_log.h"

namespace tav {
namespace {
// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" leaves `p` short of the end and is refused, as are empty text, a leading space or plus
// sign, and overflow. `out` may be unset or hold 12 after a refusal, so callers test the result
// first.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// stod throws on text without a number and on one out of range, which becomes a plain false here.
// `used` catches trailing text: "1.5s" uses 3 of 4 characters. "nan" and "inf" parse, so the
// caller's range check has to refuse them.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

std::string NowError(const std::string& value) {
  return std::string("--now needs an ISO-8601 UTC time ") + kIsoUtcRange + " (the years the records hold), such as " +
         "2026-12-23T10:00:00Z, not \"" + Clipped(value) + "\"";
}

// The language codes come from LanguageCodeList, as in ReadLang's message, so both name the same
// set. Its std::string is also what lets + join the literals on either side.
std::string UsageText() {
  return "Usage: tavrindo [OPTIONS]\n"
         "Tavrindo, a reaction and brain-training game.\n"
         "\n"
         "  --headless              run without a window (needs --script)\n"
         "  --script FILE           run the scripted commands in FILE ('-' for standard input)\n"
         "  --data-dir DIR          keep the record files in DIR\n"
         "  --seed N                fix every random draw, so a run repeats exactly\n"
         "  --now ISO-8601-UTC      the time the game's clock starts at, years 0001 to 9999\n"
         "                          (e.g. 2026-12-23T10:00:00Z)\n"
         "  --tz +HH:MM|-HH:MM      the player's offset from UTC (default: the system's time zone)\n"
         "  --scene NAME            open NAME first instead of \"Menu\"\n"
         "  --lang CODE             store the language CODE (" + LanguageCodeList(" ") + ") first\n"
         "  --screenshot FILE       render offscreen and write a PNG to FILE, then exit\n"
         "  --frames N              frames to play before the screenshot (default 30)\n"
         "  --ads fill|nofill|fail-show   how the offline adverts behave (default fill; nofill\n"
         "                          with --headless)\n"
         "  --ad-delay SECONDS      how long an advert takes to load (default 1)\n"
         "  --font PATTERN          the font to draw texts with (default \"DejaVu Sans\")\n"
         "  --size WxH              the window size (default 540x960)\n"
         "  --scores-url URL        the group's score service to compare with (https://...; http\n"
         "                          only to this machine); players still opt in on the settings page\n"
         "  --report-rounds         print a line per finished round on standard output\n"
         "  --list-scenes           list the built scenes (name, level id, English level name)\n"
         "  --help                  show this help\n"
         "  --version               show the version\n";
}

namespace {
// An option that takes a value: it reads `v` into the options, or says why not in `error`.
using ReadValue = bool (*)(Options& o, const std::string& v, std::string& error);

// The sign is checked before the cast, which would turn -1 into the largest 64-bit value. Because
// the number passes through a signed type, the largest seed taken is 9223372036854775807.
bool ReadSeed(Options& o, const std::string& v, std::string& error) {
  long long n;
  if (!ParseInt(v, n) || n < 0) {
    error = "--seed needs a whole number of 0 or more, not \"" + Clipped(v) + "\"";
    return false;
  }
  o.seed = static_cast<std::uint64_t>(n);
  return true;
}

// The parsed time serves only as a check. The text itself is stored, and RunWindow parses it again
// for the window's clock.
bool ReadNow(Options& o, const std::string& v, std::string& error) {
  UtcTime now;
  if (!ParseIsoUtc(v, now)) {
    error = NowError(v);
    return false;
  }
  o.now = v;
  return true;
}

// The parser's optional is stored as it comes: "-05:30" is kept as -330 minutes, and a refused
// text leaves the field empty.
bool ReadTz(Options& o, const std::string& v, std::string& error) {
  o.tz = ParseUtcOffset(v);
  if (o.tz) return true;
  error = "--tz needs an offset from UTC such as +02:00 or -05:30 (at most 18 hours), not \"" + Clipped(v) + "\"";
  return false;
}

bool ReadLang(Options& o, const std::string& v, std::string& error) {
  if (!LanguageIndex(v)) {
    error = "--lang is one of " + LanguageCodeList(", ") + ", not \"" + Clipped(v) + "\"";
    return false;
  }
  o.lang = v;
  return true;
}

// The upper limit keeps the cast to int exact. 0 is allowed and draws the scene without stepping
// any of these frames.
bool ReadFrames(Options& o, const std::string& v, std::string& error) {
  long long n;
  if (!ParseInt(v, n) || n < 0 || n > 100000) {
    error = "--frames needs a whole number from 0 to 100000, not \"" + Clipped(v) + "\"";
    return false;
  }
  o.frames = static_cast<int>(n);
  return true;
}

bool ReadAds(Options& o, const std::string& v, std::string& error) {
  if (v != "fill" && v != "nofill" && v != "fail-show") {
    error = "--ads is one of fill, nofill, fail-show, not \"" + Clipped(v) + "\"";
    return false;
  }
  o.ads = v;
  return true;
}

bool ReadAdDelay(Options& o, const std::string& v, std::string& error) {
  double d;
  if (!ParseDouble(v, d) || !(d >= 0 && d <= 3600)) {  // also refuses "nan"
    error = "--ad-delay needs seconds from 0 to 3600, not \"" + Clipped(v) + "\"";
    return false;
  }
  o.adDelay = d;
  return true;
}

// Splits at the first 'x': "540x960" gives "540" and "960", while "540x960x2" fails because
// "960x2" is no whole number. The tests run left to right, so `w` and `h` are compared only once
// both have been parsed. Both limits are inclusive: 90 to 8192 wide, 160 to 8192 high.
bool ReadSize(Options& o, const std::string& v, std::string& error) {
  auto x = v.find('x');
  long long w, h;
  if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 90 || h < 160 ||
      w > 8192 || h > 8192) {
    error = "--size needs WIDTHxHEIGHT, e.g. 540x960, not \"" + Clipped(v) + "\"";
    return false;
  }
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return true;
}

bool ReadScoresUrl(Options& o, const std::string& v, std::string& error) {
  if (v.empty()) {
    o.scoresUrl = std::string();  // none, whatever the build's default
    return true;
  }
  // A refused address leaves the field empty, and that alone decides the result; CheckScoresUrl is
  // given `error` for the reason.
  o.scoresUrl = net::CheckScoresUrl(v, error);
  return o.scoresUrl.has_value();
}

// An option kept as it is written, checked later (a file, a folder, a scene, a font).
template <std::optional<std::string> Options::*field>
bool ReadText(Options& o, const std::string& v, std::string&) {
  // The field is a template argument, not a captured value, so each instance is an ordinary
  // function that fits ReadValue and the table below.
  o.*field = v;
  return true;
}

struct Switch {
  const char* name;
  bool Options::*field;
};
constexpr Switch kSwitches[] = {
    {"--help", &Options::help},
    {"-h", &Options::help},
    {"--version", &Options::version},
    {"--report-rounds", &Options::reportRounds},
    {"--list-scenes", &Options::listScenes},
    {"--headless", &Options::headless},
};

struct ValueOption {
  const char* name;
  ReadValue read;
};
constexpr ValueOption kValueOptions[] = {
    {"--script", ReadText<&Options::script>},
    {"--scores-url", ReadScoresUrl},
    {"--data-dir", ReadText<&Options::dataDir>},
    {"--seed", ReadSeed},
    {"--now", ReadNow},
    {"--tz", ReadTz},
    {"--scene", ReadText<&Options::scene>},
    {"--lang", ReadLang},
    {"--screenshot", ReadText<&Options::screenshot>},
    {"--frames", ReadFrames},
    {"--ads", ReadAds},
    {"--ad-delay", ReadAdDelay},
    {"--font", ReadText<&Options::font>},
    {"--size", ReadSize},
};

// Names must match exactly, so "--seed=5" finds no row; the value has to be an argument of its
// own. The pointer returned leads into the constant table and stays valid, and null means the name
// is not in it.
template <typename Row, size_t N>
const Row* FindOption(const Row (&rows)[N], const std::string& name) {
  for (const Row& row : rows)
    if (name == row.name) return &row;
  return nullptr;
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (const Switch* s = FindOption(kSwitches, a)) {
      o.*(s->field) = true;
    } else if (const ValueOption* v = FindOption(kValueOptions, a)) {
      // Checked before the reader runs, since a value option in last place has no next argument to
      // read.
      if (i + 1 >= args.size()) {
        error = Clipped(a) + " needs a value";
        return std::nullopt;
      }
      // ++i takes the value out of the walk: with "--seed 7 --help" the reader gets "7" and the
      // loop goes on at "--help". The value is not looked up as an option, so "--script
      // --headless" names a script called "--headless".
      if (!v->read(o, args[++i], error)) return std::nullopt;
    } else {
      error = "unknown option \"" + Clipped(a) + "\" (see --help)";
      return std::nullopt;
    }
  }
  // No arguments at all give the defaults. Options are not checked against each other here, so
  // --headless without --script also gets this far.
  return o;
}

}  // namespace tav
