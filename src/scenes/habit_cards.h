#pragma once
// The menu's streak line and today's pick (menu/habit_card.h), and the badges page.

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "i18n/language.h"

namespace tav {

class Menu;
class HabitCard;

// The row above the level list that suggests today's level; the menu writes its caption.
Object& BuildTodaysPickRow(Object& root, Vec2 position, std::vector<std::pair<Object*, const Localized*>>& texts);
// The component that fills the streak line and the row, bound to the menu's way into a level.
HabitCard& BindHabitCard(Scene& scene, Menu& menu, Object& streakText, Object& pickRow);

}  // namespace tav
