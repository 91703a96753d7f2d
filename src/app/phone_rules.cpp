#include "app/phone_rules.h"

#include "common/profile.h"
#include "daily/daily_test_ui.h"
#include "levelflow/game_ui.h"
#include "menu/menu.h"
#include "persistence/preference_data.h"

namespace tav {
namespace {

bool Shown(const Object* o) { return o && o->shownSelf(); }

}  // namespace

bool BackStaysInGame(Runtime& rt) {
  Scene* scene = rt.activeScene();
  if (!scene) return false;
  if (rt.loadPending()) return true;  // on the way to another screen
  if (scene->name() != "Menu") return true;
  Menu* menu = scene->FindComponent<Menu>();
  return menu && menu->EscapeClosesSomething();
}

bool ScreenStaysAwake(Runtime& rt) {
  Scene* scene = rt.activeScene();
  return scene && scene->name() != "Menu";
}

bool TickOnTap(Runtime& rt) {
  Scene* scene = rt.activeScene();
  if (!scene || rt.loadPending() || scene->name() == "Level7") return false;
  if (auto* daily = scene->FindComponent<DailyReactionTestUI>()) {
    if (!daily->AnyModalShown()) return false;  // a run: its lanes are pressed against the clock
  } else if (auto* ui = scene->FindComponent<GameUI>()) {
    // Between the panels a round may be timing the next press.
    if (!Shown(ui->startPanel) && !Shown(ui->endPanel) && !Shown(ui->pauseModal) && !Shown(ui->redirectInfoPanel))
      return false;
  }
  return Profile::Preferences().vibration;
}

}  // namespace tav
