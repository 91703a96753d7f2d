#pragma once
// The records as [MS-NRBF] messages: encoding in the exact form the .NET runtime writes for
// the game's record classes, and decoding of any well-formed message that holds the record's class.
// Decoding gives the raw values of the file (no clamping); a null array or list reads as empty,
// a null string as nullopt. Damage comes back as an error text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "persistence/record_fields.h"
#include "persistence/records.h"

namespace tav {

// The name of the game's code library in every file we write.
inline constexpr std::string_view kRecordLibraryName =
    "Tavrindo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The class name of a list of int32 as the runtime writes it.
inline constexpr std::string_view kInt32ListClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

using AnyRecord = std::variant<SettingData, MenuData, AchievementsData, InterstitialData, DailyReactionPlatformerData,
                               PreferenceData>;

template <class T>
struct Decoded {
  std::optional<T> value;
  std::string error;  // set when there is no value
  explicit operator bool() const { return value.has_value(); }
};

template <class T>
constexpr std::string_view RecordClassName() {
  return RecordDescription<T>::className;
}
// Calls `fn(T*)` (a null pointer of each record's type) for each of AnyRecord's records in order.
template <class Fn>
constexpr void ForEachRecordType(Fn&& fn) {
  [&fn]<std::size_t... I>(std::index_sequence<I...>) {
    (fn(static_cast<std::variant_alternative_t<I, AnyRecord>*>(nullptr)), ...);
  }
  (std::make_index_sequence<std::variant_size_v<AnyRecord>>{});
}
std::string_view RecordClassName(const AnyRecord& record);

std::string EncodeRecord(const SettingData& data);
std::string EncodeRecord(const MenuData& data);
std::string EncodeRecord(const AchievementsData& data);
std::string EncodeRecord(const InterstitialData& data);
std::string EncodeRecord(const DailyReactionPlatformerData& data);
std::string EncodeRecord(const PreferenceData& data);
std::string EncodeRecord(const AnyRecord& record);

// Decodes a message whose root object must be of class RecordClassName<T>().
template <class T>
Decoded<T> DecodeRecord(std::string_view bytes);
// The history through the general reader only, and through its own reader of the usual layout
// alone (none for a file in any other layout); DecodeRecord tries the second, then the first.
Decoded<AchievementsData> DecodeHistoryInGeneral(std::string_view bytes);
std::optional<AchievementsData> ReadHistoryDirectly(std::string_view bytes);
// Decodes a message holding any of the records, told apart by the root's class name.
Decoded<AnyRecord> DecodeAnyRecord(std::string_view bytes);

extern template Decoded<SettingData> DecodeRecord<SettingData>(std::string_view);
extern template Decoded<MenuData> DecodeRecord<MenuData>(std::string_view);
extern template Decoded<AchievementsData> DecodeRecord<AchievementsData>(std::string_view);
extern template Decoded<InterstitialData> DecodeRecord<InterstitialData>(std::string_view);
extern template Decoded<DailyReactionPlatformerData> DecodeRecord<DailyReactionPlatformerData>(std::string_view);
extern template Decoded<PreferenceData> DecodeRecord<PreferenceData>(std::string_view);

}  // namespace tav
