/*
 * Turns rounds of the log into CSV text: one header line, then one line per round that repeats the
 * data of its attempt. The header and the row builder are kept in step only by hand, so a new
 * column has to go into both at the same place. RoundLevelName also serves the JSON form.
 */
#include "menu/rounds_export.h"

#include <cstdio>
#include <cstdlib>

#include "i18n/language.h"
#include "menu/history_csv.h"

namespace tav {

std::string RoundLevelName(int id, const std::vector<const Localized*>& names) {
  // An id outside the list or a null entry gives an empty name, so a row for an unknown level is
  // still written.
  if (id < 0 || id >= static_cast<int>(names.size()) || !names[static_cast<std::size_t>(id)]) return "";
  return std::string((*names[static_cast<std::size_t>(id)])[kEn]);
}

namespace {

// The shortest text that reads back as the same double (the page's library has no to_chars for
// floating point).
std::string Seconds(double v) {
  char buf[40];
  // Tries 1 to 17 significant digits, and 17 are enough for any finite double: 0.25 prints as 0.2
  // first, which reads back differently, then as 0.25, which ends the loop.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

const char* Bool(bool b) { return b ? "1" : "0"; }

}  // namespace

std::string RoundsCsvHeader() {
  return "attempt,level_id,level_name,started_utc,utc_offset,round,result_hundredths,seconds,failed,interrupted,"
         "penalty,attempt_result_hundredths,target_hundredths,passed,abandoned,countdown,input,game_version,"
         "colour_assist,round_input\r\n";
}

std::string RoundCsvRow(const RoundRow& r, const std::vector<const Localized*>& names) {
  const LoggedAttempt& a = r.attempt;
  std::string out;
  out += std::to_string(r.attemptId) + "," + std::to_string(a.levelId) + "," + CsvText(RoundLevelName(a.levelId, names)) + ",";
  out += UtcText(a.startedUtc) + "," + OffsetText(a.utcOffsetMinutes) + ",";
  out += std::to_string(r.round.round) + "," + std::to_string(r.round.result) + "," + Seconds(r.round.seconds) + ",";
  out += std::string(Bool(r.round.failed)) + "," + Bool(r.round.interrupted) + ",";
  // An absent value leaves its field empty but keeps the comma, so the later columns stay in
  // place.
  out += (r.round.penalty ? std::to_string(*r.round.penalty) : "") + ",";
  out += (a.result ? std::to_string(*a.result) : "") + "," + std::to_string(a.target) + ",";
  out += std::string(Bool(a.passed)) + "," + Bool(a.abandoned) + "," + Bool(a.countdown) + ",";
  out += std::string(InputKindName(a.input)) + "," + CsvText(a.gameVersion) + "," + Bool(a.colourAssist) + ",";
  // What ended the round, where the log says (empty for rounds kept before it did).
  out += std::string(r.round.input ? InputKindName(*r.round.input) : "") + "\r\n";
  return out;
}

}  // namespace tav
