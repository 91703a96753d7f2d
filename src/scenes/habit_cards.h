#pragma once
// The menu's streak line and today's pick (menu/habit_card.h), and the badges page.

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "i18n/language.h"

namespace tav {

class Menu;
class HabitCard;
class HabitPages;

// The row above the level list that suggests today's level; the menu writes its caption.
Object& BuildTodaysPickRow(Object& root, Vec2 position, std::vector<std::pair<Object*, const Localized*>>& texts);
// The calendar of the days trained and the badges page, hidden, full-screen over the menu.
HabitPages& BuildHabitPages(Scene& scene, Object& root);
// The component that fills the streak line and the row, bound to the menu's way into a level;
// the streak's strip opens the calendar.
HabitCard& BindHabitCard(Scene& scene, Menu& menu, Object& streakRow, Object& streakText, Object& pickRow,
                         HabitPages& pages);

}  // namespace tav
