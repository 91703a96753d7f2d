/*
 * Builds one JSON object per round and serialises it onto a single line, with the level's name
 * looked up as for the CSV.
 */
#include "menu/rounds_json.h"

#include <nlohmann/json.hpp>

#include "menu/rounds_export.h"

namespace tav {

std::string RoundJsonLine(const RoundRow& r, const std::vector<const Localized*>& names) {
  const LoggedAttempt& a = r.attempt;
  // The ordered type writes the keys in the order they are assigned; the plain json type would
  // sort them by name.
  nlohmann::ordered_json j;
  j["attempt"] = r.attemptId;
  j["level_id"] = a.levelId;
  j["level_name"] = RoundLevelName(a.levelId, names);
  j["started_utc"] = UtcText(a.startedUtc);
  j["utc_offset"] = OffsetText(a.utcOffsetMinutes);
  j["round"] = r.round.round;
  j["result_hundredths"] = r.round.result;
  j["seconds"] = r.round.seconds;
  j["failed"] = r.round.failed;
  j["interrupted"] = r.round.interrupted;
  // An absent value becomes null and not a left-out key, so every line has the same keys.
  j["penalty"] = r.round.penalty ? nlohmann::ordered_json(*r.round.penalty) : nlohmann::ordered_json(nullptr);
  j["attempt_result_hundredths"] = a.result ? nlohmann::ordered_json(*a.result) : nlohmann::ordered_json(nullptr);
  j["target_hundredths"] = a.target;
  j["passed"] = a.passed;
  j["abandoned"] = a.abandoned;
  j["countdown"] = a.countdown;
  j["input"] = InputKindName(a.input);
  j["game_version"] = a.gameVersion;
  j["colour_assist"] = a.colourAssist;
  j["round_input"] = r.round.input ? nlohmann::ordered_json(InputKindName(*r.round.input)) : nlohmann::ordered_json(nullptr);
  // An indent of -1 keeps the object on one line, and the replace handler substitutes invalid
  // UTF-8 in a text where the default would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tav
