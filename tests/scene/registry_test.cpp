// Every scene of the registration table, built headless: every field its builder must set is
// set, a level scene plays the catalogue's level for that scene, and a scene without a builder
// opens nothing.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"
#include "levels/visual_levels.h"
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
  world.Get<ColorChange>().button = nullptr;
  world.Get<GameUI>().achievementInfo = nullptr;
  std::vector<std::string> missing;
  for (Component* c : world.rt.activeScene()->Components()) {
    Bindings b;
    c->ListBindings(b);
    for (const std::string& f : b.missing()) missing.push_back(f);
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"achievementInfo", "button"}));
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
