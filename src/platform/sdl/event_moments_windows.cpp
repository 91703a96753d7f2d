// Windows' own time of each button and key message. Windows stamps every message with its tick
// count in milliseconds (GetMessageTime), which moves only once per system tick (about 15.6 ms),
// on a clock of its own. SDL runs a hook for every message before dispatching it, which is when
// GetMessageTime names that message: the hook keeps the message's age on that moment, read on the
// game's clock. SDL then hands the message on as a window-manager message just before the SDL
// event it makes of it, as on X, so the stamp is kept for that event.
#if defined(_WIN32)

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <deque>

#include "platform/sdl/event_moments.h"

namespace tav::sdl::platform {
namespace {

struct Seen {
  UINT message;
  Uint64 wParam;
  Sint64 lParam;
  PressKind kind;
  double moment;
};
// Press messages the hook has seen and SDL has not yet handed on, oldest first. A message SDL
// does not dispatch to its window (one for another window, a thread's own) is dropped when a later
// one is handed on.
std::deque<Seen> seen;
constexpr std::size_t kMostSeen = 256;

struct Pending {
  bool set = false;
  double moment = 0;
  PressKind kind = PressKind::NotAPress;
};
Pending pending;

PressKind KindOfMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
      return PressKind::ButtonDown;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: case WM_XBUTTONUP:
      return PressKind::ButtonUp;
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      return PressKind::KeyDown;
    case WM_KEYUP: case WM_SYSKEYUP:
      return PressKind::KeyUp;
    default:
      return PressKind::NotAPress;
  }
}

// The length of one system tick, the step of GetTickCount and GetMessageTime.
double TickSeconds() {
  DWORD adjustment = 0, increment = 0;
  BOOL disabled = FALSE;
  if (GetSystemTimeAdjustment(&adjustment, &increment, &disabled) && increment > 0)
    return static_cast<double>(increment) / 1e7;  // in 100 ns units
  return 0.015625;
}

void SDLCALL Hook(void*, void*, unsigned int message, Uint64 wParam, Sint64 lParam) {
  NoteWindowsMessage(message, wParam, lParam);
}

}  // namespace

void NoteWindowsMessage(unsigned int message, Uint64 wParam, Sint64 lParam) {
  PressKind kind = KindOfMessage(message);
  if (kind == PressKind::NotAPress) return;
  // Both counts are in whole ticks: wrapping 32-bit milliseconds, as old as their difference.
  auto age = static_cast<LONG>(GetTickCount() - static_cast<DWORD>(GetMessageTime()));
  double moment = MomentFromTickAge(MonotonicSeconds(), age / 1000.0, TickSeconds());
  if (seen.size() == kMostSeen) seen.pop_front();
  seen.push_back({message, wParam, lParam, kind, moment});
}

void EnableStamps() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetWindowsMessageHook(Hook, nullptr);
}

void NoteMessage(const SDL_Event& ev, double) {
  const SDL_SysWMmsg* msg = ev.syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_WINDOWS) return;
  const auto& win = msg->msg.win;
  if (KindOfMessage(win.msg) == PressKind::NotAPress) return;
  while (!seen.empty()) {
    Seen s = seen.front();
    seen.pop_front();
    if (s.message == win.msg && s.wParam == static_cast<Uint64>(win.wParam) &&
        s.lParam == static_cast<Sint64>(win.lParam)) {
      pending = {true, s.moment, s.kind};
      return;
    }
  }
}

std::optional<double> TakeStamp(PressKind kind, const SDL_Event&, double) {
  bool mine = pending.set && pending.kind == kind;
  pending.set = false;
  if (!mine) return std::nullopt;
  return pending.moment;
}

}  // namespace tav::sdl::platform

#endif
