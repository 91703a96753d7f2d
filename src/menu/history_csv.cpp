/*
 * Builds the CSV text in one pass over the saved arrays, sending each text cell through CsvText,
 * which adapts its characters and leaves the quoting to CsvField, while numbers are written
 * directly.
 */
#include "menu/history_csv.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "i18n/language.h"

namespace tav {

std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvText(const std::string& value) {
  std::string text;
  text.reserve(value.size() + 1);
  // The ' must go in before CsvField runs, so that it lands inside the quotes: =a,b becomes
  // "'=a,b".
  if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos) text += '\'';
  for (char c : value) {
    if (c == '\0') {
      text += "\xEF\xBF\xBD";
    } else {
      text += c;
    }
  }
  return CsvField(text);
}

std::string HistoryCsv(const AchievementsData& history, const std::vector<const Localized*>& names,
                       std::optional<int> level) {
  std::string out = "level_id,level_name,result_hundredths,result_text,attempt\r\n";
  std::size_t n = std::min({history.achievementsTexts.size(), history.achievementsSortingIds.size(),
                            history.levelIds.size()});
  std::map<int, int> attempts;
  for (std::size_t i = 0; i < n; ++i) {
    int id = history.levelIds[i];
    // Counted per level id and ahead of the filter: levels played in the order 0, 1, 0 get
    // attempts 1, 1, 2.
    int attempt = ++attempts[id];
    if (level && id != *level) continue;
    std::string name;
    // An id outside the list, or a null entry in it, leaves the name empty but still writes the
    // row.
    if (id >= 0 && id < static_cast<int>(names.size()) && names[static_cast<std::size_t>(id)])
      name = std::string((*names[static_cast<std::size_t>(id)])[kEn]);
    out += std::to_string(id) + "," + CsvText(name) + "," + std::to_string(history.achievementsSortingIds[i]) + "," +
           CsvText(history.achievementsTexts[i].value_or("")) + "," + std::to_string(attempt) + "\r\n";
  }
  return out;
}

}  // namespace tav
