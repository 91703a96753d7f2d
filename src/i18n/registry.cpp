/*
 * Gathers the modules' text lists into one vector of pointers; the texts themselves stay where
 * their modules define them.
 */
#include "i18n/registry.h"

#include "ads/house_ad_texts.h"
#include "daily/daily_test_ui.h"
#include "levelflow/texts.h"
#include "levels/counting_levels.h"
#include "levels/search_levels.h"
#include "levels/visual_levels.h"
#include "menu/menu_texts.h"
#include "scenes/scene_texts.h"
#include "settings/settings_texts.h"

namespace tav {

std::vector<const Localized*> AllTexts() {
  std::vector<const Localized*> all;
  // The braced list must deduce a single pointer type, so each function here has to return the
  // same container type.
  for (auto* group : {&LevelFlowTexts(), &VisualLevelTexts(), &SearchLevelTexts(), &CountingLevelTexts(), &SceneTexts(),
                      &MenuTexts(), &SettingsTexts(), &HouseAdTexts(),
                      &DailyTestTexts()})
    all.insert(all.end(), group->begin(), group->end());
  return all;
}

}  // namespace tav
