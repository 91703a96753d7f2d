#pragma once
// The settings page of the menu scene: repetitions, countdown, language and advert frequency,
// and the three actions rating, contact and sharing. Every change is saved at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "i18n/language.h"
#include "persistence/records.h"

namespace tav {

class SettingsUI : public Component {
 public:
  // Set in the scene.
  Object* repetitionText = nullptr;
  Object* repetitions = nullptr;
  Object* countdownText = nullptr;
  Object* countdownBtn = nullptr;       // an image: shows checkboxTrue or checkboxFalse
  Object* languageDropdown = nullptr;   // carries the drop-down part with the ten languages
  Object* adFrequencySlider = nullptr;  // carries the slider part, whole numbers up to 9 (never)
  Object* adFrequency = nullptr;
  Object* always = nullptr;
  Object* never = nullptr;
  Object* rating = nullptr;
  Object* share = nullptr;
  Object* contact = nullptr;
  Object* adConscienceModal = nullptr;
  Object* adConscienceText = nullptr;
  Object* switchOffAnywayText = nullptr;
  Object* supportDeveloperText = nullptr;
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

  // The page's own heading and the language row's label (set in the scene, may stay null).
  Object* title = nullptr;
  Object* languageText = nullptr;
  // The caption of the language list's button, showing the chosen language's own name.
  Object* languageCaption = nullptr;
  // The slider's value as a number beside its label.
  Object* adFrequencyValue = nullptr;
  // The column of cards that scrolls (its content); AddSettingsCard appends to it.
  Object* cardColumn = nullptr;
  // Texts of cards added to the page, written with the page's own in the page's language.
  std::vector<std::pair<Object*, const Localized*>> cardTexts;

  // The page start: loads both records and shows them, once. The menu calls it as it shows the
  // page, so the first frame of the page already shows the stored values.
  void Start() override;
  void ListBindings(Bindings& b) const override;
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
