#pragma once
// When each press really happened, on the window's own clock.
//
// The window system stamps its input events with the moment it took them; SDL 2 keeps only the
// moment it polled them (in whole milliseconds, late by however long the game was busy). Where
// the window system's stamp reaches us, a press counts from it; elsewhere from the moment the
// back-end polled it, which is never before the press. The part that knows a window system lives
// in a file of its own (event_moments_x11.cpp, event_moments_windows.cpp, the page's
// page_event_stamps.cpp); a platform without one gives no stamps.

#include <SDL.h>

#include <optional>

namespace tav::sdl {

// The clock of the window's frames, presents and presses, in seconds: CLOCK_MONOTONIC where
// there is one (the clock an X server stamps its events with), the page's performance.now().
double MonotonicSeconds();

// The press behind an SDL event, for matching it to the window system's stamp.
enum class PressKind { ButtonDown, ButtonUp, KeyDown, KeyUp, FingerDown, FingerUp, NotAPress };
PressKind PressKindOf(const SDL_Event& ev);

class EventMoments {
 public:
  // A stamp this much before the poll is not believed (a window system with another clock).
  static constexpr double kLongestWait = 60.0;

  // Asks SDL for what it needs (the window system's messages); once, after SDL_Init.
  void Enable();
  // Every event the back-end polls, in order, with the moment it was polled. The press's moment
  // for presses and releases; the poll's moment for any other event.
  double MomentOf(const SDL_Event& ev, double polledAt);
  // How many presses so far carried the window system's own stamp (for the timing tools).
  long stamped() const { return stamped_; }

 private:
  long stamped_ = 0;
};

// A press's moment from a window system that stamps in whole ticks: `ageSeconds` is how old the
// press was at `polledAt`, read as the difference of two tick counts, each up to a tick behind
// the truth. The press is placed no earlier than it can have been, so that a coarse clock never
// shortens a result; never after the poll.
inline double MomentFromTickAge(double polledAt, double ageSeconds, double tickSeconds) {
  double sure = ageSeconds - tickSeconds;
  return sure > 0 ? polledAt - sure : polledAt;
}

// What a window system's own part provides (one file per platform):
namespace platform {
// Turns on what the platform's stamps need.
void EnableStamps();
// A window-manager message (SDL_SYSWMEVENT), seen before the SDL event made from it.
void NoteMessage(const SDL_Event& ev, double polledAt);
// The stamp of the press behind `ev` (every polled event but the messages comes here, in order,
// PressKind::NotAPress for those that are no press), if the platform gave one, on MonotonicSeconds()'s
// clock.
std::optional<double> TakeStamp(PressKind kind, const SDL_Event& ev, double polledAt);
#if defined(_WIN32)
// The hook SDL runs for every Windows message before it is dispatched: while it runs,
// GetMessageTime names that message.
void NoteWindowsMessage(unsigned int message, Uint64 wParam, Sint64 lParam);
#endif
}  // namespace platform

}  // namespace tav::sdl
