#include "scenes/habit_cards.h"

#include "habit/habit_texts.h"
#include "menu/habit_card.h"
#include "menu/menu.h"
#include "scenes/registry.h"
#include "ui/style.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

Object& BuildTodaysPickRow(Object& root, Vec2 position, std::vector<std::pair<Object*, const Localized*>>& texts) {
  constexpr float kWidth = 1000, kHeight = 150;
  Object& row = ui::Picture(root, "TodaysPick",
                            {.picture = Picture::RoundedRect, .color = kSurface, .size = {kWidth, kHeight},
                             .position = position});
  row.image->cornerRadius = kRadius;
  row.image->outline = kWarning;
  row.image->outlineWidth = 4;
  row.control.emplace();
  Object& sun = ui::Picture(row, "Sign", {.picture = Picture::Circle, .color = kWarning, .size = {84, 84}, .position = {-432, 0}});
  ui::Picture(sun, "Star", {.picture = Picture::Star, .color = kSurface, .size = {54, 54}});
  Object& caption = ui::Label(row, "Caption",
                              {.text = std::string(habittext::kTodaysPick[kEn]), .size = kCaption, .color = kTextMuted,
                               .box = {700, 50}, .position = {-30, 34}, .align = Align::Left});
  ui::Label(row, "Label", {.box = {700, 70}, .position = {-30, -24}, .align = Align::Left, .bold = true});
  Object& play = ui::Picture(row, "PlaySign", {.picture = Picture::Circle, .color = kPrimary, .size = {76, 76}, .position = {410, 0}});
  ui::Picture(play, "Chevron", {.picture = Picture::Back, .color = kOnPrimary, .size = {40, 40}, .position = {4, 0}})
      .rect.rotation = 180;
  texts.push_back({&caption, &habittext::kTodaysPick});
  return row;
}

HabitCard& BindHabitCard(Scene& scene, Menu& menu, Object& streakText, Object& pickRow) {
  HabitCard& card = scene.Add<HabitCard>(pickRow, HabitCardView{.streakText = streakText,
                                                                .pickRow = pickRow,
                                                                .pickName = *pickRow.FindPath("Label")});
  card.levelNames = LevelNames();
  card.openLevel = [&menu](int id) { menu.OpenLevelScene(id); };
  pickRow.control->onPress = [&card] { card.OpenPick(); };
  menu.languageFollowers.push_back([&card] { card.CheckLanguage(); });
  return card;
}

}  // namespace tav
