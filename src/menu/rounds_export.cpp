#include "menu/rounds_export.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "i18n/language.h"
#include "menu/history_csv.h"

namespace tav {

namespace {

std::string LevelName(int id, const std::vector<const Localized*>& names) {
  if (id < 0 || id >= static_cast<int>(names.size()) || !names[static_cast<std::size_t>(id)]) return "";
  return std::string((*names[static_cast<std::size_t>(id)])[kEn]);
}

// The shortest text that reads back as the same double (the page's library has no to_chars for
// floating point).
std::string Seconds(double v) {
  char buf[40];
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
         "penalty,attempt_result_hundredths,target_hundredths,passed,abandoned,countdown,input,game_version\r\n";
}

std::string RoundCsvRow(const RoundRow& r, const std::vector<const Localized*>& names) {
  const LoggedAttempt& a = r.attempt;
  std::string out;
  out += std::to_string(r.attemptId) + "," + std::to_string(a.levelId) + "," + CsvText(LevelName(a.levelId, names)) + ",";
  out += UtcText(a.startedUtc) + "," + OffsetText(a.utcOffsetMinutes) + ",";
  out += std::to_string(r.round.round) + "," + std::to_string(r.round.result) + "," + Seconds(r.round.seconds) + ",";
  out += std::string(Bool(r.round.failed)) + "," + Bool(r.round.interrupted) + ",";
  out += (r.round.penalty ? std::to_string(*r.round.penalty) : "") + ",";
  out += (a.result ? std::to_string(*a.result) : "") + "," + std::to_string(a.target) + ",";
  out += std::string(Bool(a.passed)) + "," + Bool(a.abandoned) + "," + Bool(a.countdown) + ",";
  out += std::string(InputKindName(a.input)) + "," + CsvText(a.gameVersion) + "\r\n";
  return out;
}

std::string RoundJsonLine(const RoundRow& r, const std::vector<const Localized*>& names) {
  const LoggedAttempt& a = r.attempt;
  nlohmann::ordered_json j;
  j["attempt"] = r.attemptId;
  j["level_id"] = a.levelId;
  j["level_name"] = LevelName(a.levelId, names);
  j["started_utc"] = UtcText(a.startedUtc);
  j["utc_offset"] = OffsetText(a.utcOffsetMinutes);
  j["round"] = r.round.round;
  j["result_hundredths"] = r.round.result;
  j["seconds"] = r.round.seconds;
  j["failed"] = r.round.failed;
  j["interrupted"] = r.round.interrupted;
  j["penalty"] = r.round.penalty ? nlohmann::ordered_json(*r.round.penalty) : nlohmann::ordered_json(nullptr);
  j["attempt_result_hundredths"] = a.result ? nlohmann::ordered_json(*a.result) : nlohmann::ordered_json(nullptr);
  j["target_hundredths"] = a.target;
  j["passed"] = a.passed;
  j["abandoned"] = a.abandoned;
  j["countdown"] = a.countdown;
  j["input"] = InputKindName(a.input);
  j["game_version"] = a.gameVersion;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tav
