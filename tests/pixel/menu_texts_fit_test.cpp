// Every text of the menu scene fits its box with the real font, in all ten languages: the list,
// the daily card, the unlock dialog for every level and the history page of every level.

#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "menu/menu.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "platform/sdl/text.h"
#include "scenes/registry.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

void ExpectShownTextsFit(sdl::TextMeasurer& m, Object& root, const std::string& where) {
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.shownSelf() || o.destroyed()) return;
    if (o.text && !o.text->text.empty()) {
      std::string why;
      EXPECT_TRUE(m.Fits(*o.text, ComputePlacement(o).size, &why))
          << where << ": " << o.Path() << " \"" << o.text->text << "\": " << why;
    }
    for (auto& c : o.children()) walk(*c);
  };
  walk(root);
}

TEST(MenuTexts, FitTheirBoxesInEveryLanguage) {
  UseOffscreenDrivers();
  sdl::FontSet fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(sdl::kDefaultFont, error)) << error;
  sdl::TextMeasurer measurer(fonts);
  for (std::string_view code : kLanguageCodes) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings;
    settings.language = std::string(code);
    SaveSystem::SaveSettingData(settings);
    // A long history for level 1, so the rows and figures hold their widest values.
    AchievementsData history;
    for (int i = 0; i < 12000; ++i) {
      int v = 9999 + (i % 7) * 1000;
      history.achievementsTexts.push_back(ResultText(v));
      history.achievementsSortingIds.push_back(v);
      history.levelIds.push_back(0);
    }
    SaveSystem::SaveAchievementsData(history);

    HeadlessPlatform platform;
    Runtime rt(platform.services());
    RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(1.0f / 60);
    Menu& menu = *rt.activeScene()->FindComponent<Menu>();
    std::string lang(code);
    ExpectShownTextsFit(measurer, rt.activeScene()->root(), lang + " list");
    for (int id = 1; id < kLevelAmount; ++id) {
      menu.OpenLevelScene(id);
      ExpectShownTextsFit(measurer, *menu.advertiseModal, lang + " dialog " + std::to_string(id));
      menu.CloseAdvertisementModal();
    }
    for (int id = 0; id < kLevelAmount; ++id) {
      menu.OpenHistoryPage(id);
      ExpectShownTextsFit(measurer, *menu.historyPage, lang + " history " + std::to_string(id));
      if (id == 0) {  // the last rows carry the longest numbers
        Object& list = *menu.historyScrollPage->parent();
        rt.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(list), 1e9f});
        rt.Step(1.0f / 60);
        bool lastBuilt = false;
        for (const auto& row : menu.historyScrollPage->children())
          lastBuilt = lastBuilt || (row->text && row->text->text.rfind("12000. ", 0) == 0);
        EXPECT_TRUE(lastBuilt);
        ExpectShownTextsFit(measurer, *menu.historyPage, lang + " history end");
      }
      menu.CloseHistoryPage();
      rt.Step(1.0f / 60);
    }
    menu.OpenSettingsPage();
    ExpectShownTextsFit(measurer, *menu.settingsPage, lang + " settings");
  }
}

}  // namespace
}  // namespace tav::testing
