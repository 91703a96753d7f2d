#include "scenes/registry.h"

#include "levelflow/catalogue.h"
#include "scenes/scenes.h"

namespace tav {

void RegisterScenes(Runtime& rt) {
  auto names = SceneBuildList();
  rt.SetBuildList({names.begin(), names.end()});
  rt.RegisterScene("Menu", BuildMenu);
  rt.RegisterScene("DailyReactionTest", BuildDailyReactionTest);
  rt.RegisterScene("Level1", BuildLevel1);
  rt.RegisterScene("Level2", BuildLevel2);
  rt.RegisterScene("Level4", BuildLevel4);
  rt.RegisterScene("Level15", BuildLevel15);
  rt.RegisterScene("Level18", BuildLevel18);
  rt.RegisterScene("Level24", BuildLevel24);
  rt.RegisterScene("Level26", BuildLevel26);
}

}  // namespace tav
