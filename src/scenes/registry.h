#pragma once
// The one table of the built scenes: which scene, which level it plays, its builder and its
// texts. The game registers its scenes from it, and the registry-wide checks (every text in ten
// languages, every binding set, every built scene in the screenshots) walk it. A level's row lives
// beside its builder in its family's scene file; the table is made from the catalogue, in id
// order, so a new level is its logic, its builder with its row, and its catalogue row.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav {

struct BuiltScene {
  std::string_view scene;  // a level's scene name comes from the catalogue
  int levelId;             // -1 for the scenes that are not levels
  void (*build)(Scene&);
  // The texts this scene's own modules hold; the frame every level shares is listed once, apart.
  const std::vector<const Localized*>& (*texts)();
  const Localized* name = nullptr;  // a level's name in the ten languages
};

// A level's row, exported by its family's scene file beside its builder: which level (its
// catalogue id), how its scene is built, its family's texts, and its name in the ten languages.
struct LevelScene {
  int levelId;
  void (*build)(Scene&);
  const std::vector<const Localized*>& (*texts)();
  Localized name;
};

// Each family's rows, one function per scene file.
std::span<const LevelScene> ArithmeticLevelScenes();
std::span<const LevelScene> ColorLevelScenes();
std::span<const LevelScene> CountingLevelScenes();
std::span<const LevelScene> DotGridLevelScenes();
std::span<const LevelScene> NumberMemoryLevelScenes();
std::span<const LevelScene> NumberPerceptionLevelScenes();
std::span<const LevelScene> OddFieldLevelScenes();
std::span<const LevelScene> SearchLevelScenes();
std::span<const LevelScene> SensoryLevelScenes();
std::span<const LevelScene> SpatialLevelScenes();
std::span<const LevelScene> VisualLevelScenes();

// Every level row of every family, in no particular order.
std::vector<LevelScene> LevelScenes();

// What is missing between a catalogue and the level rows: a catalogue row without a builder or
// a name, a level row for an id the catalogue does not have, an id with two rows. Empty when the
// two agree.
std::vector<std::string> LevelTableProblems(std::span<const LevelInfo> catalogue, std::span<const LevelScene> rows);

// Every built scene: the menu, the daily test, then the levels in id order.
std::span<const BuiltScene> BuiltScenes();

// The name of every level, in id order (for the menu's buttons and the history's CSV).
const std::vector<const Localized*>& LevelNames();

// Registers the builder of every built scene, and the build list of all 29. Tests may leave one
// scene out, to play a build in which it is not built.
void RegisterScenes(Runtime& rt, std::string_view leaveOut = {});

// Every text of the game, each once: the built scenes' and the shared level frame's.
std::vector<const Localized*> AllTexts();

}  // namespace tav
