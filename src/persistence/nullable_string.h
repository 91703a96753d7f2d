#pragma once
// A string a record file may hold as null, kept as nullopt.

#include <optional>
#include <string>

namespace tav {

using NullableString = std::optional<std::string>;

}  // namespace tav
