#include "scenes/registry.h"

#include "levelflow/catalogue.h"
#include "scenes/scenes.h"

namespace tav {

void RegisterScenes(Runtime& rt) {
  auto names = SceneBuildList();
  rt.SetBuildList({names.begin(), names.end()});
  rt.RegisterScene("Menu", BuildMenu);
  rt.RegisterScene("Level2", BuildLevel2);
  rt.RegisterScene("Level18", BuildLevel18);
}

}  // namespace tav
