#pragma once
// The statistics page of a level and the skill profile, two modal pages of the menu scene above
// the history page; the history page opens the first, the first the second.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace tav {

class Menu;
class StatsPage;

// Builds both pages under `root` (hidden), the history page's control that opens the first and
// the choice its Copy offers, and hands back their component. After the history page.
StatsPage& BuildStatsPages(Scene& scene, Menu& menu, Object& root);

}  // namespace tav
