#pragma once
// The builders of the scenes that are not levels (a level's builder and its row are in its
// family's scene file, registry.h). Each creates the scene's objects, sets every component's
// fields and binds every control.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace tav {

class Menu;

void BuildMenu(Scene& scene);
// Fills the menu's settings page (`page`, hidden at start, shown by the menu's settings control);
// its close control calls menu.CloseSettingsPage().
void BuildSettingsPage(Scene& scene, Menu& menu, Object& page);
void BuildDailyReactionTest(Scene& scene);

}  // namespace tav
