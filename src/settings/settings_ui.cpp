#include "settings/settings_ui.h"

#include <algorithm>
#include <cmath>

#include "i18n/language.h"
#include "persistence/save_system.h"
#include "settings/settings_texts.h"
#include "common/profile.h"
#include "engine/runtime.h"

namespace tav {

const std::vector<const Localized*>& SettingsTexts() {
  using namespace settingstext;
  static const std::vector<const Localized*> all = {
      &kTitle,  &kRepetitions,      &kCountdown,        &kLanguage, &kAdFrequency, &kAlways,
      &kNever,  &kAdConscience,     &kSwitchOffAnyway,  &kSupportDeveloper,        &kRating,
      &kShare,  &kContact,          &kEmailSubject,     &kShareSubject,            &kShareInvitation,
      &kShareCopied, &kShareCopyFailed, &kOpeningStore, &kOpeningMail, &kLinkCopied, &kLinkFailed};
  return all;
}

void SettingsUI::Start() { StartPage(); }

void SettingsUI::StartPage() {
  if (pageStarted_) return;
  pageStarted_ = true;
  settingData = Profile::Settings();
  interstitialData = Profile::AdvertPolicy();
  CheckLanguage();
  ShowAll();
}

void SettingsUI::CheckLanguage() {
  auto lang = LanguageIndex(settingData.language);
  if (!lang) return;
  int l = *lang;
  using namespace settingstext;
  const SettingsView& v = view;
  for (auto [label, text] :
       {std::pair{&v.title, &kTitle}, {&v.repetitionText, &kRepetitions}, {&v.countdownText, &kCountdown},
        {&v.languageText, &kLanguage}, {&v.adFrequency, &kAdFrequency}, {&v.always, &kAlways}, {&v.never, &kNever},
        {&v.adConscienceText, &kAdConscience}, {&v.switchOffAnywayText, &kSwitchOffAnyway},
        {&v.supportDeveloperText, &kSupportDeveloper}, {&v.rating, &kRating}, {&v.share, &kShare},
        {&v.contact, &kContact}})
    label->SetText(std::string((*text)[l]));
  for (const CardText& t : cardTexts) t.label.SetText(std::string(t.text[l]));
  emailSubject = kEmailSubject[l];
  shareSubject = kShareSubject[l];
  shareMessage = std::string(kShareInvitation[l]) + googleGameURL + googleGameId;
  if (Share* sheet = rt().services().share)
    sheet->SetNotices({std::string(kShareCopied[l]), std::string(kShareCopyFailed[l])});
}

void SettingsUI::ShowAll() {
  view.repetitions.SetText(std::to_string(settingData.repeatTraining));
  ShowCountdown();
  // The controls show the stored values without reporting a change: opening the page saves
  // nothing and opens no dialog.
  if (auto lang = LanguageIndex(settingData.language)) view.languageDropdown.value = *lang;
  ShowLanguageCaption();
  Slider& s = view.adFrequencySlider;
  s.value = std::clamp(static_cast<float>(interstitialData.adFrequency), s.minValue, s.maxValue);
  ShowAdFrequencyValue();
}

void SettingsUI::ShowAdFrequencyValue() {
  int v = static_cast<int>(std::floor(view.adFrequencySlider.value));
  // The number is how many returns an advert waits for; at 9 none comes, and the page says so in
  // the word at the slider's end instead of promising one every ninth return.
  view.adFrequencyValue.SetText(v == 9 ? view.never.text->text : std::to_string(v));
}

void SettingsUI::ChangeRepetitions(std::int32_t number) {
  // Wide arithmetic: no step, however large, wraps around into the range.
  std::int64_t n = std::int64_t{settingData.repeatTraining} + number;
  if (n < 3 || n > 20) return;
  settingData.repeatTraining = static_cast<std::int32_t>(n);
  Profile::SaveSettings(settingData);
  view.repetitions.SetText(std::to_string(n));
}

void SettingsUI::ChangeCountdown() {
  settingData.countdown = !settingData.countdown;
  Profile::SaveSettings(settingData);
  ShowCountdown();
}

void SettingsUI::ShowCountdown() { view.countdownBtn.picture = settingData.countdown ? checkboxTrue : checkboxFalse; }

void SettingsUI::ChangeLanguage() {
  int index = view.languageDropdown.value;
  if (index >= 0 && index < kLanguageCount) settingData.language = std::string(kLanguageCodes[index]);
  Profile::SaveSettings(settingData);
  CheckLanguage();
  ShowLanguageCaption();
  ShowAdFrequencyValue();
}

void SettingsUI::ShowLanguageCaption() {
  int index = view.languageDropdown.value;
  if (index >= 0 && index < kLanguageCount) view.languageCaption.SetText(std::string(kLanguageNames[index]));
}

void SettingsUI::ChangeAdFrequency() {
  Slider& slider = view.adFrequencySlider;
  if (view.adConscienceModal.shownSelf()) {
    // The dialog about "never" is open over the slider (the drag that reached 9 may go on under
    // it): the slider stays at 9 until the player has answered.
    slider.value = 9;
    return;
  }
  auto v = static_cast<std::int32_t>(std::floor(slider.value));
  interstitialData.adFrequency = v;
  Profile::SaveAdvertPolicy(interstitialData);
  ShowAdFrequencyValue();
  if (v == 9) view.adConscienceModal.SetShown(true);
}

void SettingsUI::CloseAdConscienceModalWithSettingAdFrequencyTo8() {
  interstitialData.adFrequency = 8;
  // Moved without reporting a change: the value is saved right here.
  view.adFrequencySlider.value = 8;
  ShowAdFrequencyValue();
  Profile::SaveAdvertPolicy(interstitialData);
  CloseAdConscienceModal();
}

void SettingsUI::CloseAdConscienceModal() { view.adConscienceModal.SetShown(false); }

void SettingsUI::Rate() { OpenLink(googleMarketURL + googleGameId, settingstext::kOpeningStore); }

void SettingsUI::SendEmail() {
  OpenLink("mailto:" + contactEmail + "?subject=" + MyEscapeURL(emailSubject), settingstext::kOpeningMail);
}

void SettingsUI::OpenLink(const std::string& url, const Localized& opening) {
  UrlOpener* urls = rt().services().urls;
  if (!urls) return;
  int lang = LanguageIndex(settingData.language).value_or(kEn);
  if (Notice* notice = rt().services().notice) notice->Show(opening[lang]);
  // The outcome comes later, on the main thread; by then the page may have gone with its scene.
  Runtime* runtime = &rt();
  std::uint64_t generation = runtime->sceneGeneration();
  urls->Open(url, [runtime, generation, lang](const UrlOpener::Outcome& outcome) {
    if (outcome.opened || runtime->sceneGeneration() != generation) return;
    // Nothing took the link: the player can paste it where it can go.
    Clipboard* clipboard = runtime->services().clipboard;
    bool copied = clipboard && clipboard->SetText(outcome.link);
    if (Notice* notice = runtime->services().notice)
      notice->Show(copied ? settingstext::kLinkCopied[lang] : settingstext::kLinkFailed[lang]);
  });
}

std::string SettingsUI::MyEscapeURL(std::string_view url) {
  // Every character that means something in a URL is escaped, so no subject can add a
  // parameter, a fragment or another address to the link.
  static constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(url.size() * 3);
  for (char ch : url) {
    auto b = static_cast<unsigned char>(ch);
    if (b == ' ') {
      // A space is written "+" and every "+" of the escaped text then becomes "%20"; a plus of
      // the input is already "%2b", so this is the only "+" there is.
      out += "%20";
    } else if (b < 32 || b > 126 || kEscaped.find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void SettingsUI::ShareText() {
  if (isProcessing) {
    rt().log().Write("No sharing set up for this platform.");
    return;
  }
  ShareTextInAndroid();
}

void SettingsUI::ShareTextInAndroid() {
  isProcessing = true;
  Share* sheet = rt().services().share;
  if (sheet && sheet->Available()) {
    sheet->ShareText(shareSubject, shareMessage);
  } else {
    rt().log().Write("No sharing set up for this platform.");
  }
  FinishShare(rt().frameCount());
}

void SettingsUI::FinishShare(std::uint64_t tapFrame) {
  rt().NextFrame([this, tapFrame] {
    if (rt().frameCount() > tapFrame) {
      isProcessing = false;
    } else {
      FinishShare(tapFrame);
    }
  });
}

}  // namespace tav
