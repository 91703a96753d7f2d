// The settings page on its own in a scene: every setting saved at once, the dialog at "never",
// the language list, the links, the share routine, and the list of cards that scrolls.

#include <gtest/gtest.h>

#include "common/build_settings.h"
#include "scene/ad_world.h"
#include "scenes/settings_page.h"
#include "settings/settings_texts.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using testing::AdWorld;

// Drives the settings page by queuing pointer and key events or calling its controls directly,
// stepping frames, and reading the result from scene objects, stored records and the calls the
// platform recorder kept. Most tests build the page alone in a stand-alone scene, while the last
// two open it through the menu. The page takes its records from the store when it starts, so a
// test saves the values it wants before loading the scene. After that the page works on its own
// copy and writes it back with each accepted change, which is why tests read the store again after
// a tap. The URL escaping is checked without a scene.
class SettingsPage : public ::testing::Test {
 protected:
  // The scene is registered under the name "Menu" but holds just this page, which starts hidden.
  // It has to be shown and stepped one frame before started() holds. Stored records and recorder
  // flags that should matter at opening must be set before this call. A failed ASSERT leaves this
  // helper but not the test that called it.
  void Open() {
    world.rt->RegisterScene("Menu", [this](Scene& s) { ui = &AddSettingsPage(s, s.root()); });
    world.Load("Menu");
    world.Get("SettingsPage").SetShown(true);
    world.Step();
    ASSERT_TRUE(ui->started());
  }
  std::string TextOf(const std::string& name) { return world.Get(name).text->text; }
  // Buttons and the dropdown carry their caption in a child named "Label", so TextOf, which reads
  // the object's own text, is not the way to read them.
  std::string Label(const std::string& button) { return world.Get(button).FindPath("Label")->text->text; }
  bool Shown(const std::string& name) { return world.Get(name).ShownInHierarchy(); }
  Slider& slider() { return *world.Get("AdFrequencySlider").slider; }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  AdWorld world;
  // Null until the scene's build function runs inside Load. A test that loads again gets a new
  // page here, so a pointer or reference taken from the earlier one must not be used afterwards.
  SettingsUI* ui = nullptr;
};

// The page's own cards, in their order from the top, then a card added after them: each one
// kSpaceS under the last, all in the one column that scrolls.
TEST_F(SettingsPage, CardsStandInTheirOrderAndALaterCardJoinsTheEnd) {
  // One text for each of the ten language indices. Index 4 is German, so choosing LanguageOption4
  // at the end of the test must turn the heading into "Zusatz". Static storage keeps the table
  // alive for as long as the page may come back to it.
  static constexpr Localized kExtra{"test.extra",
      {"Extra", "Extra", "Extra", "Extra", "Zusatz", "Ekstra", "Extra", "Dodatek", "Extra", "Extra"}};
  int presses = 0;
  // Open() is not used here because the extra card has to be added while the scene is being built,
  // straight after the page's own cards.
  world.rt->RegisterScene("Menu", [&](Scene& s) {
    ui = &AddSettingsPage(s, s.root());
    SettingsCard extra = AddSettingsCard(*ui, "ExtraCard", kExtra, 500);
    ui::Button(extra.body, "ExtraButton", {.label = "Go", .onPress = [&presses] { ++presses; }});
  });
  world.Load("Menu");
  world.Get("SettingsPage").SetShown(true);
  world.Step();

  Object& column = world.Get("SettingsPage/SettingsList/Content");
  const std::vector<std::string> order = {"RepetitionsCard", "CountdownCard", "LanguageCard", "AdFrequencyCard",
                                          "Actions", "AccessibilityCard", "ExtraCard"};
  // Canvas y grows upwards, so going down the list each card's top must lie below the previous
  // card's bottom. The start value is far above the column, which lets the first card pass without
  // a neighbour.
  float above = CanvasCentre(column).y + 1e9f;
  float lastBottom = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    Object* item = column.FindPath(order[i]);
    ASSERT_NE(item, nullptr);
    Vec2 mn, mx;
    CanvasBounds(*item, item->rect.size, mn, mx);
    EXPECT_LT(mx.y, above);
    if (i > 0) {
      // The comparison above would accept any gap. This one fixes it: with the last bottom at 900,
      // the next top has to be at 900 - kSpaceS.
      EXPECT_FLOAT_EQ(lastBottom - mx.y, style::kSpaceS);
    }
    above = mn.y;
    lastBottom = mn.y;
  }
  EXPECT_EQ(column.FindPath("ExtraCard/Title")->text->text, "Extra");

  // The card below the fold is out of reach until the list is scrolled to it.
  Object& list = world.Get("SettingsList");
  Object& button = world.Get("ExtraButton");
  // If the content fitted into the list, nothing would be out of reach and the checks after this
  // would prove nothing about scrolling.
  ASSERT_GT(list.scroll->MaxOffset(list), 0);
  EXPECT_FALSE(world.rt->Reaches(button));
  EXPECT_TRUE(world.rt->Reaches(world.Get("RepetitionsPlusButton")));
  world.rt->input().QueueKey("End");
  world.Step();
  EXPECT_FLOAT_EQ(list.scroll->offset, list.scroll->MaxOffset(list));
  ASSERT_TRUE(world.rt->Reaches(button));
  world.Tap(button);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(world.rt->Reaches(world.Get("RepetitionsPlusButton"))) << "scrolled under the top bar";

  // Its heading follows the page's language.
  world.rt->input().QueueKey("Home");
  world.Step();
  EXPECT_FLOAT_EQ(list.scroll->offset, 0);
  world.Tap("LanguageDropdown");
  world.Tap("LanguageOption4");
  EXPECT_EQ(column.FindPath("ExtraCard/Title")->text->text, "Zusatz");
}

// The list scrolls by drag and by wheel as the game's other lists do; a drag that starts on a
// control scrolls and presses nothing.
TEST_F(SettingsPage, TheListScrollsByDragWheelAndKeys) {
  world.rt->RegisterScene("Menu", [&](Scene& s) {
    ui = &AddSettingsPage(s, s.root());
    AddSettingsCard(*ui, "TallCard", settingstext::kTitle, 900);
  });
  world.Load("Menu");
  world.Get("SettingsPage").SetShown(true);
  world.Step();
  Object& list = world.Get("SettingsList");
  const float range = list.scroll->MaxOffset(list);
  // The drag and the first wheel turn together move the list 250 + 200 = 450 units. A range above
  // 600 keeps both clear of the end, where the offset would be clamped and the exact values below
  // would not hold.
  ASSERT_GT(range, 600);
  // Each event gets a frame of its own, so the list sees a drag as separate steps. The wheel
  // amount matters just for Wheel events and stays 0 for the others.
  auto send = [this](PointerEvent::Type type, Vec2 at, float wheel = 0) {
    world.rt->input().QueuePointer({type, at, wheel});
    world.Step();
  };
  const int repetitions = ui->settingData.repeatTraining;
  Vec2 at = CanvasCentre(world.Get("RepetitionsPlusButton"));
  send(PointerEvent::Type::Down, at);
  send(PointerEvent::Type::Move, at + Vec2{0, 100});
  send(PointerEvent::Type::Move, at + Vec2{0, 250});
  send(PointerEvent::Type::Up, at + Vec2{0, 250});
  // Moving the finger up pulls the content up with it. The offset is the full distance from the
  // press, 250, with nothing lost to the distance needed to recognise a drag.
  EXPECT_FLOAT_EQ(list.scroll->offset, 250);
  EXPECT_EQ(ui->settingData.repeatTraining, repetitions) << "a drag is no press";

  send(PointerEvent::Type::Wheel, CanvasCentre(list), 200);
  EXPECT_FLOAT_EQ(list.scroll->offset, 450);
  send(PointerEvent::Type::Wheel, CanvasCentre(list), 100000);
  // A turn far beyond the end stops exactly at the largest offset. That also gives the key presses
  // below a known starting point, from which one "Up" moves 160 units.
  EXPECT_FLOAT_EQ(list.scroll->offset, range);

  world.rt->input().QueueKey("Up");
  world.Step();
  EXPECT_FLOAT_EQ(list.scroll->offset, range - 160);
  world.rt->input().QueueKey("PageUp");
  world.Step();
  EXPECT_LT(list.scroll->offset, range - 160);
  // A dialog over the list keeps it where it is.
  world.Get("AdConscienceModal").SetShown(true);
  world.Run(1);
  const float under = list.scroll->offset;
  world.rt->input().QueueKey("Home");
  world.Step();
  EXPECT_FLOAT_EQ(list.scroll->offset, under);
}

// The stored values differ from the defaults of 5 repetitions, countdown on and English, so a page
// that ignored the records would fail. Filling the slider and the dropdown must not act like a
// player's change: the dialog stays closed and both files keep their bytes.
TEST_F(SettingsPage, ShowsTheStoredValuesWithoutSavingAnything) {
  SettingData s;
  s.repeatTraining = 12;
  s.countdown = false;
  s.language = "fr";
  SaveSystem::SaveSettingData(s);
  InterstitialData d;
  d.adFrequency = 9;
  SaveSystem::SaveInterstitialData(d);
  auto settingBytes = testing::ReadFile(SaveSystem::settingDataPath());
  auto interstitialBytes = testing::ReadFile(SaveSystem::interstitialDataPath());

  Open();
  EXPECT_EQ(TextOf("Repetitions"), "12");
  EXPECT_EQ(world.Get("CountdownButton").image->picture, Picture::CheckBox);
  // The dropdown holds the position in the language list, not the code. "fr" is at index 3.
  EXPECT_EQ(world.Get("LanguageDropdown").dropdown->value, 3);
  EXPECT_EQ(Label("LanguageDropdown"), "Français");
  EXPECT_EQ(slider().value, 9);
  EXPECT_FALSE(Shown("AdConscienceModal")) << "a stored 9 opens no dialog";
  EXPECT_EQ(TextOf("RepetitionText"), "Répétitions pendant l'entraînement");
  EXPECT_EQ(testing::ReadFile(SaveSystem::settingDataPath()), settingBytes);
  EXPECT_EQ(testing::ReadFile(SaveSystem::interstitialDataPath()), interstitialBytes);
}

// A step that would leave the range 3 to 20 is refused as a whole, not cut down to the limit: 18 +
// 5 would be 23, so the value stays 18 and nothing is saved. 15 + 5 lands exactly on 20 and is
// accepted.
TEST_F(SettingsPage, RepetitionsStayFromThreeToTwenty) {
  struct Case {
    int stored, step, shown;
    bool saved;
  };
  // In the last case the sum of 10 and the largest int does not fit into an int. The step must
  // still be refused, so the range check cannot rest on a sum that has wrapped round.
  const Case cases[] = {{20, 1, 20, false}, {3, -1, 3, false}, {18, 5, 18, false}, {5, 1, 6, true},
                        {4, -1, 3, true},   {15, 5, 20, true}, {10, 2147483647, 10, false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.step));
    // With the file gone before each case, its existence afterwards shows whether this very call
    // saved.
    std::filesystem::remove(SaveSystem::settingDataPath());
    SettingsUI& page = *ui;
    page.settingData.repeatTraining = c.stored;
    page.ChangeRepetitions(c.step);
    EXPECT_EQ(page.settingData.repeatTraining, c.shown);
    EXPECT_EQ(Exists(SaveSystem::settingDataPath()), c.saved);
    if (c.saved) {
      EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, c.shown);
    }
  }
}

// The page starts at the default of 5, so two taps give 7. Four of the ten taps on minus bring it
// down to 3, and the other six must change nothing.
TEST_F(SettingsPage, RepetitionButtonsStepByOneAndTheNumberFollows) {
  Open();
  world.Tap("RepetitionsPlusButton");
  world.Tap("RepetitionsPlusButton");
  EXPECT_EQ(TextOf("Repetitions"), "7");
  EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, 7);
  for (int i = 0; i < 10; ++i) world.Tap("RepetitionsMinusButton");
  EXPECT_EQ(TextOf("Repetitions"), "3");
  EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, 3);
}

TEST_F(SettingsPage, TheCheckBoxSwitchesTheCountdown) {
  Open();
  EXPECT_EQ(world.Get("CountdownButton").image->picture, Picture::CheckMark);
  world.Tap("CountdownButton");
  EXPECT_FALSE(SaveSystem::LoadSettingData().countdown);
  EXPECT_EQ(world.Get("CountdownButton").image->picture, Picture::CheckBox);
  world.Tap("CountdownButton");
  EXPECT_TRUE(SaveSystem::LoadSettingData().countdown);
  EXPECT_EQ(world.Get("CountdownButton").image->picture, Picture::CheckMark);
}

// The label's row and the box both react to a tap. If one tap reached both, the countdown would
// flip twice and end where it began, which is what these checks would catch.
TEST_F(SettingsPage, ATapOnTheCountdownsLabelSwitchesItOnce) {
  Open();
  ASSERT_TRUE(SaveSystem::LoadSettingData().countdown);
  world.Tap("CountdownText");
  EXPECT_FALSE(SaveSystem::LoadSettingData().countdown);
  EXPECT_EQ(world.Get("CountdownButton").image->picture, Picture::CheckBox);
  world.Tap("CountdownButton");
  EXPECT_TRUE(SaveSystem::LoadSettingData().countdown) << "the box and the row are one switch, not two";
}

// Reaching 9 is saved at once, before the dialog is answered. The answer then decides what
// remains: supporting the developer moves both the slider and the record back to 8, the last value
// that still shows adverts, while switching off leaves 9.
TEST_F(SettingsPage, NeverOpensTheDialogAndBothWaysOutKeepTheirFrequency) {
  Open();
  slider().SetValue(3);
  EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 3);
  EXPECT_FALSE(Shown("AdConscienceModal"));

  struct Way {
    std::string button;
    int kept;
  };
  for (const Way& way : {Way{"SupportDeveloperButton", 8}, Way{"SwitchOffAnywayButton", 9}}) {
    SCOPED_TRACE(way.button);
    slider().SetValue(9);
    EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 9);
    ASSERT_TRUE(Shown("AdConscienceModal"));
    world.Tap(way.button);
    EXPECT_FALSE(Shown("AdConscienceModal"));
    EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, way.kept);
    EXPECT_EQ(slider().value, static_cast<float>(way.kept));
    if (way.kept == 8) {
      world.Step();
      EXPECT_EQ(TextOf("AdFrequencyValue"), "8");
    }
    slider().SetValue(4);
  }
}

// The number beside the slider is how many returns an advert waits for; at the top end there is
// none to wait for, and the page says so in words rather than promising one every ninth return.
TEST_F(SettingsPage, TheSlidersTopEndReadsNeverInThePagesLanguage) {
  InterstitialData d;
  d.adFrequency = 9;
  SaveSystem::SaveInterstitialData(d);
  Open();
  EXPECT_EQ(TextOf("AdFrequencyValue"), "Never") << "a stored 9";
  slider().SetValue(4);
  EXPECT_EQ(TextOf("AdFrequencyValue"), "4");
  slider().SetValue(9);
  // Setting the slider to 9 has opened the dialog, which covers the page. It must be answered
  // before the language dropdown below can be tapped.
  world.Tap("SwitchOffAnywayButton");
  EXPECT_EQ(TextOf("AdFrequencyValue"), "Never");
  world.Tap("LanguageDropdown");
  world.Tap("LanguageOption4");
  EXPECT_EQ(TextOf("AdFrequencyValue"), "Nie") << "the word follows the language";
  world.Tap("LanguageDropdown");
  world.Tap("LanguageOption7");
  EXPECT_EQ(TextOf("AdFrequencyValue"), "Nigdy");
}

TEST_F(SettingsPage, DraggingTheSliderToTheEndOpensTheDialog) {
  Open();
  Object& s = world.Get("AdFrequencySlider");
  Vec2 c = CanvasCentre(s);
  world.rt->input().QueuePointer({PointerEvent::Type::Down, c, 0});
  world.Step();
  // The finger goes far enough to the right to bring the slider to its top value of 9. The value
  // is saved and the dialog opened during the drag, not on release.
  world.rt->input().QueuePointer({PointerEvent::Type::Move, {c.x + 600, c.y}, 0});
  world.Step();
  world.rt->input().QueuePointer({PointerEvent::Type::Up, {c.x + 600, c.y}, 0});
  world.Step();
  EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 9);
  EXPECT_TRUE(Shown("AdConscienceModal"));
  EXPECT_TRUE(world.rt->HitTest(c) != &s) << "the dialog covers the page";
}

// The dialog opens while the finger is still on the slider; the rest of that drag is the dialog's,
// so the answer the player gives is about "never", and "switch off anyway" keeps it off.
TEST_F(SettingsPage, TheDragThatOpenedTheDialogMovesTheSliderNoFurther) {
  Open();
  Object& s = world.Get("AdFrequencySlider");
  Vec2 c = CanvasCentre(s);
  world.rt->input().QueuePointer({PointerEvent::Type::Down, c, 0});
  world.Step();
  world.rt->input().QueuePointer({PointerEvent::Type::Move, {c.x + 600, c.y}, 0});
  world.Step();
  ASSERT_TRUE(Shown("AdConscienceModal"));
  // The finger comes back to 100 units right of the centre, where a slider that still followed it
  // would show less than 9. The dialog would then be asking about a value that no longer applies.
  world.rt->input().QueuePointer({PointerEvent::Type::Move, {c.x + 100, c.y}, 0});
  world.Step();
  world.rt->input().QueuePointer({PointerEvent::Type::Up, {c.x + 100, c.y}, 0});
  world.Step();
  EXPECT_TRUE(Shown("AdConscienceModal"));
  EXPECT_EQ(slider().value, 9);
  EXPECT_EQ(TextOf("AdFrequencyValue"), "Never");
  EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 9);
  world.Tap("SwitchOffAnywayButton");
  EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 9) << "switched off, as answered";
  slider().SetValue(6);
  EXPECT_EQ(SaveSystem::LoadInterstitialData().adFrequency, 6) << "once answered the slider is the player's again";
}

// One choice has to reach three places: the stored code, the texts on the page, and the mail
// subject and share message, which are not shown but used later by the buttons. The entries of the
// list itself keep each language's own name.
TEST_F(SettingsPage, ChoosingGermanInTheListTurnsThePageGermanAtOnce) {
  Open();
  EXPECT_FALSE(Shown("LanguageList"));
  world.Tap("LanguageDropdown");
  ASSERT_TRUE(Shown("LanguageList"));
  for (int i = 0; i < kLanguageCount; ++i)
    EXPECT_EQ(Label("LanguageOption" + std::to_string(i)), kLanguageNames[i]);
  world.Tap("LanguageOption4");
  EXPECT_FALSE(Shown("LanguageList"));
  EXPECT_EQ(SaveSystem::LoadSettingData().language, "de");
  EXPECT_EQ(Label("LanguageDropdown"), "Deutsch");
  EXPECT_EQ(TextOf("SettingsTitle"), "Einstellungen");
  EXPECT_EQ(TextOf("RepetitionText"), "Wiederholungen im Training");
  EXPECT_EQ(TextOf("AdFrequency"), "Werbehäufigkeit");
  EXPECT_EQ(TextOf("Never"), "Nie");
  EXPECT_EQ(Label("RatingButton"), "Bewerte die App!");
  EXPECT_EQ(Label("SupportDeveloperButton"), "Entwickler unterstützen");
  EXPECT_EQ(ui->emailSubject, "Kontakt (Tavrindo)");
  EXPECT_EQ(ui->shareMessage, "Trainiere deine Reaktionszeiten mit dieser coolen App: \nhttps://play.google.com/store/apps/"
                              "details?id=" + std::string(build::kStoreId));
}

// Escape with the language list open closes the list, as a tap beside it does, and leaves the
// page and the language as they were.
TEST_F(SettingsPage, EscapeClosesTheLanguageListOnly) {
  Open();
  world.Tap("LanguageDropdown");
  ASSERT_TRUE(Shown("LanguageList"));
  for (int i = 0; i < 40; ++i) world.Step();  // past the moment a new dialog takes no key
  world.rt->input().QueueKey("Escape");
  world.Step();
  EXPECT_FALSE(Shown("LanguageList"));
  EXPECT_TRUE(Shown("SettingsTitle")) << "the page itself stays open";
  EXPECT_EQ(SaveSystem::LoadSettingData().language, "en");
}

// A desktop confirms a share on screen ("copied to the clipboard"); it says so in the page's language.
TEST_F(SettingsPage, TheShareConfirmationSpeaksThePagesLanguage) {
  SettingData s;
  s.language = "pl";
  SaveSystem::SaveSettingData(s);
  Open();
  // The reference is taken once and read again after the language change, so the page has to
  // update the notices of this same service, both when it opens and when another language is
  // chosen.
  const Share& sheet = *world.platform.services().share;
  EXPECT_EQ(sheet.notices().copied, "Skopiowano do schowka");
  EXPECT_EQ(sheet.notices().failed, "Nie udało się skopiować do schowka");
  world.Tap("LanguageDropdown");
  world.Tap("LanguageOption4");
  EXPECT_EQ(sheet.notices().copied, "In die Zwischenablage kopiert");
}

// Some texts are compared with their table entry. The names in labels are also checked for not
// being empty, which catches a language with a gap in its table.
TEST_F(SettingsPage, EveryLanguageWritesEveryText) {
  Open();
  const std::vector<std::string> labels = {"SettingsTitle", "RepetitionText", "CountdownText", "LanguageText",
                                           "AdFrequency",   "Always",         "Never",         "AdConscienceText"};
  for (int i = 0; i < kLanguageCount; ++i) {
    SCOPED_TRACE(std::string(kLanguageCodes[i]));
    world.Get("LanguageDropdown").dropdown->SetValue(i);
    if (i == 0) ui->ChangeLanguage();  // the list starts at 0: no change is reported
    EXPECT_EQ(SaveSystem::LoadSettingData().language, std::string(kLanguageCodes[i]));
    EXPECT_EQ(TextOf("CountdownText"), settingstext::kCountdown[i]);
    EXPECT_EQ(TextOf("AdConscienceText"), settingstext::kAdConscience[i]);
    EXPECT_EQ(Label("ContactButton"), settingstext::kContact[i]);
    EXPECT_EQ(Label("SwitchOffAnywayButton"), settingstext::kSwitchOffAnyway[i]);
    EXPECT_EQ(ui->shareSubject, settingstext::kShareSubject[i]);
    for (const auto& name : labels) EXPECT_FALSE(TextOf(name).empty()) << name;
  }
  EXPECT_EQ(settingstext::kContact[kUs], "Contact us.");
  // The two kinds of English are separate entries. The loop compares the page with the table and
  // would not notice if one were a copy of the other.
  EXPECT_NE(settingstext::kAdConscience[kUs], settingstext::kAdConscience[kEn]);
}

// The valid indices are 0 to 9. The value is written directly, so ChangeLanguage runs just once,
// with 12. The scratch text shows that the texts are applied again, and the deleted file shows the
// save: without it, loading would give the default "en" instead of "nl".
TEST_F(SettingsPage, AListIndexOutsideTheTenKeepsTheLanguageButSavesAndReapplies) {
  SettingData s;
  s.language = "nl";
  SaveSystem::SaveSettingData(s);
  Open();
  world.Get("RepetitionText").SetText("scratch");
  std::filesystem::remove(SaveSystem::settingDataPath());
  world.Get("LanguageDropdown").dropdown->value = 12;
  ui->ChangeLanguage();
  EXPECT_EQ(SaveSystem::LoadSettingData().language, "nl");
  EXPECT_EQ(TextOf("RepetitionText"), "Herhalingen tijdens de training");
}

// Codes are matched with their case, so "EN" is not "en". The texts, the mail subject and the
// share message are set only for a known code, hence the two empty strings, but the rest of the
// record must still reach the controls.
TEST_F(SettingsPage, AnUnknownStoredCodeChangesNoTextAndKeepsTheList) {
  SettingData s;
  s.language = "EN";
  s.repeatTraining = 9;
  SaveSystem::SaveSettingData(s);
  Open();
  EXPECT_EQ(TextOf("SettingsTitle"), "Settings");  // as the page was built
  EXPECT_TRUE(ui->emailSubject.empty());
  EXPECT_TRUE(ui->shareMessage.empty());
  EXPECT_EQ(world.Get("LanguageDropdown").dropdown->value, 0);
  EXPECT_EQ(TextOf("Repetitions"), "9") << "the other controls are still shown";
}

// The page shows a notice before it opens a link, so the link is the last call recorded. Spaces in
// the subject become %20 while the brackets stay as they are.
TEST_F(SettingsPage, TheContactMailCarriesTheEscapedSubject) {
  Open();
  world.Tap("ContactButton");
  EXPECT_EQ(world.platform.recorder.calls.back(),
            "url mailto:" + std::string(build::kContactEmail) + "?subject=Contact%20(Tavrindo)");
  world.Tap("RatingButton");
  EXPECT_EQ(world.platform.recorder.calls.back(), "url market://details?id=" + std::string(build::kStoreId));
}

TEST_F(SettingsPage, RateAndContactSayTheLinkIsOpeningAndCopyALinkNothingCouldOpen) {
  struct Case {
    const char* name;
    const char* language;
    // What the platform answers: whether it opens the link and whether it can copy. The first two
    // cases could copy but expect no clipboard call, because copying is tried only after opening
    // has failed. The final notice then tells which of the two outcomes it was.
    bool opens, copies;
    const char* button;
    std::vector<std::string> calls;  // what the page asked of the platform, in order
  };
  std::string store = "market://details?id=" + std::string(build::kStoreId);
  const Case cases[] = {
      {"the store opens", "en", true, true, "RatingButton", {"notice Opening the store page…", "url " + store}},
      {"the mail program opens", "de", true, true, "ContactButton",
       {"notice Dein E-Mail-Programm wird geöffnet …",
        "url mailto:" + std::string(build::kContactEmail) + "?subject=Kontakt%20(Tavrindo)"}},
      {"nothing takes the link: it goes to the clipboard", "en", false, true, "RatingButton",
       {"notice Opening the store page…", "url " + store, "clipboard " + store,
        "notice The link could not be opened, so it is on the clipboard."}},
      {"neither open nor copied", "fr", false, false, "RatingButton",
       {"notice Ouverture de la page de la boutique…", "url " + store, "clipboard " + store,
        "notice Impossible d'ouvrir ou de copier le lien."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingData settings;
    settings.language = std::string(c.language);
    SaveSystem::SaveSettingData(settings);
    world.platform.recorder.urlOpens = c.opens;
    world.platform.recorder.clipboardWorks = c.copies;
    Open();
    // Loading the scene may record calls of its own. Clearing after Open() leaves those that
    // follow from the tap.
    world.platform.recorder.calls.clear();
    world.Tap(c.button);
    std::vector<std::string> calls;
    for (const auto& call : world.platform.recorder.calls)
      if (call.rfind("notice ", 0) == 0 || call.rfind("url ", 0) == 0 || call.rfind("clipboard ", 0) == 0)
        calls.push_back(call);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(SettingsEscape, EscapesEveryByteThatMeansSomethingInAUrl) {
  struct Case {
    std::string in, out;
  };
  // Escapes use two lower-case hex digits for each byte, so "ü", two bytes in UTF-8, becomes
  // %c3%bc and a tab becomes %09 with its leading zero. The inputs with control bytes are built
  // with an explicit length; without it, the string holding a zero byte would end after "a".
  const Case cases[] = {
      {"", ""},
      {"Contact (Tavrindo)", "Contact%20(Tavrindo)"},
      {"a+b c", "a%2bb%20c"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"AZaz09-_.~()*", "AZaz09-_.~()*"},
      {"Kontakt für Jürgen", "Kontakt%20f%c3%bcr%20J%c3%bcrgen"},
      {std::string("\x01\t\n\x1f\x7f", 5), "%01%09%0a%1f%7f"},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsUI::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(SettingsEscape, NoSubjectCanAddToTheMailLink) {
  for (std::string hostile : {"x&cc=evil@example.org", "x?bcc=a@b.c#frag", "%26cc%3D", "a\r\nBcc: a@b.c",
                              "\"><script>", "x&body=click%20here"}) {
    std::string escaped = SettingsUI::MyEscapeURL(hostile);
    // These characters would split the link into further fields or start a new line. The percent
    // sign is left out because every escape begins with it; the decoding below covers it instead.
    for (char ch : std::string("&?#=@:/\r\n\"<> +")) EXPECT_EQ(escaped.find(ch), std::string::npos) << hostile;
    // Decoding gives back exactly what was written.
    std::string decoded;
    // An escape takes three characters: two are skipped here and one by the loop. Decoding once
    // must give the input back, so a percent sign in it has to be escaped too: "%26" is written as
    // "%2526" and returns as "%26", not as "&".
    for (size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] == '%') {
        decoded += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        decoded += escaped[i];
      }
    }
    EXPECT_EQ(decoded, hostile);
  }
}

TEST_F(SettingsPage, TwoShareTapsInOneFrameOpenOneShareSheet) {
  Open();
  Object& button = world.Get("ShareButton");
  // Both taps are queued and then handled in the same step. The first sets isProcessing, which
  // makes the page drop the second; the flag is cleared by the next frame, so a later tap shares
  // again.
  world.QueueTap(button);
  world.QueueTap(button);
  world.Step();
  EXPECT_EQ(world.platform.recorder.CountCalls("share "), 1);
  EXPECT_EQ(world.LogCount("No sharing set up for this platform."), 1);
  std::string shared;
  for (const auto& call : world.platform.recorder.calls)
    if (call.rfind("share ", 0) == 0) shared = call;
  EXPECT_EQ(shared, "share Share Tavrindo|Train your reaction times with this cool app: \nhttps://play.google.com/"
                    "store/apps/details?id=" + std::string(build::kStoreId));
  EXPECT_TRUE(ui->isProcessing);
  world.Step();
  EXPECT_FALSE(ui->isProcessing) << "free again from the next frame";
  world.Tap(button);
  EXPECT_EQ(world.platform.recorder.CountCalls("share "), 2);
  // Two shares have been made by now, yet the line stands in the log once.
  EXPECT_EQ(world.LogCount("No sharing set up for this platform."), 1);
}

TEST_F(SettingsPage, WithoutAShareSheetThePlayerIsTold) {
  world.platform.recorder.shareAvailable = false;
  Open();
  world.Tap("ShareButton");
  EXPECT_EQ(world.platform.recorder.CountCalls("share "), 0);
  EXPECT_EQ(world.LogCount("No sharing set up for this platform."), 1);
}

// Hiding and showing the page does not load the records again, so the 17 saved from elsewhere is
// not seen. The next change writes the page's copy, 5 + 1 = 6, over it. Code that changes these
// settings while the page exists will have its change overwritten in the same way.
TEST_F(SettingsPage, TheRecordsAreLoadedOnceForThePagesLife) {
  Open();
  SettingData elsewhere;
  elsewhere.repeatTraining = 17;
  SaveSystem::SaveSettingData(elsewhere);
  world.Tap("SettingsBackButton");
  EXPECT_FALSE(Shown("SettingsPage"));
  world.Get("SettingsPage").SetShown(true);
  world.Step();
  EXPECT_EQ(TextOf("Repetitions"), "5");
  world.Tap("RepetitionsPlusButton");
  EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, 6) << "the page's own copy is saved whole";
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Here the page is opened by the menu's own button. No extra step follows the tap, so a page that
// filled its controls a frame late would still show the texts and numbers it was built with.
TEST(SettingsPageInTheMenu, ShowsTheStoredValuesInTheFrameItOpens) {
  testing::AdWorld world;
  SettingData s;
  s.repeatTraining = 12;
  s.language = "de";
  SaveSystem::SaveSettingData(s);
  InterstitialData d;
  d.adFrequency = 2;
  SaveSystem::SaveInterstitialData(d);
  world.Load("Menu");
  ASSERT_FALSE(world.Get("SettingsPage").ShownInHierarchy());
  world.Tap("SettingsButton");
  ASSERT_TRUE(world.Get("SettingsPage").ShownInHierarchy());
  EXPECT_EQ(world.Get("SettingsTitle").text->text, "Einstellungen");
  EXPECT_EQ(world.Get("Repetitions").text->text, "12");
  EXPECT_EQ(world.Get("AdFrequencyValue").text->text, "2");
  EXPECT_EQ(world.Get("AdFrequencySlider").slider->value, 2);
  // Its back control is the menu's: the page closes, and opens again as it was left.
  world.Tap("RepetitionsPlusButton");
  world.Tap("SettingsBackButton");
  EXPECT_FALSE(world.Get("SettingsPage").ShownInHierarchy());
  world.Tap("SettingsButton");
  EXPECT_EQ(world.Get("Repetitions").text->text, "13");
}

TEST(SettingsPageInTheMenu, OpensAtItsTopWhereverItWasLeft) {
  testing::AdWorld world;
  world.Load("Menu");
  world.Tap("SettingsButton");
  Object& list = world.Get("SettingsList");
  // Taller than the page holds, as later cards make it.
  world.Get("SettingsPage/SettingsList/Content").rect.size.y += 1000;
  world.rt->input().QueueKey("End");
  world.Step();
  // Without the added height the list might have nothing to scroll, and the offset of 0 expected
  // after reopening would hold even if opening did not reset it.
  ASSERT_GT(list.scroll->offset, 0);
  world.Tap("SettingsBackButton");
  world.Tap("SettingsButton");
  EXPECT_FLOAT_EQ(list.scroll->offset, 0);
  EXPECT_TRUE(world.rt->Reaches(world.Get("RepetitionsPlusButton")));
}

}  // namespace
}  // namespace tav
