#pragma once
// The result history as CSV, for the player to take away: one header row, then one row per
// finished attempt in the order played, quoted as RFC 4180 says (CRLF line ends; a field with a
// comma, a quote or a line break in double quotes, its quotes doubled). A text cell never starts
// a formula in a spreadsheet (see CsvText).

#include <optional>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "persistence/achievements_data.h"

namespace tav {

// "level_id,level_name,result_hundredths,result_text,attempt": the level id (0 for Level1), its
// English name (empty for an id no level has), the average in hundredths, its result text as
// stored (empty for a null), and which attempt at that level it was (1 for the first). Only
// `level`'s rows when it is given. Parallel arrays of unequal length count to the shortest.
// `names` are the levels' names in id order (the registry's LevelNames()).
std::string HistoryCsv(const AchievementsData& history, const std::vector<const Localized*>& names,
                       std::optional<int> level = std::nullopt);

// One CSV field, quoted when it must be.
std::string CsvField(const std::string& value);
// One text cell: a text that a spreadsheet would run as a formula (it starts with =, +, -, @, a
// tab or a carriage return) gets a ' in front, so it shows as the text it is; a NUL byte becomes
// U+FFFD; then it is quoted when it must be. Numbers are written as numbers, never through this.
std::string CsvText(const std::string& value);

}  // namespace tav
