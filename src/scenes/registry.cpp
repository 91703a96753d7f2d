#include "scenes/registry.h"

#include "levelflow/catalogue.h"

namespace tav {

void RegisterScenes(Runtime& rt) {
  auto names = SceneBuildList();
  rt.SetBuildList({names.begin(), names.end()});
}

}  // namespace tav
