// The X server's own time of each button and key event. An X server stamps every input event
// with its clock in milliseconds (CLOCK_MONOTONIC on Linux, the clock of the game's frames, cut
// to 32 bits); SDL hands each X event on as a window-manager message just before the SDL event
// it makes of it, so the stamp is kept for that event.
#if defined(__unix__) && !defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <SDL_syswm.h>  // with SDL's X11 driver, Xlib's XEvent

#include <cmath>
#include <cstdint>

#include "platform/sdl/event_moments.h"

namespace tav::sdl::platform {
namespace {

struct Pending {
  bool set = false;
  double moment = 0;
};
// The stamp of the last X button or key event, for the SDL event made from it, which comes right
// after its message. An X event that SDL makes nothing of (a key release that is a repeat) leaves
// it to the next event, which drops it.
Pending pending;
PressKind pendingKind = PressKind::NotAPress;

#ifdef SDL_VIDEO_DRIVER_X11
// An X time (milliseconds, wrapping at 2^32) as a moment on MonotonicSeconds()'s clock, read
// against the moment it was polled: the X event is that many milliseconds older.
double FromServerTime(Time serverMs, double polledAt) {
  auto nowMs = static_cast<std::uint64_t>(std::floor(polledAt * 1000.0));
  auto age = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) - static_cast<std::uint32_t>(serverMs));
  // The server counts whole milliseconds: the event lies somewhere in the one it names.
  return static_cast<double>(nowMs) / 1000.0 - static_cast<double>(age) / 1000.0 + 0.0005;
}

void Keep(PressKind kind, Time serverMs, double polledAt) {
  pending.set = true;
  pending.moment = FromServerTime(serverMs, polledAt);
  pendingKind = kind;
}
#endif

}  // namespace

void EnableStamps() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

void NoteMessage(const SDL_Event& ev, double polledAt) {
#ifdef SDL_VIDEO_DRIVER_X11
  const SDL_SysWMmsg* msg = ev.syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = msg->msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
      // Buttons 4 to 7 are the wheel's: SDL makes no button event of them.
      if (x.xbutton.button < 1 || x.xbutton.button > 3) return;
      Keep(x.type == ButtonPress ? PressKind::ButtonDown : PressKind::ButtonUp, x.xbutton.time, polledAt);
      return;
    case KeyPress:
    case KeyRelease:
      Keep(x.type == KeyPress ? PressKind::KeyDown : PressKind::KeyUp, x.xkey.time, polledAt);
      return;
    default:
      return;
  }
#else
  (void)ev;
  (void)polledAt;
#endif
}

std::optional<double> TakeStamp(PressKind kind, const SDL_Event&, double) {
  bool mine = pending.set && pendingKind == kind;
  pending.set = false;
  if (!mine) return std::nullopt;
  return pending.moment;
}

}  // namespace tav::sdl::platform

#endif
