// Every text of the menu scene fits its box with the real font, in all ten languages: the list,
// the daily card, the unlock dialog for every level and the history page of every level.

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "menu/menu.h"
#include "text_audit.h"
#include "persistence/achievements_data.h"

namespace tav::testing {
namespace {

TEST(MenuTexts, FitTheirBoxesInEveryLanguage) {
  TextAudit audit;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, size);
    // A long history for level 1, so the rows and figures hold their widest values.
    AchievementsData history;
    for (int i = 0; i < 12000; ++i) {
      int v = 9999 + (i % 7) * 1000;
      history.achievementsTexts.push_back(ResultText(v));
      history.achievementsSortingIds.push_back(v);
      history.levelIds.push_back(0);
    }
    SaveSystem::SaveAchievementsData(history);

    Runtime& rt = world.rt;
    world.Open("Menu", 1.0f / 60);
    Menu& menu = *rt.activeScene()->FindComponent<Menu>();
    std::string lang = std::string(code) + SizeNote(size);
    audit.CheckFit(rt.activeScene()->root(), lang + " list", true);
    for (int id = 1; id < kLevelAmount; ++id) {
      menu.OpenLevelScene(id);
      audit.CheckFit(menu.view.advertiseModal, lang + " dialog " + std::to_string(id), true);
      menu.CloseAdvertisementModal();
    }
    for (int id = 0; id < kLevelAmount; ++id) {
      menu.OpenHistoryPage(id);
      audit.CheckFit(menu.view.historyPage, lang + " history " + std::to_string(id), true);
      if (id == 0) {  // the last rows carry the longest numbers
        Object& list = *menu.view.historyScrollPage.parent();
        rt.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(list), 1e9f});
        rt.Step(1.0f / 60);
        bool lastBuilt = false;
        for (const auto& row : menu.view.historyScrollPage.children())
          lastBuilt = lastBuilt || (row->text && row->text->text.rfind("12000. ", 0) == 0);
        EXPECT_TRUE(lastBuilt);
        audit.CheckFit(menu.view.historyPage, lang + " history end", true);
      }
      menu.CloseHistoryPage();
      rt.Step(1.0f / 60);
    }
    menu.OpenSettingsPage();
    audit.CheckFit(menu.view.settingsPage, lang + " settings", true);
  }
  audit.ExpectNoProblems("texts do not fit");
}

}  // namespace
}  // namespace tav::testing
