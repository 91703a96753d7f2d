// Every scene of the registration table, built headless: every field its builder must set is
// set, a level scene plays the catalogue's level for that scene, and a scene without a builder
// opens nothing.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"
#include "levels/visual_levels.h"
#include "scenes/registry.h"
#include "support/scene_world.h"

namespace tav {
namespace {

std::string ClassName(const Component& c) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? std::string(name.get()) : std::string(typeid(c).name());
}

// Opens the scene and starts it, then lists what its components say is missing.
std::vector<std::string> MissingBindings(testing::SceneWorld& world, std::string_view scene) {
  world.Open(std::string(scene));
  world.Frames(1);
  std::vector<std::string> missing;
  for (Component* c : world.rt.activeScene()->Components()) {
    Bindings b;
    c->ListBindings(b);
    for (const std::string& field : b.missing()) missing.push_back(ClassName(*c) + "::" + field);
  }
  return missing;
}

TEST(BuiltScenes, EveryFieldABuilderMustSetIsSet) {
  std::set<std::string_view> names;
  for (const BuiltScene& row : BuiltScenes()) {
    EXPECT_TRUE(names.insert(row.scene).second) << row.scene << " has two rows";
    testing::SceneWorld world;
    EXPECT_EQ(MissingBindings(world, row.scene), std::vector<std::string>{}) << row.scene;
  }
}

TEST(BuiltScenes, ALevelScenePlaysTheCataloguesLevelForIt) {
  int levels = 0;
  for (const BuiltScene& row : BuiltScenes()) {
    testing::SceneWorld world;
    world.Open(std::string(row.scene));
    std::vector<LevelScript*> found;
    for (Component* c : world.rt.activeScene()->Components())
      if (auto* l = dynamic_cast<LevelScript*>(c)) found.push_back(l);
    if (row.levelId < 0) {
      EXPECT_TRUE(found.empty()) << row.scene;
      continue;
    }
    ++levels;
    ASSERT_EQ(found.size(), 1u) << row.scene;
    const LevelInfo& info = found[0]->info();
    EXPECT_EQ(info.id, row.levelId) << row.scene;
    EXPECT_EQ(Level(row.levelId).scene, row.scene);
    EXPECT_EQ(ClassName(*found[0]), "tav::" + std::string(info.className)) << row.scene;
    EXPECT_EQ(world.Get<GameUI>().levelScript, found[0]) << row.scene;
    world.Frames(1);
    EXPECT_EQ(world.Get<GameUI>().achievementToReach, info.achievementToReach) << row.scene;
    EXPECT_EQ(found[0]->breakPossible, info.breakPossible) << row.scene;
    EXPECT_FALSE(found[0]->levelDescription.empty()) << row.scene;
  }
  EXPECT_GT(levels, 0);
}

// What a missed binding looks like to the check: the field is named.
TEST(BuiltScenes, AMissedBindingIsNamed) {
  testing::SceneWorld world;
  world.Open("Level2");
  world.Get<ColorChange>().gameUI = nullptr;
  world.Get<GameUI>().achievementInfo = nullptr;
  std::vector<std::string> missing;
  for (Component* c : world.rt.activeScene()->Components()) {
    Bindings b;
    c->ListBindings(b);
    for (const std::string& f : b.missing()) missing.push_back(f);
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"achievementInfo", "gameUI"}));
}

// Every entry of the build list without a row (and a built one left out of a test build) opens
// nothing, writes one log line that names it, and leaves the active scene as it was.
TEST(BuiltScenes, AnEntryWithoutABuilderOpensNothingAndLogsOneLine) {
  std::set<std::string_view> built;
  for (const BuiltScene& row : BuiltScenes()) built.insert(row.scene);
  for (const std::string& name : SceneBuildList()) {
    bool isBuilt = built.count(name) > 0;
    testing::SceneWorld world(1, {}, isBuilt && name != "Menu" ? std::string_view(name) : std::string_view());
    world.Open("Menu");
    if (name == "Menu") continue;
    size_t before = world.platform.recorder.logLines.size();
    world.rt.LoadScene(name);
    world.Frames(1);
    EXPECT_EQ(world.rt.activeSceneName(), "Menu") << name;
    ASSERT_EQ(world.platform.recorder.logLines.size(), before + 1) << name;
    EXPECT_NE(world.platform.recorder.logLines.back().find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The catalogue and the families' rows agree: every level has a builder and a name, and no row
// plays a level the catalogue does not have.
TEST(LevelTable, EveryCatalogueRowHasItsBuilderAndItsName) {
  const std::vector<LevelScene> rows = LevelScenes();
  EXPECT_EQ(LevelTableProblems(kLevels, rows), std::vector<std::string>{});
  EXPECT_EQ(rows.size(), kLevels.size());
  ASSERT_EQ(LevelNames().size(), kLevels.size());
  EXPECT_EQ((*LevelNames()[25])[kEn], "Find the shape");
  EXPECT_EQ((*LevelNames()[0])[kDe], "Zählen");
}

// A 27th catalogue row that no scene file has a row for: the check names the level and what it
// lacks. A row with no builder or an empty name, a second row and a row the catalogue lacks are
// named too.
TEST(LevelTable, AStrayCatalogueRowIsNamedWithWhatItLacks) {
  std::vector<LevelInfo> catalogue(kLevels.begin(), kLevels.end());
  catalogue.push_back({26, "Level27", "ShapeMemory", 120, false, 0});
  const std::vector<LevelScene> rows = LevelScenes();
  EXPECT_EQ(LevelTableProblems(catalogue, rows),
            std::vector<std::string>{
                "Level27 (ShapeMemory, level id 26) has no scene builder and no name in its family's scene file"});

  std::vector<LevelScene> broken = rows;
  for (LevelScene& r : broken) {
    if (r.levelId == 3) r.build = nullptr;
    if (r.levelId == 4) r.name.text[kPl] = "";
  }
  broken.push_back(broken.front());
  broken.push_back({40, broken.front().build, broken.front().texts, broken.front().name});
  std::vector<std::string> problems = LevelTableProblems(kLevels, broken);
  const int twice = broken.front().levelId;
  std::sort(problems.begin(), problems.end());
  std::vector<std::string> expected{
                          std::string(Level(twice).scene) + " (" + std::string(Level(twice).className) +
                              ", level id " + std::to_string(twice) + ") has 2 scene rows",
                          "Level4 (NumberSearch, level id 3) has no scene builder",
                          "Level5 (Sound, level id 4) has no name in language 7",
                          "a scene row for level id 40 that the catalogue does not have",
                      };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace tav
