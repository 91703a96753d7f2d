#pragma once
// The ten language codes and the one rule that picks a text set: the first code equal to the
// stored one, compared whole and case-sensitively. No match picks nothing.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/nullable_string.h"

namespace tav {

inline constexpr int kLanguageCount = 10;
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "en", "us", "sp", "fr", "de", "da", "nl", "pl", "pt", "pt-br"};
// Each language by its own name, for the settings page's list.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English (UK)", "English (US)", "Español", "Français", "Deutsch",
    "Dansk",        "Nederlands",   "Polski",  "Português", "Português (Brasil)"};

enum Lang : int { kEn = 0, kUs, kSp, kFr, kDe, kDa, kNl, kPl, kPt, kPtBr };

// The index of `code` among the ten, or nullopt when it equals none (a null code equals none).
std::optional<int> LanguageIndex(std::string_view code);
// The ten codes in order, `separator` between them ("en, us, …, pt-br").
std::string LanguageCodeList(std::string_view separator);
std::optional<int> LanguageIndex(const NullableString& code);
inline std::optional<int> LanguageIndex(const std::string& code) { return LanguageIndex(std::string_view(code)); }
inline std::optional<int> LanguageIndex(const char* code) { return LanguageIndex(std::string_view(code)); }

// One text in the ten languages, in code order. `sameAsEnglish` lists, as bits by index, the
// languages whose text is deliberately the English one (a registry test checks every other entry
// differs from English and none is empty).
struct Localized {
  std::string_view id;
  std::array<std::string_view, kLanguageCount> text;
  unsigned sameAsEnglish = 0;
  std::string_view operator[](int lang) const { return text[static_cast<size_t>(lang)]; }
};

// `text` with its placeholder `key` ("{n}") replaced by `value`; a text without it stays as it is.
std::string FillIn(std::string_view text, std::string_view key, std::string_view value);

constexpr unsigned Same(std::initializer_list<Lang> langs) {
  unsigned bits = 0;
  for (Lang l : langs) bits |= 1u << l;
  return bits;
}

}  // namespace tav
