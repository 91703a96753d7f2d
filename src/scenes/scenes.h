#pragma once
// The builder of every built scene. Each creates the scene's objects, sets every component's
// fields and binds every control.

#include "engine/runtime.h"

namespace tav {

class Menu;

void BuildMenu(Scene& scene);
// Fills the menu's settings page (`page`, hidden at start, shown by the menu's settings control);
// its close control calls menu.CloseSettingsPage().
void BuildSettingsPage(Scene& scene, Menu& menu, Object& page);
void BuildDailyReactionTest(Scene& scene);
void BuildLevel1(Scene& scene);
void BuildLevel2(Scene& scene);
void BuildLevel3(Scene& scene);
void BuildLevel4(Scene& scene);
void BuildLevel5(Scene& scene);
void BuildLevel6(Scene& scene);
void BuildLevel7(Scene& scene);
void BuildLevel8(Scene& scene);
void BuildLevel9(Scene& scene);
void BuildLevel10(Scene& scene);
void BuildLevel11(Scene& scene);
void BuildLevel12(Scene& scene);
void BuildLevel13(Scene& scene);
void BuildLevel14(Scene& scene);
void BuildLevel15(Scene& scene);
void BuildLevel16(Scene& scene);
void BuildLevel17(Scene& scene);
void BuildLevel18(Scene& scene);
void BuildLevel19(Scene& scene);
void BuildLevel20(Scene& scene);
void BuildLevel21(Scene& scene);
void BuildLevel22(Scene& scene);
void BuildLevel23(Scene& scene);
void BuildLevel24(Scene& scene);
void BuildLevel25(Scene& scene);
void BuildLevel26(Scene& scene);

}  // namespace tav
