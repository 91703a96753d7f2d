#pragma once
// The settings page, built into a scene: a full-screen panel with the four settings, the three
// actions, the advert dialog and the language list, all bound to its SettingsUI.

#include <functional>

#include "engine/runtime.h"
#include "settings/settings_ui.h"

namespace tav {

// Adds the page "SettingsPage" to `parent` (it fills it), hidden; showing it starts its
// SettingsUI the first time. `onClose` is what the page's back control does (default: hide it).
SettingsUI& AddSettingsPage(Scene& scene, Object& parent, std::function<void()> onClose = {});
// The same, into an existing (full-screen) `page`. The menu's page is filled by BuildSettingsPage
// (scenes.h), whose back control is the menu's CloseSettingsPage.
SettingsUI& FillSettingsPage(Scene& scene, Object& page, std::function<void()> onClose = {});

}  // namespace tav
