// The settings page (with its dialog and language list open) and every house advert fit their
// texts in all ten languages, measured with the real font.

#include <gtest/gtest.h>

#include "ads/house_ad.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "menu/menu.h"
#include "menu/menu_texts.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "platform/sdl/scene_renderer.h"
#include "scenes/registry.h"
#include "settings/settings_texts.h"
#include "support/test_support.h"
#include "text_audit.h"
#include "persistence/interstitial_data.h"
#include "persistence/setting_data.h"

namespace tav::testing {
namespace {

// Builds real screens on a headless runtime, once per language and in most tests per text size,
// and has one TextAudit measure the texts in their object trees. The order of setup matters:
// settings are saved and services adjusted before the scenes are registered and loaded, so that
// the screen is built from them. Problems gather in the fixture's audit through all the loops and
// Report fails once with the whole list; only the notices are expected one by one. GoogleTest
// makes a new fixture for each test, so counts and problems never carry over.
class SettingsAndAdvertTexts : public ::testing::Test {
 protected:
  TextAudit audit;
  // CheckFit is left at its default of measuring hidden objects too, unlike CheckAll, which takes
  // only what is shown.
  void Check(const std::string& where, Object& root) { audit.CheckFit(root, where); }
  void Report() { audit.ExpectNoProblems("texts do not fit"); }
};

TEST_F(SettingsAndAdvertTexts, EveryNoticeFitsTheWindowsNoticeInEveryLanguage) {
  using namespace settingstext;
  for (const Localized* notice : {&kOpeningStore, &kOpeningMail, &kLinkCopied, &kLinkFailed, &kShareCopied,
                                  &kShareCopyFailed, &menutext::kHistoryCopied, &menutext::kHistoryCopyFailed})
    for (int l = 0; l < kLanguageCount; ++l) {
      // No scene object holds this text, so its size and box must both come from the window's own
      // constants.
      Text t;
      t.text = std::string((*notice)[l]);
      t.fontSize = sdl::kToastTextSize;
      std::string why;
      for (float scale : {1.0f, 0.5f})
        EXPECT_TRUE(audit.measurer().Fits(t, sdl::kToastTextBox, &why, scale)) << notice->id << " " << l << ": " << why;
    }
}

TEST_F(SettingsAndAdvertTexts, TheSettingsPageFitsInEveryLanguage) {
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    // Declared before the platform and runtime, so it is destroyed after them; a new one each
    // round keeps the last language's saves out.
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings;
    settings.language = std::string(code);
    settings.repeatTraining = 20;
    SaveSystem::SaveSettingData(settings);
    InterstitialData adverts;
    adverts.adFrequency = 9;  // the slider's value then reads "never" in words
    SaveSystem::SaveInterstitialData(adverts);
    HeadlessPlatform platform(3);
    Runtime rt(platform.services());
    UseTextSize(rt, size);
    RegisterScenes(rt);
    rt.LoadScene("Menu");
    // LoadScene only leaves a load pending; this step carries it out, with no time passing, so
    // that activeScene is the menu below.
    rt.Step(0);
    rt.activeScene()->FindComponent<Menu>()->OpenSettingsPage();
    rt.Step(0);
    Object& page = *rt.FindObject("SettingsPage");
    // CheckFit skips empty texts, so a page that was never filled would otherwise pass unnoticed.
    ASSERT_EQ(page.FindByName("SettingsTitle")->text->text.empty(), false);
    rt.FindObject("AdConscienceModal")->SetShown(true);
    rt.FindObject("LanguageList")->SetShown(true);
    Check("[" + std::string(code) + "]" + SizeNote(size), page);
  }
  // Guards against a loop that measured almost nothing: ten languages at two sizes are 20 rounds,
  // so this asks for more than ten texts a round on average.
  EXPECT_GT(audit.checked(), 200);
  Report();
}

// A platform that hands the records over as a file (a browser page).
struct NoTransfer final : RecordTransfer {
  void Download() override {}
  void Upload(std::function<void(Result)>) override {}
  // The longer of the two texts about keeping the records.
  std::optional<bool> KeptForGood() override { return false; }
};

TEST_F(SettingsAndAdvertTexts, TheRecordsDialogFitsInEveryLanguage) {
  // The services keep a bare pointer to this, so it lives outside the loops and outlasts every
  // runtime.
  NoTransfer transfer;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings;
    settings.language = std::string(code);
    SaveSystem::SaveSettingData(settings);
    HeadlessPlatform platform(3);
    Runtime rt(platform.services());
    rt.services().records = &transfer;
    UseTextSize(rt, size);
    RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    rt.activeScene()->FindComponent<Menu>()->OpenSettingsPage();
    rt.Step(0);
    Object& page = *rt.FindObject("SettingsPage");
    Object* button = page.FindByName("RecordsButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->control && button->control->onPress);
    button->control->onPress();
    rt.Step(0);
    // CheckAll passes over hidden objects, so a dialog that stayed closed would go unmeasured
    // without this.
    ASSERT_TRUE(rt.FindObject("RecordsModal")->ShownInHierarchy());
    // The top bar with its new control, and the dialog over the page.
    audit.CheckAll(page, "[" + std::string(code) + "]" + SizeNote(size) + " records");
  }
  EXPECT_GT(audit.checked(), 50);
  Report();
}

// A platform that offers installing the game (a browser that can put it on the home screen).
struct OfferedInstall final : AppInstall {
  bool Offered() override { return true; }
  void Install() override {}
};

TEST_F(SettingsAndAdvertTexts, TheInstallCardFitsInEveryLanguage) {
  OfferedInstall install;
  for (std::string_view code : kLanguageCodes) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    SettingData settings;
    settings.language = std::string(code);
    SaveSystem::SaveSettingData(settings);
    HeadlessPlatform platform(3);
    Runtime rt(platform.services());
    rt.services().install = &install;
    RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    rt.activeScene()->FindComponent<Menu>()->OpenSettingsPage();
    rt.Step(0);
    rt.Step(0);
    Object* card = rt.FindObject("InstallCard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->ShownInHierarchy());
    audit.CheckAll(*card, "[" + std::string(code) + "] install");
  }
  EXPECT_GT(audit.checked(), 20);
  Report();
}

TEST_F(SettingsAndAdvertTexts, EveryHouseAdvertFitsInEveryLanguage) {
  HeadlessPlatform platform(3);
  Runtime rt(platform.services());
  // The only scene is an empty one, so nothing but the advert is on the canvas. The language comes
  // in through the look, not through saved settings.
  rt.SetBuildList({"Menu"});
  rt.RegisterScene("Menu", [](Scene&) {});
  for (TextSize size : kTextSizes)
  for (int lang = 0; lang < kLanguageCount; ++lang)
    for (int creative = 0; creative < HouseAdCount(); ++creative)
      for (Advert::Kind kind : {Advert::Kind::Interstitial, Advert::Kind::Rewarded}) {
        UseTextSize(rt, size);
        // Loading again for each case replaces the scene, and the previous advert with it.
        rt.LoadScene("Menu");
        rt.ApplyPendingLoad();
        HouseAdLook look;
        look.levelCount = kLevelAmount;
        look.kind = kind;
        look.creative = creative;
        look.language = lang;
        look.rewardAfter = 1;
        Object& ad = ShowHouseAd(*rt.activeScene(), look, {});
        std::string where =
            "[" + std::string(kLanguageCodes[lang]) + "]" + SizeNote(size) + " creative " + std::to_string(creative);
        Check(where, ad);
        // Taken from the scene's root, since contrast depends on every surface drawn behind or
        // over a text, even outside the advert.
        audit.CheckContrast(rt.activeScene()->root(), where);
        // 90 steps of 1/60 make 1.5 seconds, beyond the rewardAfter of 1.
        for (int i = 0; i < 90; ++i) rt.Step(1.0f / 60);  // past the reward: its message
        Check(where + " at the end", ad);
        audit.CheckContrast(rt.activeScene()->root(), where + " at the end");
      }
  Report();
}

}  // namespace
}  // namespace tav::testing
