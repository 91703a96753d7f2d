#pragma once
// The rounds of the round log as JSON lines, one object per round with the CSV's keys (the save
// tool's `rounds --json`).

#include <string>
#include <vector>

#include "i18n/language.h"
#include "persistence/round_log.h"

namespace tav {

// One JSON object on one line, ending in "\n".
std::string RoundJsonLine(const RoundRow& row, const std::vector<const Localized*>& names);

}  // namespace tav
