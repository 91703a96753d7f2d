#pragma once
// The settings page, built into a scene: a full-screen panel with the four settings, the three
// actions, the advert dialog and the language list, all bound to its SettingsUI.

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "settings/settings_ui.h"

namespace tav {

// Adds the page "SettingsPage" to `parent` (it fills it), hidden; showing it starts its
// SettingsUI the first time. `onClose` is what the page's back control does (default: hide it).
SettingsUI& AddSettingsPage(Scene& scene, Object& parent, std::function<void()> onClose = {});
// The same, into an existing (full-screen) `page`. The menu's page is filled by BuildSettingsPage
// (scenes.h), whose back control is the menu's CloseSettingsPage.
SettingsUI& FillSettingsPage(Scene& scene, Object& page, std::function<void()> onClose = {});

// A card of the settings page: the card, its heading, and the body under the heading where the
// card's own controls go (920 layout units wide; children are placed from its centre).
struct SettingsCard {
  Object& card;
  Object& title;
  Object& body;
};
// Appends a card to the end of the page's scrolling list, under every card before it, and
// returns it. The heading shows `title` in the page's language and follows a language change
// on the page; `title` must outlive the scene (a text table's constant). `bodyHeight` is the
// body's height in layout units; the card is as tall as its heading, body and padding.
//   SettingsCard sound = AddSettingsCard(settings, "SoundCard", soundtext::kSound, 130);
//   ui::Button(sound.body, "SoundButton", {.label = ..., .onPress = ...});
SettingsCard AddSettingsCard(SettingsUI& settings, std::string name, const Localized& title, float bodyHeight);

// The card "Accessibility" (scenes/accessibility_page.cpp) and the page it opens over
// `settingsPage`: reduced motion, the sound effects' volume and mute, vibration.
void AddAccessibilityCard(Scene& scene, SettingsUI& settings, Object& settingsPage);

// The card "Compare with other players" (scenes/compare_card.cpp), where a score service is
// configured; nothing elsewhere.
void AddCompareCard(Scene& scene, SettingsUI& settings);

// The card for installing the game as an app (scenes/install_card.cpp), where the platform may
// offer it; shown only while it does. Added last: hidden, it takes no room in the list.
void AddInstallCard(Scene& scene, SettingsUI& settings);

}  // namespace tav
