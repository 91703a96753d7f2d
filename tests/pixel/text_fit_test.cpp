// Every text of every built scene fits its box in all ten languages, measured with the real font
// at its own size, and no text is smaller than the type scale's smallest size. Texts that do not
// fit are listed, scene, object and language, so the layout can be fixed where it is wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

class TextFitTest : public ::testing::Test {
 protected:
  sdl::FontSet fonts;
  std::unique_ptr<sdl::TextMeasurer> measurer;
  std::vector<std::string> problems;
  int checked = 0;

  void SetUp() override {
    UseOffscreenDrivers();
    std::string error;
    ASSERT_TRUE(fonts.Load(sdl::kDefaultFont, error)) << error;
    measurer = std::make_unique<sdl::TextMeasurer>(fonts);
  }

  // Every text in the tree, shown now or kept for later (panels that open during play).
  void CheckTree(const std::string& scene, const std::string& lang, const std::string& state, Object& root) {
    std::function<void(Object&)> walk = [&](Object& o) {
      if (o.text && !o.text->text.empty()) {
        ++checked;
        std::string where = scene + " [" + lang + "] " + state + " " + o.Path() + " \"" + o.text->text + "\": ";
        // The size as drawn on the canvas: a scaled parent scales its texts.
        Placement pl = ComputePlacement(o);
        float scale = std::sqrt(std::fabs(pl.toCanvas.a * pl.toCanvas.d - pl.toCanvas.b * pl.toCanvas.c));
        float drawn = o.text->fontSize * scale;
        if (drawn < style::kMinTextSize - 0.01f)
          problems.push_back(where + "drawn at size " + std::to_string(drawn) + ", below the smallest size");
        // At the canvas' own size and in the default window (half of it), where rounding and
        // hinting make texts a little wider or narrower.
        Vec2 box = pl.size;
        for (float windowScale : {1.0f, 0.5f}) {
          std::string why;
          if (!measurer->Fits(*o.text, box, &why, windowScale * scale)) {
            problems.push_back(where + why + (windowScale < 1 ? " (in the 540x960 window)" : ""));
            break;
          }
        }
      }
      for (auto& c : o.children()) walk(*c);
    };
    walk(root);
  }
};

TEST_F(TextFitTest, EveryTextOfEveryBuiltSceneFitsItsBoxInEveryLanguage) {
  for (std::string_view code : kLanguageCodes) {
    std::string lang(code);
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings = SaveSystem::LoadSettingData();
    settings.language = lang;
    SaveSystem::SaveSettingData(settings);
    HeadlessPlatform platform(3);
    Runtime rt(platform.services());
    RegisterScenes(rt);
    for (const std::string& scene : rt.buildList()) {
      if (!rt.IsBuilt(scene)) continue;
      rt.LoadScene(scene);
      rt.Step(0);
      ASSERT_EQ(rt.activeSceneName(), scene);
      CheckTree(scene, lang, "at start", rt.activeScene()->root());
      // A level's longest messages: the verdict of a missed target and the pause dialog.
      if (GameUI* ui = rt.activeScene()->FindComponent<GameUI>()) {
        int repeat = SaveSystem::LoadSettingData().repeatTraining;
        ui->roundAchievements.assign(static_cast<size_t>(repeat), 9999);
        ui->absolvedRounds = repeat;
        ui->PrepareEnd(0);
        ui->Pause();
        CheckTree(scene, lang, "at the end", rt.activeScene()->root());
      }
    }
  }
  std::ostringstream list;
  for (const auto& p : problems) list << "\n  " << p;
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << list.str();
}

}  // namespace
}  // namespace tav::testing
