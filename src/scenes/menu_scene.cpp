// A plain menu: one button per built level. The full menu with the level list replaces it.
#include "levelflow/catalogue.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace tav {

void BuildMenu(Scene& scene) {
  Object& root = scene.root();
  ui::Fill(root, "Background").SetColor(style::kBackground);
  ui::Label(root, "Title", "Tavrindo", style::kDisplay * 0.6f, style::kPrimary, {900, 200}, {0, 700}, Align::Center,
            true);
  Runtime* rt = &scene.rt();
  float y = 300;
  for (const LevelInfo& info : kLevels) {
    if (!rt->IsBuilt(info.scene)) continue;
    std::string sceneName(info.scene);
    ui::Button(root, "Level" + std::to_string(info.id + 1) + "Button",
               std::to_string(info.id + 1) + ". " + std::string(info.className), {0, y},
               [rt, sceneName] { rt->LoadScene(sceneName); });
    y -= 200;
  }
}

}  // namespace tav
