#pragma once
// Each record's fields, described once: their names in file order, the member each one is, and
// the form it takes in a record file. The file codec and the save tool's JSON both walk these
// lists, so a record's fields are written down here and nowhere else.

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "persistence/records.h"

namespace tav {

// How a field stands in the file: a number or flag in place, a string object (or null), an array
// of Int32 or of strings, or a .NET List of Int32 (a class with its own storage array).
enum class FieldForm { Int32, Bool, String, Int32Array, StringArray, Int32List };

template <class Record, class Member>
struct RecordField {
  std::string_view name;
  Member Record::*member;
  FieldForm form;
};

// A field in the form its member's type takes; an Int32 vector is an array.
template <class Record, class Member>
constexpr RecordField<Record, Member> Field(std::string_view name, Member Record::*member) {
  if constexpr (std::is_same_v<Member, std::int32_t>) return {name, member, FieldForm::Int32};
  else if constexpr (std::is_same_v<Member, bool>) return {name, member, FieldForm::Bool};
  else if constexpr (std::is_same_v<Member, NullableString>) return {name, member, FieldForm::String};
  else if constexpr (std::is_same_v<Member, std::vector<std::int32_t>>) return {name, member, FieldForm::Int32Array};
  else {
    static_assert(std::is_same_v<Member, std::vector<NullableString>>, "a record field holds one of the file's forms");
    return {name, member, FieldForm::StringArray};
  }
}
// An Int32 vector kept as a List of Int32.
template <class Record>
constexpr RecordField<Record, std::vector<std::int32_t>> ListField(std::string_view name,
                                                                   std::vector<std::int32_t> Record::*member) {
  return {name, member, FieldForm::Int32List};
}

// One record's class name, its fields, and whether a file may lack some of them (the game's own
// record, which later games add fields to: a missing one keeps its default).
template <class Record>
struct RecordDescription;

template <>
struct RecordDescription<SettingData> {
  static constexpr std::string_view className = "SettingData";
  static constexpr bool fieldsMayBeMissing = false;
  static constexpr auto fields =
      std::tuple{Field("repeatTraining", &SettingData::repeatTraining), Field("countdown", &SettingData::countdown),
                 Field("language", &SettingData::language)};
};

template <>
struct RecordDescription<MenuData> {
  static constexpr std::string_view className = "MenuData";
  static constexpr bool fieldsMayBeMissing = false;
  static constexpr auto fields = std::tuple{ListField("levelsUnlocked", &MenuData::levelsUnlocked),
                                            ListField("levelsDone", &MenuData::levelsDone)};
};

template <>
struct RecordDescription<AchievementsData> {
  static constexpr std::string_view className = "AchievementsData";
  static constexpr bool fieldsMayBeMissing = false;
  static constexpr auto fields = std::tuple{Field("achievementsTexts", &AchievementsData::achievementsTexts),
                                            Field("achievementsSortingIds", &AchievementsData::achievementsSortingIds),
                                            Field("levelIds", &AchievementsData::levelIds)};
};

template <>
struct RecordDescription<InterstitialData> {
  static constexpr std::string_view className = "InterstitialData";
  static constexpr bool fieldsMayBeMissing = false;
  static constexpr auto fields = std::tuple{
      Field("adFrequency", &InterstitialData::adFrequency),
      Field("menuVisitsFromGameSinceLastInterstitial", &InterstitialData::menuVisitsFromGameSinceLastInterstitial)};
};

template <>
struct RecordDescription<DailyReactionPlatformerData> {
  static constexpr std::string_view className = "DailyReactionPlatformerData";
  static constexpr bool fieldsMayBeMissing = false;
  static constexpr auto fields =
      std::tuple{Field("runsLeft", &DailyReactionPlatformerData::runsLeft),
                 Field("lastTimeWhenPlayerGot2RunsLeft", &DailyReactionPlatformerData::lastTimeWhenPlayerGot2RunsLeft),
                 Field("recordInSeconds", &DailyReactionPlatformerData::recordInSeconds),
                 Field("canRechargeRuns", &DailyReactionPlatformerData::canRechargeRuns)};
};

template <>
struct RecordDescription<PreferenceData> {
  static constexpr std::string_view className = "PreferenceData";
  static constexpr bool fieldsMayBeMissing = true;
  static constexpr auto fields = std::tuple{Field("colourAssist", &PreferenceData::colourAssist),
                                            Field("reducedMotion", &PreferenceData::reducedMotion),
                                            Field("largeText", &PreferenceData::largeText),
                                            Field("effectsVolume", &PreferenceData::effectsVolume),
                                            Field("effectsMuted", &PreferenceData::effectsMuted),
                                            Field("vibration", &PreferenceData::vibration),
                                            Field("compareWithOthers", &PreferenceData::compareWithOthers),
                                            Field("installId", &PreferenceData::installId)};
};

// Calls `fn(field)` for each of Record's fields in file order.
template <class Record, class Fn>
constexpr void ForEachField(Fn&& fn) {
  std::apply([&fn](const auto&... field) { (fn(field), ...); }, RecordDescription<Record>::fields);
}

}  // namespace tav
