// Every text of every built level fits its box with the real font, in all ten languages: the
// start panel with each description, the level's own labels, every number word, every colour
// word and every direction word.

#include <gtest/gtest.h>

#include <set>

#include "i18n/language.h"
#include "levelflow/game_ui.h"
#include "levels/color_levels.h"
#include "levels/search_levels.h"
#include "levels/sensory_levels.h"
#include "scenes/registry.h"
#include "text_audit.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

TEST(GridLevelTexts, FitTheirBoxesInEveryLanguage) {
  TextAudit audit;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    for (const BuiltScene& row : BuiltScenes()) {
      if (row.levelId < 0) continue;
      LanguageWorld world(code, size);
      Scene& s = world.Open(std::string(row.scene), 1.0f / 60);
      std::string where = std::string(code) + " " + std::string(row.scene) + SizeNote(size);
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
          colours->colorText.SetText(word);
          audit.CheckFit(colours->colorText, where + " colour word", true);
        }
      }
    }
  }
  audit.ExpectNoProblems("texts do not fit");
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

// Every level's instruction keeps to the start panel's box in every language: at the body size
// where five lines hold it, one size down where it needs six (the longest, level 10's and 25's in
// English and French), and never smaller.
TEST(LevelDescriptions, KeepToTheirBoxAtBodySizeOrOneSizeDown) {
  TextAudit audit;
  std::set<std::string> dense;
  int atBody = 0;
  for (std::string_view code : kLanguageCodes) {
    for (const BuiltScene& row : BuiltScenes()) {
      if (row.levelId < 0) continue;
      LanguageWorld world(code);
      Scene& s = world.Open(std::string(row.scene));
      Object& description = *s.FindComponent<GameUI>()->levelDescription;
      std::string where = std::string(code) + " " + std::string(row.scene);
      ASSERT_FALSE(description.text->text.empty()) << where;
      audit.CheckFit(description, where);
      for (float windowScale : {1.0f, 0.5f}) {
        Text drawn = audit.measurer().AsDrawn(*description.text, description.rect.size, windowScale);
        if (drawn.fontSize == style::kBody) ++atBody;
        else if (drawn.fontSize == style::kBodyDense) dense.insert(where);
        else ADD_FAILURE() << where << " drawn at " << drawn.fontSize;
      }
    }
  }
  audit.ExpectNoProblems("descriptions do not fit");
  for (const char* where : {"en Level10", "fr Level10", "en Level25"}) EXPECT_TRUE(dense.count(where)) << where;
  EXPECT_FALSE(dense.count("en Level1"));
  EXPECT_GT(atBody, 400);  // most keep the body size
}

}  // namespace
}  // namespace tav::testing
