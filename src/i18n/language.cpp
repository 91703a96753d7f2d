/*
 * Looks up language codes by a scan over one table, joins them into a list, and fills placeholders
 * in texts.
 */
#include "i18n/language.h"

namespace tav {

std::optional<int> LanguageIndex(std::string_view code) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (kLanguageCodes[static_cast<size_t>(i)] == code) return i;
  return std::nullopt;
}

std::string LanguageCodeList(std::string_view separator) {
  std::string list;
  for (std::string_view code : kLanguageCodes) {
    if (!list.empty()) list += separator;
    list += code;
  }
  return list;
}

std::optional<int> LanguageIndex(const NullableString& code) {
  if (!code) return std::nullopt;
  return LanguageIndex(std::string_view(*code));
}

std::string FillIn(std::string_view text, std::string_view key, std::string_view value) {
  std::string s(text);
  // Only the first occurrence is replaced, so a text with two different placeholders needs a call
  // for each.
  if (std::size_t at = s.find(key); at != std::string::npos) s.replace(at, key.size(), value);
  return s;
}

}  // namespace tav
