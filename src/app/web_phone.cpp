#include "app/web_phone.h"

#include <SDL.h>
#include <emscripten.h>

#include "app/phone_rules.h"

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

// The screen stays on while `wanted` (page_pre.js asks the browser's wake lock for it again
// when the page comes back into view).
EM_JS(void, PageKeepAwake, (int wanted), {
  if (Module.tavKeepAwake) Module.tavKeepAwake(!!wanted);
});

// A short tick of the phone's vibration.
EM_JS(void, PageTick, (), {
  try {
    if (typeof navigator.vibrate === 'function' && navigator.vibrate(12)) Module.tavTicks = (Module.tavTicks || 0) + 1;
  } catch (e) {}
});
// clang-format on

}  // namespace

void KeepPhoneState(Runtime& rt) {
  PageBackEntry(BackStaysInGame(rt) ? 1 : 0);
  PageKeepAwake(ScreenStaysAwake(rt) ? 1 : 0);
}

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

void TickForTap(Runtime& rt) {
  if (!rt.input().PressQueued(InputDevice::Touch)) return;
  Vibrator* vibration = rt.services().vibration;
  if (!vibration || !vibration->HasVibrationDevice()) return;
  if (TickOnTap(rt)) PageTick();
}

}  // namespace tav::web
