#pragma once
// The round log for the player to take away: every round as CSV (RFC 4180, one header row, the
// history CSV's quoting); menu/rounds_json.h gives the same rows as JSON lines.

#include <string>
#include <vector>

#include "i18n/language.h"

#include "persistence/round_log.h"

namespace tav {

// "attempt,level_id,level_name,started_utc,utc_offset,round,result_hundredths,seconds,failed,
// interrupted,penalty,attempt_result_hundredths,target_hundredths,passed,abandoned,countdown,
// input,game_version,colour_assist,round_input" with CRLF: `input` is what the attempt's last
// round was played with, `round_input` what ended this round (empty for a round kept before the
// log said so).
std::string RoundsCsvHeader();
// `names` are the levels' names in id order (the registry's LevelNames()); the English one is
// written.
std::string RoundCsvRow(const RoundRow& row, const std::vector<const Localized*>& names);
// The English name of level `id` among `names`, or "" for none.
std::string RoundLevelName(int id, const std::vector<const Localized*>& names);

}  // namespace tav
