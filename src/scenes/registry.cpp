#include "scenes/registry.h"

#include <algorithm>
#include <array>

#include "ads/house_ad_texts.h"
#include "daily/daily_test_ui.h"
#include "i18n/record_notices.h"
#include "levelflow/catalogue.h"
#include "levelflow/texts.h"
#include "levels/arithmetic_levels.h"
#include "levels/color_levels.h"
#include "levels/counting_levels.h"
#include "levels/dot_grid_levels.h"
#include "levels/number_memory_levels.h"
#include "levels/number_perception_levels.h"
#include "levels/odd_field_levels.h"
#include "levels/search_levels.h"
#include "levels/sensory_levels.h"
#include "levels/spatial_levels.h"
#include "levels/visual_levels.h"
#include "menu/menu_texts.h"
#include "scenes/scene_texts.h"
#include "scenes/scenes.h"
#include "settings/records_texts.h"
#include "settings/settings_texts.h"

namespace tav {
namespace {

const std::vector<const Localized*>& MenuSceneTexts() {
  static const std::vector<const Localized*> all = [] {
    std::vector<const Localized*> v;
    for (auto* group : {&MenuTexts(), &SettingsTexts(), &recordstext::RecordsTexts(), &HouseAdTexts()}) v.insert(v.end(), group->begin(), group->end());
    return v;
  }();
  return all;
}

BuiltScene LevelRow(int levelId, void (*build)(Scene&), const std::vector<const Localized*>& (*texts)()) {
  return {Level(levelId).scene, levelId, build, texts};
}

const std::array kBuilt = {
    BuiltScene{"Menu", -1, BuildMenu, MenuSceneTexts},
    BuiltScene{"DailyReactionTest", -1, BuildDailyReactionTest, DailyTestTexts},
    LevelRow(Counting::kLevelId, BuildLevel1, CountingLevelTexts),
    LevelRow(ColorChange::kLevelId, BuildLevel2, VisualLevelTexts),
    LevelRow(PeripheralView::kLevelId, BuildLevel3, SpatialLevelTexts),
    LevelRow(NumberSearch::kLevelId, BuildLevel4, SearchLevelTexts),
    LevelRow(Sound::kLevelId, BuildLevel5, SensoryLevelTexts),
    LevelRow(ColorDot::kLevelId, BuildLevel6, ColorLevelTexts),
    LevelRow(Vibration::kLevelId, BuildLevel7, SensoryLevelTexts),
    LevelRow(Compare::kLevelId, BuildLevel8, ArithmeticLevelTexts),
    LevelRow(ColorText::kLevelId, BuildLevel9, ColorLevelTexts),
    LevelRow(VisualMemory::kLevelId, BuildLevel10, DotGridLevelTexts),
    LevelRow(Rotated::kLevelId, BuildLevel11, SpatialLevelTexts),
    LevelRow(ExcessCells::kLevelId, BuildLevel12, SpatialLevelTexts),
    LevelRow(Swipe::kLevelId, BuildLevel13, SensoryLevelTexts),
    LevelRow(Maths::kLevelId, BuildLevel14, ArithmeticLevelTexts),
    LevelRow(ColorSearch::kLevelId, BuildLevel15, SearchLevelTexts),
    LevelRow(DifferentColor::kLevelId, BuildLevel16, OddFieldLevelTexts),
    LevelRow(CountDots::kLevelId, BuildLevel17, NumberPerceptionLevelTexts),
    LevelRow(FastClick::kLevelId, BuildLevel18, VisualLevelTexts),
    LevelRow(MemorizeNumbers::kLevelId, BuildLevel19, NumberMemoryLevelTexts),
    LevelRow(HighestNumber::kLevelId, BuildLevel20, NumberPerceptionLevelTexts),
    LevelRow(Stopwatch::kLevelId, BuildLevel21, SensoryLevelTexts),
    LevelRow(Undyed::kLevelId, BuildLevel22, OddFieldLevelTexts),
    LevelRow(NumberSequence::kLevelId, BuildLevel23, NumberMemoryLevelTexts),
    LevelRow(CountingBackwards::kLevelId, BuildLevel24, CountingLevelTexts),
    LevelRow(RotatedPoints::kLevelId, BuildLevel25, DotGridLevelTexts),
    LevelRow(ShapeSearch::kLevelId, BuildLevel26, SearchLevelTexts),
};

}  // namespace

std::span<const BuiltScene> BuiltScenes() { return kBuilt; }

void RegisterScenes(Runtime& rt, std::string_view leaveOut) {
  auto names = SceneBuildList();
  rt.SetBuildList({names.begin(), names.end()});
  for (const BuiltScene& s : kBuilt)
    if (s.scene != leaveOut) rt.RegisterScene(std::string(s.scene), s.build);
}

std::vector<const Localized*> AllTexts() {
  std::vector<const Localized*> all;
  auto add = [&all](const std::vector<const Localized*>& group) {
    for (const Localized* t : group)
      if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
  };
  add(LevelFlowTexts());
  add(SceneTexts());
  add(RecordNoticeTexts());
  for (const BuiltScene& s : kBuilt) add(s.texts());
  return all;
}

}  // namespace tav
