#pragma once
// The records as JSON objects: the class name first, then every field in file order, nulls as
// null. Reading is strict: every field must be there with its type, nothing else may be, and
// integers must fit in int32.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "persistence/record_codec.h"

namespace tav {

nlohmann::ordered_json RecordToJson(const AnyRecord& record);
Decoded<AnyRecord> RecordFromJson(const nlohmann::json& json);

// The record file that JSON text describes, as tavrindo-save write makes it: the text is one JSON
// object, no key is given twice in an object, every number is in range, and the game reads the
// file back as the same record (no larger than the reader accepts). The error says what is wrong.
Decoded<std::string> RecordFileFromJson(std::string_view text);

}  // namespace tav
