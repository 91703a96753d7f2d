#pragma once
// The records as JSON objects: the class name first, then every field in file order, nulls as
// null. Reading is strict: every field must be there with its type, nothing else may be, and
// integers must fit in int32.

#include <nlohmann/json.hpp>

#include "persistence/record_codec.h"

namespace tav {

nlohmann::ordered_json RecordToJson(const AnyRecord& record);
Decoded<AnyRecord> RecordFromJson(const nlohmann::json& json);

}  // namespace tav
