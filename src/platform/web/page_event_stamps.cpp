// The browser's own time of each press: every input event carries its timeStamp, on the clock of
// performance.now(), which is also the page's frame clock. The page keeps the stamps of the
// canvas's presses and the window's keys as they come, in order, and each SDL event made from
// one takes the oldest of its kind. A page cannot tell when a frame reaches the screen: its
// frames count from the moment their animation frame begins.
#include <emscripten.h>

#include <optional>

#include "platform/sdl/event_moments.h"

namespace tav::sdl {

double MonotonicSeconds() { return emscripten_get_now() / 1000.0; }

namespace platform {
namespace {

// Listens in the capture phase, so a stamp is kept before SDL's own handler queues the event.
EM_JS(void, PageWatchPresses, (), {
  if (Module.tavStamps) return;
  var stamps = Module.tavStamps = [[], [], [], [], [], []];
  var keep = function (kind, t) {
    var q = stamps[kind];
    q.push(t);
    if (q.length > 16) q.shift();
  };
  var canvas = Module.canvas;
  if (!canvas) return;
  canvas.addEventListener('mousedown', function (e) { keep(0, e.timeStamp); }, true);
  window.addEventListener('mouseup', function (e) { keep(1, e.timeStamp); }, true);
  window.addEventListener('keydown', function (e) { keep(2, e.timeStamp); }, true);
  window.addEventListener('keyup', function (e) { keep(3, e.timeStamp); }, true);
  var touches = function (kind) {
    return function (e) {
      for (var i = 0; i < e.changedTouches.length; ++i) keep(kind, e.timeStamp);
    };
  };
  canvas.addEventListener('touchstart', touches(4), true);
  canvas.addEventListener('touchend', touches(5), true);
  canvas.addEventListener('touchcancel', touches(5), true);
});

// The oldest stamp of that kind in milliseconds, or -1.
EM_JS(double, PageTakeStamp, (int kind), {
  var q = Module.tavStamps && Module.tavStamps[kind];
  if (!q || q.length === 0) return -1;
  return q.shift();
});

}  // namespace

void EnableStamps() { PageWatchPresses(); }

void NoteMessage(const SDL_Event&, double) {}

std::optional<double> TakeStamp(PressKind kind, const SDL_Event&, double) {
  if (kind == PressKind::NotAPress) return std::nullopt;
  double ms = PageTakeStamp(static_cast<int>(kind));
  if (ms < 0) return std::nullopt;
  return ms / 1000.0;
}

}  // namespace platform
}  // namespace tav::sdl
