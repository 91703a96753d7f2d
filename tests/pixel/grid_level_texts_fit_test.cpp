// Every text of every built level fits its box with the real font, in all ten languages: the
// start panel with each description, the level's own labels, every number word, every colour
// word and every direction word.

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "levels/color_levels.h"
#include "levels/search_levels.h"
#include "levels/sensory_levels.h"
#include "scenes/registry.h"
#include "text_audit.h"

namespace tav::testing {
namespace {

TEST(GridLevelTexts, FitTheirBoxesInEveryLanguage) {
  TextAudit audit;
  for (std::string_view code : kLanguageCodes) {
    for (const BuiltScene& row : BuiltScenes()) {
      if (row.levelId < 0) continue;
      LanguageWorld world(code);
      Scene& s = world.Open(std::string(row.scene), 1.0f / 60);
      std::string where = std::string(code) + " " + std::string(row.scene);
      audit.CheckFit(s.root(), where, /*shownOnly=*/true);
      if (auto* numbers = s.FindComponent<NumberSearch>()) {
        for (const std::string& word : numbers->numberTexts) {
          numbers->numberText->SetText(word);
          audit.CheckFit(*numbers->numberText, where + " word", true);
        }
      }
      if (auto* swipe = s.FindComponent<Swipe>()) {
        for (const std::string& word : swipe->directions) {
          swipe->direction->SetText(word);
          audit.CheckFit(*swipe->direction, where + " direction word", true);
        }
      }
      if (auto* colours = s.FindComponent<ColorText>()) {
        for (const std::string& word : colours->colorTexts) {
          colours->colorText->SetText(word);
          audit.CheckFit(*colours->colorText, where + " colour word", true);
        }
      }
    }
  }
  audit.ExpectNoProblems("texts do not fit");
}

}  // namespace
}  // namespace tav::testing
