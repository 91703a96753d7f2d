// A press counts from the moment the window system stamped it, read on the game's clock: the
// stamp rides on the window-manager message SDL hands on just before the press's own event.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/event_moments.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tav::testing {
namespace {

using sdl::EventMoments;

SDL_Event Plain(Uint32 type, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event ev{};
  ev.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) ev.button.button = button;
  return ev;
}

SDL_Event Message(SDL_SysWMmsg& msg) {
  SDL_Event ev{};
  ev.type = SDL_SYSWMEVENT;
  ev.syswm.msg = &msg;
  return ev;
}

TEST(EventMoments, ACoarseClockNeverPlacesAPressBeforeItCanHaveBeen) {
  const double tick = 0.015625;
  struct Case {
    double age, expected;
  };
  // A press a tick old or less may have been made at the poll itself.
  for (Case c : {Case{0, 100}, Case{tick, 100}, Case{0.010, 100}, Case{0.200, 100 - (0.200 - tick)},
                 Case{-0.5, 100}}) {
    SCOPED_TRACE(c.age);
    EXPECT_DOUBLE_EQ(sdl::MomentFromTickAge(100, c.age, tick), c.expected);
  }
}

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(_WIN32)
SDL_SysWMmsg X11Button(int type, unsigned button, Time serverMs) {
  SDL_SysWMmsg msg{};
  msg.subsystem = SDL_SYSWM_X11;
  msg.msg.x11.event.type = type;
  msg.msg.x11.event.xbutton.button = button;
  msg.msg.x11.event.xbutton.time = serverMs;
  return msg;
}

TEST(EventMoments, AnXPressCountsFromTheServersStampAcrossTheClocksWrap) {
  struct Case {
    const char* what;
    double polledAt;
    Time serverMs;
    double expected;
  };
  const double wrap = 4294967.296;  // 2^32 ms
  for (Case c : {Case{"200 ms before the poll", 5000.250, 5000050, 5000.0505},
                 Case{"across the wrap", wrap + 0.100, 4294967196u, wrap - 0.1 + 0.0005},
                 // A stamp after the poll is another clock's: the poll stands.
                 Case{"from the future", 5000.250, 5000300, 5000.250}}) {
    SCOPED_TRACE(c.what);
    EventMoments moments;
    SDL_SysWMmsg msg = X11Button(ButtonPress, 1, c.serverMs);
    EXPECT_DOUBLE_EQ(moments.MomentOf(Message(msg), c.polledAt), c.polledAt);
    EXPECT_NEAR(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), c.polledAt), c.expected, 1e-6);
  }
}

TEST(EventMoments, AnXStampIsOnlyForTheEventRightAfterItsMessage) {
  EventMoments moments;
  const double polled = 5000.250;
  // The wheel's buttons make no SDL button event: their stamp is not kept.
  SDL_SysWMmsg wheel = X11Button(ButtonPress, 4, 5000050);
  moments.MomentOf(Message(wheel), polled);
  EXPECT_DOUBLE_EQ(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), polled), polled);
  // Another event in between takes the stamp with it.
  SDL_SysWMmsg press = X11Button(ButtonPress, 1, 5000050);
  moments.MomentOf(Message(press), polled);
  EXPECT_DOUBLE_EQ(moments.MomentOf(Plain(SDL_MOUSEMOTION), polled), polled);
  EXPECT_DOUBLE_EQ(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), polled), polled);
  // A release's stamp is not a press's.
  SDL_SysWMmsg release = X11Button(ButtonRelease, 1, 5000050);
  moments.MomentOf(Message(release), polled);
  EXPECT_DOUBLE_EQ(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), polled), polled);
  EXPECT_EQ(moments.stamped(), 0);
}
#endif

#if defined(_WIN32)
SDL_SysWMmsg WindowsMessage(const MSG& m) {
  SDL_SysWMmsg msg{};
  msg.subsystem = SDL_SYSWM_WINDOWS;
  msg.msg.win.hwnd = m.hwnd;
  msg.msg.win.msg = m.message;
  msg.msg.win.wParam = m.wParam;
  msg.msg.win.lParam = m.lParam;
  return msg;
}

// A message posted now and taken 200 ms later, as a press during a stall of the game.
MSG PostedAndTakenLater(UINT message, LPARAM lParam) {
  EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), message, MK_LBUTTON, lParam));
  Sleep(200);
  MSG m{};
  EXPECT_TRUE(PeekMessageW(&m, nullptr, message, message, PM_REMOVE));
  // What SDL's hook does while the message is the current one.
  sdl::platform::NoteWindowsMessage(m.message, m.wParam, m.lParam);
  return m;
}

TEST(EventMoments, AWindowsPressTakenAfterAStallCountsFromWhenItWasMade) {
  EventMoments moments;
  const double posted = sdl::MonotonicSeconds();
  MSG m = PostedAndTakenLater(WM_LBUTTONDOWN, 1);
  const double polled = sdl::MonotonicSeconds();
  SDL_SysWMmsg msg = WindowsMessage(m);
  moments.MomentOf(Message(msg), polled);
  const double at = moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), polled);
  // Never before the press, and well before the poll.
  EXPECT_GE(at, posted - 0.001);
  EXPECT_LT(at, polled - 0.150);
  EXPECT_EQ(moments.stamped(), 1);
}

TEST(EventMoments, AWindowsStampGoesToItsOwnMessageAndToNoOtherEvent) {
  EventMoments moments;
  // The first press never reaches SDL's window: the second is handed on, with its own stamp.
  MSG first = PostedAndTakenLater(WM_LBUTTONDOWN, 1);
  const double between = sdl::MonotonicSeconds();
  MSG second = PostedAndTakenLater(WM_LBUTTONDOWN, 2);
  const double polled = sdl::MonotonicSeconds();
  (void)first;
  SDL_SysWMmsg msg = WindowsMessage(second);
  moments.MomentOf(Message(msg), polled);
  EXPECT_GE(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), polled), between - 0.001);
  // A key's message stamps no button press.
  MSG key = PostedAndTakenLater(WM_KEYDOWN, 3);
  SDL_SysWMmsg keyMsg = WindowsMessage(key);
  const double later = sdl::MonotonicSeconds();
  moments.MomentOf(Message(keyMsg), later);
  EXPECT_DOUBLE_EQ(moments.MomentOf(Plain(SDL_MOUSEBUTTONDOWN), later), later);
}
#endif

}  // namespace
}  // namespace tav::testing
