#include "settings/accessibility_settings.h"

#include <algorithm>
#include <cmath>

#include "common/profile.h"
#include "i18n/language.h"
#include "settings/accessibility_texts.h"
#include "settings/settings_ui.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {

std::string PageCode(const SettingsUI* settings) {
  return settings && settings->settingData.language ? *settings->settingData.language : std::string();
}

int PageLanguage(const SettingsUI* settings) {
  if (settings) {
    if (const std::optional<int> l = LanguageIndex(settings->settingData.language)) return *l;
  }
  return Profile::LanguageOrEnglish();
}

void ShowSwitch(Object& box, bool on) {
  if (box.image) box.image->picture = on ? Picture::CheckMark : Picture::CheckBox;
}

}  // namespace

void AccessibilitySettings::Start() { Refresh(); }

void AccessibilitySettings::Update(float) {
  // A language picked on the settings page speaks here at once.
  if (PageCode(settings) != shownLanguage_) Refresh();
}

void AccessibilitySettings::Refresh() {
  shownLanguage_ = PageCode(settings);
  const int lang = PageLanguage(settings);
  const PreferenceData prefs = Profile::Preferences();
  view.title.SetText(std::string(accesstext::kTitle[lang]));
  view.openText.SetText(std::string(accesstext::kOpen[lang]));
  view.colourText.SetText(std::string(accesstext::kColourAssist[lang]));
  view.colourNote.SetText(std::string(accesstext::kColourAssistNote[lang]));
  view.motionText.SetText(std::string(accesstext::kReducedMotion[lang]));
  view.motionNote.SetText(std::string(accesstext::kReducedMotionNote[lang]));
  view.effectsText.SetText(std::string(accesstext::kEffects[lang]));
  view.muteText.SetText(std::string(accesstext::kMute[lang]));
  view.vibrationText.SetText(std::string(accesstext::kVibration[lang]));
  ShowSwitch(view.colourBox, prefs.colourAssist);
  ShowSwitch(view.motionBox, prefs.reducedMotion);
  ShowSwitch(view.muteBox, prefs.effectsMuted);
  ShowSwitch(view.vibrationBox, prefs.vibration);
  // Setting the slider reports a change; that one is not the player's.
  refreshing_ = true;
  view.effectsSlider.SetValue(static_cast<float>(prefs.effectsVolume));
  refreshing_ = false;
  // A mute leaves the volume where it is, for when the sound comes back.
  view.effectsValue.SetText(std::to_string(prefs.effectsVolume) + " %");
}

void AccessibilitySettings::Open() {
  Refresh();
  view.page.SetShown(true);
}

void AccessibilitySettings::Close() { view.page.SetShown(false); }

void AccessibilitySettings::ToggleColourAssist() {
  PreferenceData prefs = Profile::Preferences();
  prefs.colourAssist = !prefs.colourAssist;
  Profile::SavePreferences(prefs);
  Refresh();
}

void AccessibilitySettings::ToggleReducedMotion() {
  PreferenceData prefs = Profile::Preferences();
  prefs.reducedMotion = !prefs.reducedMotion;
  Profile::SavePreferences(prefs);
  rt().services().reducedMotion = prefs.reducedMotion;
  Refresh();
}

void AccessibilitySettings::ToggleMute() {
  PreferenceData prefs = Profile::Preferences();
  prefs.effectsMuted = !prefs.effectsMuted;
  Profile::SavePreferences(prefs);
  Refresh();
}

void AccessibilitySettings::ToggleVibration() {
  PreferenceData prefs = Profile::Preferences();
  prefs.vibration = !prefs.vibration;
  Profile::SavePreferences(prefs);
  Refresh();
}

void AccessibilitySettings::ChangeVolume() {
  if (refreshing_) return;
  PreferenceData prefs = Profile::Preferences();
  const auto volume = static_cast<std::int32_t>(std::lround(view.effectsSlider.value));
  if (volume == prefs.effectsVolume) return;
  prefs.effectsVolume = std::clamp<std::int32_t>(volume, 0, 100);
  Profile::SavePreferences(prefs);
  Refresh();
}

}  // namespace tav
