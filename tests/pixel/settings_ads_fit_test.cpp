// The settings page (with its dialog and language list open) and every house advert fit their
// texts in all ten languages, measured with the real font.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "ads/house_ad.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "menu/menu.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "platform/sdl/text.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

class SettingsAndAdvertTexts : public ::testing::Test {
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

  void Check(const std::string& where, Object& root) {
    std::function<void(Object&)> walk = [&](Object& o) {
      if (o.text && !o.text->text.empty()) {
        ++checked;
        std::string at = where + " " + o.Path() + " \"" + o.text->text + "\": ";
        Placement pl = ComputePlacement(o);
        float scale = std::sqrt(std::fabs(pl.toCanvas.a * pl.toCanvas.d - pl.toCanvas.b * pl.toCanvas.c));
        if (o.text->fontSize * scale < style::kMinTextSize - 0.01f) problems.push_back(at + "below the smallest size");
        std::string why;
        if (!measurer->Fits(*o.text, pl.size, &why)) problems.push_back(at + why);
      }
      for (auto& c : o.children()) walk(*c);
    };
    walk(root);
  }

  void Report() {
    std::ostringstream list;
    for (const auto& p : problems) list << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << list.str();
  }
};

TEST_F(SettingsAndAdvertTexts, TheSettingsPageFitsInEveryLanguage) {
  for (std::string_view code : kLanguageCodes) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings;
    settings.language = std::string(code);
    settings.repeatTraining = 20;
    SaveSystem::SaveSettingData(settings);
    HeadlessPlatform platform(3);
    Runtime rt(platform.services());
    RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    rt.activeScene()->FindComponent<Menu>()->OpenSettingsPage();
    rt.Step(0);
    Object& page = *rt.FindObject("SettingsPage");
    ASSERT_EQ(page.FindByName("SettingsTitle")->text->text.empty(), false);
    rt.FindObject("AdConscienceModal")->SetShown(true);
    rt.FindObject("LanguageList")->SetShown(true);
    Check("[" + std::string(code) + "]", page);
  }
  EXPECT_GT(checked, 200);
  Report();
}

TEST_F(SettingsAndAdvertTexts, EveryHouseAdvertFitsInEveryLanguage) {
  HeadlessPlatform platform(3);
  Runtime rt(platform.services());
  rt.SetBuildList({"Menu"});
  rt.RegisterScene("Menu", [](Scene&) {});
  for (int lang = 0; lang < kLanguageCount; ++lang)
    for (int creative = 0; creative < HouseAdCount(); ++creative)
      for (Advert::Kind kind : {Advert::Kind::Interstitial, Advert::Kind::Rewarded}) {
        rt.LoadScene("Menu");
        rt.ApplyPendingLoad();
        HouseAdLook look;
        look.kind = kind;
        look.creative = creative;
        look.language = lang;
        look.rewardAfter = 1;
        Object& ad = ShowHouseAd(*rt.activeScene(), look, {});
        std::string where = "[" + std::string(kLanguageCodes[lang]) + "] creative " + std::to_string(creative);
        Check(where, ad);
        for (int i = 0; i < 90; ++i) rt.Step(1.0f / 60);  // past the reward: its message
        Check(where + " at the end", ad);
      }
  Report();
}

}  // namespace
}  // namespace tav::testing
