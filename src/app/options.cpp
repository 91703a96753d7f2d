#include "app/options.h"

#include <charconv>

#include "engine/script/runner.h"
#include "i18n/language.h"
#include "util/printable.h"

#include "persistence/round_log.h"

namespace tav {
namespace {
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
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
         "  --lang CODE             store the language CODE (en us sp fr de da nl pl pt pt-br) first\n"
         "  --screenshot FILE       render offscreen and write a PNG to FILE, then exit\n"
         "  --frames N              frames to play before the screenshot (default 30)\n"
         "  --ads fill|nofill|fail-show   how the offline adverts behave (default fill; nofill\n"
         "                          with --headless)\n"
         "  --ad-delay SECONDS      how long an advert takes to load (default 1)\n"
         "  --font PATTERN          the font to draw texts with (default \"DejaVu Sans\")\n"
         "  --size WxH              the window size (default 540x960)\n"
         "  --report-rounds         print a line per finished round on standard output\n"
         "  --list-scenes           list the built scenes (name, level id, English level name)\n"
         "  --help                  show this help\n"
         "  --version               show the version\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = Clipped(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--report-rounds") {
      o.reportRounds = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0) {
        error = "--seed needs a whole number of 0 or more, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--now") {
      if (!value(v)) return std::nullopt;
      UtcTime now;
      if (!ParseIsoUtc(v, now)) {
        error = NowError(v);
        return std::nullopt;
      }
      o.now = v;
    } else if (a == "--tz") {
      if (!value(v)) return std::nullopt;
      o.tz = ParseUtcOffset(v);
      if (!o.tz) {
        error = "--tz needs an offset from UTC such as +02:00 or -05:30 (at most 18 hours), not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (a == "--lang") {
      if (!value(v)) return std::nullopt;
      if (!LanguageIndex(v)) {
        error = "--lang is one of en, us, sp, fr, de, da, nl, pl, pt, pt-br, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.lang = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0 || n > 100000) {
        error = "--frames needs a whole number from 0 to 100000, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--ads") {
      if (!value(v)) return std::nullopt;
      if (v != "fill" && v != "nofill" && v != "fail-show") {
        error = "--ads is one of fill, nofill, fail-show, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.ads = v;
    } else if (a == "--ad-delay") {
      double d;
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, d) || !(d >= 0 && d <= 3600)) {  // also refuses "nan"
        error = "--ad-delay needs seconds from 0 to 3600, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.adDelay = d;
    } else if (a == "--font") {
      if (!value(v)) return std::nullopt;
      o.font = v;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      long long w, h;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 90 ||
          h < 160 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, e.g. 540x960, not \"" + Clipped(v) + "\"";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      error = "unknown option \"" + Clipped(a) + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace tav
