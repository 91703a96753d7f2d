#include "app/web_back.h"

#include <SDL.h>
#include <emscripten.h>

#include "menu/menu.h"

namespace tav::web {
namespace {

// clang-format off
// The page's entry: 'armed' while it is in the history, 'leaving' while the page takes it out
// again (its popstate is the page's own, not the player's), otherwise none.
EM_JS(void, PageBackEntry, (int wanted), {
  var s = Module.tavBack || (Module.tavBack = { state: 'none', presses: 0 });
  if (s.state === 'leaving') return;
  if (wanted && s.state === 'none') {
    history.pushState({ tavrindo: 'back' }, document.title);
    s.state = 'armed';
  } else if (!wanted && s.state === 'armed') {
    s.state = 'leaving';
    history.back();
  }
});
// clang-format on

}  // namespace

bool BackStaysInGame(Runtime& rt) {
  Scene* scene = rt.activeScene();
  if (!scene) return false;
  if (rt.loadPending()) return true;  // on the way to another screen
  if (scene->name() != "Menu") return true;
  Menu* menu = scene->FindComponent<Menu>();
  return menu && menu->EscapeClosesSomething();
}

void KeepBackEntry(Runtime& rt) { PageBackEntry(BackStaysInGame(rt) ? 1 : 0); }

void PressBack() {
  // As the desktop's back key: the game reads it as Escape.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // namespace tav::web
