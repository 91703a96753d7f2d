#pragma once
// The one table of the built scenes: which scene, which level it plays, its builder and its
// texts. The game registers its scenes from it, and the registry-wide checks (every text in ten
// languages, every binding set, every built scene in the screenshots) walk it, so a new level
// is one row here.

#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "i18n/language.h"

namespace tav {

struct BuiltScene {
  std::string_view scene;  // a level's scene name comes from the catalogue
  int levelId;             // -1 for the scenes that are not levels
  void (*build)(Scene&);
  // The texts this scene's own modules hold; the frame every level shares is listed once, apart.
  const std::vector<const Localized*>& (*texts)();
};

// Every built scene: the menu, the daily test, then the levels in id order.
std::span<const BuiltScene> BuiltScenes();

// Registers the builder of every built scene, and the build list of all 29. Tests may leave one
// scene out, to play a build in which it is not built.
void RegisterScenes(Runtime& rt, std::string_view leaveOut = {});

// Every text of the game, each once: the built scenes' and the shared level frame's.
std::vector<const Localized*> AllTexts();

}  // namespace tav
