#include "scenes/settings_page.h"

#include <algorithm>
#include <string>

#include "common/build_settings.h"
#include "i18n/language.h"
#include "menu/menu.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "settings/settings_texts.h"

namespace tav {
namespace {

using namespace style;

constexpr float kCardWidth = 1000;
constexpr float kRowWidth = 920;
constexpr float kSliderWidth = 820;

void SetButtonLook(Object& button, bool primary) {
  button.image->color = primary ? kPrimary : kSecondary;
  ui::LabelOf(button).text->color = primary ? kOnPrimary : kOnSecondary;
}

}  // namespace

SettingsUI& AddSettingsPage(Scene& scene, Object& parent, std::function<void()> onClose) {
  Object& page = ui::Fill(parent, "SettingsPage");
  return FillSettingsPage(scene, page, std::move(onClose));
}

void BuildSettingsPage(Scene& scene, Menu& menu, Object& page) {
  SettingsUI& settings = FillSettingsPage(scene, page, [&menu] { menu.CloseSettingsPage(); });
  menu.openSettings = [&settings] { settings.StartPage(); };
}

SettingsUI& FillSettingsPage(Scene& scene, Object& page, std::function<void()> onClose) {
  namespace st = settingstext;
  page.SetColor(kBackground);
  page.catchesPresses = true;
  SettingsUI& settings = scene.Add<SettingsUI>(page);
  if (!onClose) onClose = [&page] { page.SetShown(false); };

  // Top bar: back control and heading.
  Object& top = ui::TopBar(page, "SettingsTopBar");
  Object& back = ui::Button(top, "SettingsBackButton", "", {-440, 0}, onClose,
                            ui::ButtonKind::Icon, 120, 120);
  ui::Picture(back, "Icon", Picture::Back, kOnSecondary, {64, 64});
  Object& title = ui::Label(top, "SettingsTitle", std::string(st::kTitle[kEn]), kHeading, kText, {700, 110},
                            {0, 0}, Align::Center, true);

  // Repetitions: label, then minus, the number and plus.
  Object& repCard = ui::Card(page, "RepetitionsCard", {kCardWidth, 300}, {0, 608});
  Object& repText = ui::Label(repCard, "RepetitionText", std::string(st::kRepetitions[kEn]), kBody, kText,
                              {kRowWidth, 115}, {0, 80});
  ui::Button(repCard, "RepetitionsMinusButton", "\u2212", {-230, -62}, [&settings] { settings.ChangeRepetitions(-1); },
             ui::ButtonKind::Icon, 130, 130);
  Object& repValue = ui::Label(repCard, "Repetitions", "5", kTitle, kText, {220, 120}, {0, -62}, Align::Center, true);
  ui::Button(repCard, "RepetitionsPlusButton", "+", {230, -62}, [&settings] { settings.ChangeRepetitions(1); },
             ui::ButtonKind::Icon, 130, 130);

  // Countdown: label and check box.
  Object& cdCard = ui::Card(page, "CountdownCard", {kCardWidth, 170}, {0, 349});
  Object& cdText = ui::Label(cdCard, "CountdownText", std::string(st::kCountdown[kEn]), kBody, kText, {760, 120},
                             {-90, 0}, Align::Left);
  Object& box = ui::Picture(cdCard, "CountdownBox", Picture::RoundedRect, kSecondary, {112, 112}, {400, 0});
  box.image->cornerRadius = 24;
  Object& checkBox = ui::Picture(cdCard, "CountdownButton", Picture::CheckMark, kPrimary, {112, 112}, {400, 0});
  checkBox.control.emplace();
  checkBox.control->onPress = [&settings] { settings.ChangeCountdown(); };
  // The whole row is the switch: a tap on its label counts as well as one on the box.
  cdCard.control.emplace();
  cdCard.control->onPress = [&settings] { settings.ChangeCountdown(); };

  // Language: label, and a button that shows the chosen language and opens the list.
  Object& langCard = ui::Card(page, "LanguageCard", {kCardWidth, 290}, {0, 95});
  Object& langText = ui::Label(langCard, "LanguageText", std::string(st::kLanguage[kEn]), kBody, kText,
                               {kRowWidth, 90}, {0, 80});
  Object& dropdown = ui::Picture(langCard, "LanguageDropdown", Picture::RoundedRect, kSurfaceAlt, {kRowWidth, 130},
                                 {0, -55});
  dropdown.image->cornerRadius = 65;
  dropdown.dropdown.emplace();
  for (std::string_view name : kLanguageNames) dropdown.dropdown->options.emplace_back(name);
  dropdown.dropdown->onValueChanged = [&settings](int) { settings.ChangeLanguage(); };
  Object& caption = ui::Label(dropdown, "Label", std::string(kLanguageNames[kEn]), kLabel, kText, {740, 110},
                              {-50, 0}, Align::Left, true);
  Object& chevron = ui::Picture(dropdown, "Chevron", Picture::Triangle, kOnSecondary, {44, 34}, {390, 0});
  chevron.rect.rotation = 180;

  // Advert frequency: label, slider from 1 (always) to 9 (never), and the two end labels.
  Object& adCard = ui::Card(page, "AdFrequencyCard", {kCardWidth, 330}, {0, -239});
  Object& adText = ui::Label(adCard, "AdFrequency", std::string(st::kAdFrequency[kEn]), kBody, kText, {760, 90},
                             {-80, 105}, Align::Left);
  Object& adValue = ui::Label(adCard, "AdFrequencyValue", "5", kHeading, kPrimary, {300, 90}, {310, 105},
                              Align::Right, true);
  // The back-end draws the track, the filled part and the knob.
  Object& slider = ui::Box(adCard, "AdFrequencySlider", {kSliderWidth + 2 * kSpaceM, 110}, {0, 0});
  slider.slider.emplace();
  slider.slider->minValue = 1;
  slider.slider->maxValue = 9;
  slider.slider->wholeNumbers = true;
  slider.slider->value = 5;
  slider.slider->onValueChanged = [&settings](float) { settings.ChangeAdFrequency(); };
  Object& always = ui::Label(adCard, "Always", std::string(st::kAlways[kEn]), kCaption, kTextMuted, {440, 70},
                             {-240, -110}, Align::Left);
  Object& never = ui::Label(adCard, "Never", std::string(st::kNever[kEn]), kCaption, kTextMuted, {440, 70},
                            {240, -110}, Align::Right);

  // The three actions.
  Object& rate = ui::Button(page, "RatingButton", std::string(st::kRating[kEn]), {0, -503},
                            [&settings] { settings.Rate(); }, ui::ButtonKind::Primary, 900, 140);
  Object& shareBtn = ui::Button(page, "ShareButton", std::string(st::kShare[kEn]), {0, -668},
                                [&settings] { settings.ShareText(); }, ui::ButtonKind::Secondary, 900, 140);
  Object& contactBtn = ui::Button(page, "ContactButton", std::string(st::kContact[kEn]), {0, -833},
                                  [&settings] { settings.SendEmail(); }, ui::ButtonKind::Secondary, 900, 140);

  // The language list: the ten languages by their own names; the chosen one stands out.
  Object& list = ui::Modal(page, "LanguageList", {920, 1520});
  list.control.emplace();  // a tap beside the list closes it
  list.control->onPress = [&list] { list.SetShown(false); };
  Object& listCard = ui::CardOf(list);
  std::vector<Object*> options;
  for (int i = 0; i < kLanguageCount; ++i) {
    Object& option = ui::Button(
        listCard, "LanguageOption" + std::to_string(i), std::string(kLanguageNames[i]), {0, 630.0f - 140.0f * static_cast<float>(i)},
        [&dropdown, &list, i] {
          list.SetShown(false);
          dropdown.dropdown->SetValue(i);  // reports the change, which stores the language
        },
        ui::ButtonKind::Secondary, 820, 116);
    options.push_back(&option);
  }
  list.SetShown(false);
  dropdown.control.emplace();
  dropdown.control->onPress = [&list, &dropdown, options] {
    for (int i = 0; i < kLanguageCount; ++i) SetButtonLook(*options[i], i == dropdown.dropdown->value);
    list.SetShown(true);
  };

  // The dialog at "never": keep a few adverts (frequency 8) or switch them off anyway.
  Object& modal = ui::Modal(page, "AdConscienceModal", {920, 1120});
  Object& modalCard = ui::CardOf(modal);
  ui::Picture(modalCard, "Heart", Picture::Heart, kDanger, {110, 110}, {0, 450});
  Object& modalText = ui::Label(modalCard, "AdConscienceText", std::string(st::kAdConscience[kEn]), kBody, kText,
                                {820, 600}, {0, 70});
  Object& support = ui::Button(modalCard, "SupportDeveloperButton", std::string(st::kSupportDeveloper[kEn]),
                               {0, -325}, [&settings] { settings.CloseAdConscienceModalWithSettingAdFrequencyTo8(); },
                               ui::ButtonKind::Primary, 820, 140);
  Object& switchOff = ui::Button(modalCard, "SwitchOffAnywayButton", std::string(st::kSwitchOffAnyway[kEn]),
                                 {0, -475}, [&settings] { settings.CloseAdConscienceModal(); },
                                 ui::ButtonKind::Secondary, 820, 130);
  modal.SetShown(false);

  settings.repetitionText = &repText;
  settings.repetitions = &repValue;
  settings.countdownText = &cdText;
  settings.countdownBtn = &checkBox;
  settings.languageDropdown = &dropdown;
  settings.adFrequencySlider = &slider;
  settings.adFrequency = &adText;
  settings.always = &always;
  settings.never = &never;
  settings.rating = &ui::LabelOf(rate);
  settings.share = &ui::LabelOf(shareBtn);
  settings.contact = &ui::LabelOf(contactBtn);
  settings.adConscienceModal = &modal;
  settings.adConscienceText = &modalText;
  settings.switchOffAnywayText = &ui::LabelOf(switchOff);
  settings.supportDeveloperText = &ui::LabelOf(support);
  settings.checkboxTrue = Picture::CheckMark;
  settings.checkboxFalse = Picture::CheckBox;
  settings.googleGameId = std::string(build::kStoreId);
  settings.googleGameURL = "https://" + std::string(build::kStoreWebHost) + "/store/apps/details?id=";
  settings.contactEmail = std::string(build::kContactEmail);
  settings.title = &title;
  settings.languageText = &langText;
  settings.languageCaption = &caption;
  settings.adFrequencyValue = &adValue;

  page.SetShown(false);
  return settings;
}

}  // namespace tav
