/*
 * Joins the level catalogue with the rows of the level families into one table of built scenes,
 * from which scenes are registered and texts are listed. Rows gathers the family rows, RowOf finds
 * one by its level id, and Built puts the menu and the daily test before the levels that have a
 * row. These tables are local statics filled on first use, so each can rely on the one before it.
 * LevelTableProblems stands apart and checks only the two tables it is given.
 */
#include "scenes/registry.h"

#include <algorithm>
#include <array>

#include "ads/house_ad_texts.h"
#include "daily/daily_test_ui.h"
#include "i18n/advert_notices.h"
#include "i18n/record_notices.h"
#include "levelflow/catalogue.h"
#include "levelflow/round_feedback.h"
#include "levelflow/texts.h"
#include "menu/menu_texts.h"
#include "habit/habit_texts.h"
#include "menu/stats_texts.h"
#include "scenes/scene_texts.h"
#include "scenes/scenes.h"
#include "settings/accessibility_texts.h"
#include "settings/install_texts.h"
#include "settings/records_texts.h"
#include "settings/settings_texts.h"
#include "engine/runtime.h"

namespace tav {
namespace {

const std::vector<const Localized*>& MenuSceneTexts() {
  static const std::vector<const Localized*> all = [] {
    std::vector<const Localized*> v;
    // The braces hold the addresses of the groups, so only the text pointers are copied, not the
    // vectors.
    for (auto* group : {&MenuTexts(), &SettingsTexts(), &recordstext::RecordsTexts(), &HouseAdTexts(), &installtext::InstallTexts()}) v.insert(v.end(), group->begin(), group->end());
    return v;
  }();
  return all;
}

// LevelScenes makes a new vector on each call. This one is kept for the whole run, because Built
// and LevelNames store pointers to the names inside its rows.
const std::vector<LevelScene>& Rows() {
  static const std::vector<LevelScene> rows = LevelScenes();
  return rows;
}

// Gives the first row with this id, or null when there is none, which callers have to check.
const LevelScene* RowOf(int levelId) {
  for (const LevelScene& r : Rows())
    if (r.levelId == levelId) return &r;
  return nullptr;
}

const std::vector<BuiltScene>& Built() {
  static const std::vector<BuiltScene> built = [] {
    std::vector<BuiltScene> v = {BuiltScene{"Menu", -1, BuildMenu, MenuSceneTexts, nullptr},
                                 BuiltScene{"DailyReactionTest", -1, BuildDailyReactionTest, DailyTestTexts, nullptr}};
    // A catalogue row without a builder has no scene here: the registry test names it.
    for (const LevelInfo& l : kLevels)
      if (const LevelScene* r = RowOf(l.id)) v.push_back({l.scene, l.id, r->build, r->texts, &r->name});
    return v;
  }();
  return built;
}

}  // namespace

std::vector<LevelScene> LevelScenes() {
  std::vector<LevelScene> all;
  // A new family has to be added here too; otherwise RowOf does not find its rows and its levels
  // get no scene.
  for (auto family : {&ArithmeticLevelScenes, &ColorLevelScenes, &CountingLevelScenes, &DotGridLevelScenes, &NumberMemoryLevelScenes, &NumberPerceptionLevelScenes, &OddFieldLevelScenes, &SearchLevelScenes, &SensoryLevelScenes, &SpatialLevelScenes, &VisualLevelScenes}) {
    for (const LevelScene& r : family()) all.push_back(r);
  }
  return all;
}

std::vector<std::string> LevelTableProblems(std::span<const LevelInfo> catalogue, std::span<const LevelScene> rows) {
  std::vector<std::string> problems;
  for (const LevelInfo& l : catalogue) {
    int found = 0;
    const LevelScene* row = nullptr;
    // Counts the matches and keeps the last one, so for an id with two rows the builder and name
    // checks below look at the later row.
    for (const LevelScene& r : rows)
      if (r.levelId == l.id) ++found, row = &r;
    const std::string what = std::string(l.scene) + " (" + std::string(l.className) + ", level id " + std::to_string(l.id) + ")";
    // row is null in this case, so the checks that read it must be skipped.
    if (found == 0) {
      problems.push_back(what + " has no scene builder and no name in its family's scene file");
      continue;
    }
    if (found > 1) problems.push_back(what + " has " + std::to_string(found) + " scene rows");
    if (!row->build) problems.push_back(what + " has no scene builder");
    for (int lang = 0; lang < kLanguageCount; ++lang)
      if (row->name[lang].empty()) {
        // One gap is enough to report: a row with all its names empty gives one line, not one for
        // each language.
        problems.push_back(what + " has no name in language " + std::to_string(lang));
        break;
      }
  }
  for (const LevelScene& r : rows) {
    bool known = false;
    for (const LevelInfo& l : catalogue) known |= l.id == r.levelId;
    if (!known) problems.push_back("a scene row for level id " + std::to_string(r.levelId) + " that the catalogue does not have");
  }
  return problems;
}

// A level without a row keeps its place as a null entry, so that entry i belongs to kLevels[i].
// Readers must expect null.
const std::vector<const Localized*>& LevelNames() {
  static const std::vector<const Localized*> names = [] {
    std::vector<const Localized*> v;
    for (const LevelInfo& l : kLevels) {
      const LevelScene* r = RowOf(l.id);
      v.push_back(r ? &r->name : nullptr);
    }
    return v;
  }();
  return names;
}

std::span<const BuiltScene> BuiltScenes() { return Built(); }

void RegisterScenes(Runtime& rt, std::string_view leaveOut) {
  auto names = SceneBuildList();
  // The build list is set in full, even when leaveOut keeps one of its scenes from being
  // registered below.
  rt.SetBuildList({names.begin(), names.end()});
  for (const BuiltScene& s : Built())
    if (s.scene != leaveOut) rt.RegisterScene(std::string(s.scene), s.build);
}

std::vector<const Localized*> AllTexts() {
  std::vector<const Localized*> all;
  // Compares addresses, not wording, and keeps the first occurrence. Repeats do come up: Level17
  // and Level20 both name NumberPerceptionLevelTexts, and its entries go in once.
  auto add = [&all](const std::vector<const Localized*>& group) {
    for (const Localized* t : group)
      if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
  };
  add(LevelFlowTexts());
  add(SceneTexts());
  add(RoundFeedbackTexts());
  add(RecordNoticeTexts());
  add(AdvertNoticeTexts());
  add(statstext::StatsTexts());
  add(accesstext::AccessibilityTexts());
  add(habittext::HabitTexts());
  for (const BuiltScene& s : Built()) add(s.texts());
  return all;
}

}  // namespace tav
