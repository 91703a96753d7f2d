// Every text of every built scene fits its box in all ten languages and at both text sizes,
// measured with the real font at its own size, and no text is smaller than the type scale's
// smallest size (larger with large text). Texts that do not
// fit are listed, scene, object and language, so the layout can be fixed where it is wrong.

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "text_audit.h"
#include "persistence/setting_data.h"

namespace tav::testing {
namespace {

TEST(TextFitTest, EveryTextOfEveryBuiltSceneFitsItsBoxInEveryLanguage) {
  TextAudit audit;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    std::string lang = std::string(code) + SizeNote(size);
    LanguageWorld world(code, size);
    Runtime& rt = world.rt;
    for (const std::string& scene : rt.buildList()) {
      if (!rt.IsBuilt(scene)) continue;
      world.Open(scene);
      ASSERT_EQ(rt.activeSceneName(), scene);
      // Every text in the tree, shown now or kept for later (panels that open during play).
      audit.CheckFit(rt.activeScene()->root(), scene + " [" + lang + "] at start");
      // A level's longest messages: the verdict of a missed target and the pause dialog.
      if (GameUI* ui = rt.activeScene()->FindComponent<GameUI>()) {
        int repeat = SaveSystem::LoadSettingData().repeatTraining;
        ui->attempt = Attempt(std::vector<std::int32_t>(static_cast<size_t>(repeat), 9999));
        ui->PrepareEnd(0);
        ui->Pause();
        audit.CheckFit(rt.activeScene()->root(), scene + " [" + lang + "] at the end");
      }
    }
  }
  EXPECT_GT(audit.checked(), 100);
  audit.ExpectNoProblems("texts do not fit");
}

}  // namespace
}  // namespace tav::testing
