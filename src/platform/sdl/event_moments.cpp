#include "platform/sdl/event_moments.h"

#include <chrono>

namespace tav::sdl {

#ifndef __EMSCRIPTEN__
double MonotonicSeconds() {
  // steady_clock is CLOCK_MONOTONIC on Linux.
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}
#endif

PressKind PressKindOf(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN: return PressKind::ButtonDown;
    case SDL_MOUSEBUTTONUP: return PressKind::ButtonUp;
    case SDL_KEYDOWN: return PressKind::KeyDown;
    case SDL_KEYUP: return PressKind::KeyUp;
    case SDL_FINGERDOWN: return PressKind::FingerDown;
    case SDL_FINGERUP: return PressKind::FingerUp;
    default: return PressKind::NotAPress;
  }
}

void EventMoments::Enable() { platform::EnableStamps(); }

double EventMoments::MomentOf(const SDL_Event& ev, double polledAt) {
  if (ev.type == SDL_SYSWMEVENT) {
    platform::NoteMessage(ev, polledAt);
    return polledAt;
  }
  // Every event is offered: a stamp is only for the event that comes right after its message.
  PressKind kind = PressKindOf(ev);
  std::optional<double> stamp = platform::TakeStamp(kind, ev, polledAt);
  if (kind == PressKind::NotAPress) return polledAt;
  // A stamp from the future, or from long before, is another clock's: the poll is the best known.
  if (!stamp || *stamp > polledAt || *stamp < polledAt - kLongestWait) return polledAt;
  ++stamped_;
  return *stamp;
}

#if !defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(_WIN32)
// No window system's stamps here: presses count from the moment they were polled.
namespace platform {
void EnableStamps() {}
void NoteMessage(const SDL_Event&, double) {}
std::optional<double> TakeStamp(PressKind, const SDL_Event&, double) { return std::nullopt; }
}  // namespace platform
#endif

}  // namespace tav::sdl
