#pragma once
// The frame every level scene shares: top bar with the break control, the play area, start
// panel, countdown, fail notice, pause dialog, end panel and redirect panel, all bound to GameUI.

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"

namespace tav {

struct LevelSceneParts {
  GameUI* gameUI = nullptr;
  Object* play = nullptr;  // the level's own objects go here (fills the screen below the top bar)
  int language = 0;        // the language index the scene was built in (English for an unknown code)
  // A line of the level's own for the start panel, under the instruction (which stays the
  // level's description): what this device does differently, in `language`. Empty: none.
  std::string startNote;
};

// Builds the frame, then calls `content` to add the level's objects and its component, which
// `content` returns. Components start in this order: GameUI, the level, the rest.
void BuildLevelScene(Scene& scene, int levelId,
                     const std::function<LevelScript&(Scene&, LevelSceneParts&)>& content);

}  // namespace tav
