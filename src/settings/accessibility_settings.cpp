#include "settings/accessibility_settings.h"

#include <algorithm>
#include <cmath>

#include "common/profile.h"
#include "i18n/language.h"
#include "settings/accessibility_texts.h"
#include "settings/settings_ui.h"
#include "ui/style.h"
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

// Scrolls the list that holds `item` (an item of its column) so the item shows at its top, or
// as near as the list goes.
void ScrollToShow(Object& item) {
  Object* column = item.parent();
  Object* list = column ? column->parent() : nullptr;
  if (!list || !list->scroll) return;
  const float top = -item.rect.position.y - item.rect.size.y / 2 - style::kSpaceM;
  list->scroll->ScrollBy(*list, top - list->scroll->offset);
}

// Once the scene built again has started, its page opens as the player left it. Work posted now
// runs at the end of this frame, before the new scene is built, so it waits a frame more then.
void ReopenInNextScene(Runtime& rt, std::uint64_t oldGeneration) {
  rt.PostToMainThread(Runtime::kAnyScene, [&rt, oldGeneration] {
    if (rt.sceneGeneration() == oldGeneration) {
      ReopenInNextScene(rt, oldGeneration);
      return;
    }
    if (Scene* scene = rt.activeScene())
      if (AccessibilitySettings* page = scene->FindComponent<AccessibilitySettings>()) page->Reopen();
  });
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
  view.openButtonText.SetText(std::string(accesstext::kOpenButton[lang]));
  view.largeText.SetText(std::string(accesstext::kLargeText[lang]));
  view.largeTextNote.SetText(std::string(accesstext::kLargeTextNote[lang]));
  view.colourText.SetText(std::string(accesstext::kColourAssist[lang]));
  view.colourNote.SetText(std::string(accesstext::kColourAssistNote[lang]));
  view.motionText.SetText(std::string(accesstext::kReducedMotion[lang]));
  view.motionNote.SetText(std::string(accesstext::kReducedMotionNote[lang]));
  view.effectsText.SetText(std::string(accesstext::kEffects[lang]));
  view.muteText.SetText(std::string(accesstext::kMute[lang]));
  view.vibrationText.SetText(std::string(accesstext::kVibration[lang]));
  ShowSwitch(view.largeTextBox, prefs.largeText);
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

void AccessibilitySettings::Reopen() {
  for (Object* o = &view.page; o; o = o->parent()) o->SetShown(true);
  if (settings) settings->StartPage();
  Open();
  // Both lists show the switch's card: the settings page's the card that opens this page.
  ScrollToShow(object());
  if (Object* switchCard = view.largeTextBox.parent()) ScrollToShow(*switchCard);
}

void AccessibilitySettings::ToggleLargeText() {
  PreferenceData prefs = Profile::Preferences();
  prefs.largeText = !prefs.largeText;
  Profile::SavePreferences(prefs);
  Runtime& runtime = rt();
  runtime.services().largeText = prefs.largeText;
  Refresh();
  // Every text of the scene was laid out for the old size: the scene is built again.
  ReopenInNextScene(runtime, runtime.sceneGeneration());
  runtime.LoadScene(runtime.activeSceneName());
}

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
