#include "settings/compare_settings.h"

#include "common/profile.h"
#include "common/score_service.h"
#include "i18n/language.h"
#include "i18n/score_texts.h"
#include "settings/settings_ui.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {
int PageLanguage(const SettingsUI* settings) {
  if (settings) {
    if (const std::optional<int> l = LanguageIndex(settings->settingData.language)) return *l;
  }
  return Profile::LanguageOrEnglish();
}
}  // namespace

void CompareSettings::Start() { Refresh(); }

void CompareSettings::Update(float) {
  // A language picked on the page speaks on this card at once.
  const std::string now = settings && settings->settingData.language ? *settings->settingData.language : std::string();
  if (now != shownLanguage_) Refresh();
}

void CompareSettings::ListBindings(Bindings& b) const {
  b.Field("settings", settings);
  b.Field("service", service);
  b.Field("checkBox", checkBox);
  b.Field("switchText", switchText);
  b.Field("sentence", sentence);
  b.Field("idText", idText);
  b.Field("newIdText", newIdText);
  b.Field("deleteText", deleteText);
}

void CompareSettings::Refresh() {
  shownLanguage_ = settings && settings->settingData.language ? *settings->settingData.language : std::string();
  const int lang = PageLanguage(settings);
  const PreferenceData prefs = Profile::Preferences();
  if (checkBox && checkBox->image) checkBox->image->picture = prefs.compareWithOthers ? Picture::CheckMark : Picture::CheckBox;
  if (switchText) switchText->SetText(std::string(scoretext::kCompareSwitch[lang]));
  if (sentence) sentence->SetText(FillIn(scoretext::kWhatIsSent[lang], "{host}", service ? service->host() : ""));
  // The id is shown once there is one (comparing made it); none is made just by looking.
  const std::string id = prefs.installId && Profile::IsInstallId(*prefs.installId) ? *prefs.installId : "—";
  if (idText) idText->SetText(FillIn(scoretext::kInstallId[lang], "{id}", id));
  if (newIdText) newIdText->SetText(std::string(scoretext::kNewId[lang]));
  if (deleteText) deleteText->SetText(std::string(scoretext::kDelete[lang]));
}

void CompareSettings::Toggle() {
  PreferenceData prefs = Profile::Preferences();
  prefs.compareWithOthers = !prefs.compareWithOthers;
  Profile::SavePreferences(prefs);
  if (prefs.compareWithOthers) {
    Profile::InstallId();  // made on this device the first time
    // Turning it on says what goes where, in one sentence.
    if (Notice* notice = rt().services().notice)
      notice->Show(FillIn(scoretext::kWhatIsSent[PageLanguage(settings)], "{host}", service ? service->host() : ""));
    if (service) service->SendWaiting();
  }
  Refresh();
}

void CompareSettings::NewId() {
  if (service) service->NewInstallId();
  else Profile::NewInstallId();
  Refresh();
}

void CompareSettings::DeleteEverything() {
  if (!service) return;
  const PreferenceData prefs = Profile::Preferences();
  if (!prefs.installId || !Profile::IsInstallId(*prefs.installId)) return;
  const int lang = PageLanguage(settings);
  service->DeleteEverything(*prefs.installId, [this, lang](bool deleted, int) {
    // Deleted: this id is done with, and the next attempt starts afresh under a new one.
    if (deleted) NewId();
    if (Notice* notice = rt().services().notice)
      notice->Show(std::string(deleted ? scoretext::kDeleted[lang] : scoretext::kNotDeleted[lang]));
  });
}

}  // namespace tav
