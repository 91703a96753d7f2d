// Every text of the search and counting levels fits its box with the real font, in all ten
// languages: the start panel with each description, the grid labels and every number word.

#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "levels/search_levels.h"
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

TEST(GridLevelTexts, FitTheirBoxesInEveryLanguage) {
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
    for (const char* scene : {"Level1", "Level4", "Level15", "Level24", "Level26"}) {
      HeadlessPlatform platform;
      Runtime rt(platform.services());
      RegisterScenes(rt);
      rt.LoadScene(scene);
      rt.Step(1.0f / 60);
      std::string where = std::string(code) + " " + scene;
      ExpectShownTextsFit(measurer, rt.activeScene()->root(), where);
      if (auto* numbers = rt.activeScene()->FindComponent<NumberSearch>()) {
        for (const std::string& word : numbers->numberTexts) {
          numbers->numberText->SetText(word);
          ExpectShownTextsFit(measurer, *numbers->numberText, where + " word");
        }
      }
    }
  }
}

}  // namespace
}  // namespace tav::testing
