#pragma once
// The settings page of the menu scene: repetitions, countdown, language and advert frequency,
// and the three actions rating, contact and sharing. Every change is saved at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "persistence/interstitial_data.h"
#include "persistence/setting_data.h"

namespace tav {

// The page's controls, made by the scene (scenes/settings_page.cpp). Every one must be given.
struct SettingsView {
  Object& title;  // the page's own heading
  Object& repetitionText;
  Object& repetitions;
  Object& countdownText;
  Image& countdownBtn;  // shows checkboxTrue or checkboxFalse
  Object& languageText;
  Dropdown& languageDropdown;  // the ten languages
  Object& languageCaption;     // the list's button, showing the chosen language's own name
  Slider& adFrequencySlider;   // whole numbers up to 9 (never)
  Object& adFrequency;
  Object& adFrequencyValue;  // the slider's value as a number beside its label
  Object& always;
  Object& never;
  Object& rating;
  Object& share;
  Object& contact;
  Object& adConscienceModal;
  Object& adConscienceText;
  Object& switchOffAnywayText;
  Object& supportDeveloperText;
  Object& cardColumn;  // the column of cards that scrolls (its content); AddSettingsCard appends to it
};

class SettingsUI : public Component {
 public:
  explicit SettingsUI(const SettingsView& pageView) : view(pageView) {}

  // Set in the scene.
  const SettingsView view;
  Picture checkboxTrue = Picture::CheckMark;
  Picture checkboxFalse = Picture::CheckBox;

  // The page's state.
  SettingData settingData;
  InterstitialData interstitialData;
  bool isProcessing = false;
  std::string emailSubject;
  std::string shareSubject;
  std::string shareMessage;
  std::string googleGameId;
  std::string googleMarketURL = "market://details?id=";
  std::string googleGameURL;
  // Where SendEmail writes to (a setting of the build; the scene gives it).
  std::string contactEmail;

  // Texts of cards added to the page, written with the page's own in the page's language.
  struct CardText {
    Object& label;
    const Localized& text;
  };
  std::vector<CardText> cardTexts;

  // The page start: loads both records and shows them, once. The menu calls it as it shows the
  // page, so the first frame of the page already shows the stored values.
  void Start() override;
  void StartPage();

  void CheckLanguage();
  void ShowAll();
  void ChangeRepetitions(std::int32_t number);
  void ChangeCountdown();
  void ChangeLanguage();
  void ChangeAdFrequency();
  void CloseAdConscienceModalWithSettingAdFrequencyTo8();
  void CloseAdConscienceModal();
  void Rate();
  void SendEmail();
  static std::string MyEscapeURL(std::string_view url);
  void ShareText();
  void ShareTextInAndroid();

 private:
  void ShowCountdown();
  void ShowLanguageCaption();
  void ShowAdFrequencyValue();
  // Opens a link with a notice that it is opening; a link nothing could open goes to the clipboard.
  void OpenLink(const std::string& url, const Localized& opening);
  bool pageStarted_ = false;
  // The share routine's second step: once a later frame has begun, sharing is possible again.
  void FinishShare(std::uint64_t tapFrame);
};

}  // namespace tav
