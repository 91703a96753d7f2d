// The settings page of the menu scene. Until the page itself is built, it holds a title and a
// close control, so the menu's settings control already leads somewhere and back.
#include "menu/menu.h"
#include "menu/menu_texts.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace tav {

void BuildSettingsPage(Scene& /*scene*/, Menu& menu, Object& page) {
  using namespace style;
  page.SetColor(kScrim);
  page.catchesPresses = true;
  Object& card = ui::Card(page, "Card", {kDialogWidth, 600});
  Object& title = ui::Label(card, "Title", std::string(menutext::kSettings[kEn]), kTitle, kText, {820, 120}, {0, 170},
                            Align::Center, true);
  Object& close = ui::Button(card, "CloseButton", std::string(menutext::kClose[kEn]), {0, -160},
                             [&menu] { menu.CloseSettingsPage(); }, ui::ButtonKind::Secondary);
  menu.sceneTexts.push_back({&title, &menutext::kSettings});
  menu.sceneTexts.push_back({&ui::LabelOf(close), &menutext::kClose});
}

}  // namespace tav
