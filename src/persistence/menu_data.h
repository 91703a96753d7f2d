#pragma once
// The progress record: the levels unlocked and the levels done, by level id.

#include <cstdint>
#include <vector>

namespace tav {

struct MenuData {
  std::vector<std::int32_t> levelsUnlocked{0};
  std::vector<std::int32_t> levelsDone;
  friend bool operator==(const MenuData&, const MenuData&) = default;
};

}  // namespace tav
