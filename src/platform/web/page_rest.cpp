#include "platform/web/page_rest.h"

#include <emscripten.h>

#include <cmath>

namespace tav::web {
namespace {

// clang-format off
// The loop is paused: the page wakes it on input (page_pre.js) or after `ms` (-1: no timer).
EM_JS(void, PageRestFor, (double ms), {
  Module.tavResting = true;
  Module.tavRests = (Module.tavRests || 0) + 1;
  if (Module.tavWakeTimer) clearTimeout(Module.tavWakeTimer);
  Module.tavWakeTimer = ms >= 0 ? setTimeout(function () { Module.tavWake('timer'); }, ms) : 0;
});
// The frames the loop has stepped, and when the first picture was drawn, for the page's tests.
EM_JS(void, PageFrameStepped, (int drew), {
  Module.tavFrames = (Module.tavFrames || 0) + 1;
  if (!drew || Module.tavStart.firstFrame) return;
  Module.tavStart.firstFrame = performance.now();
  if (Module.tavShown) Module.tavShown();
});
// clang-format on

}  // namespace

void PageRest::AfterFrame(bool drew, std::optional<double> neededWithin) {
  PageFrameStepped(drew ? 1 : 0);
  bool needsFrames = neededWithin && *neededWithin <= 0;
  if (drew || needsFrames) {
    still_ = 0;
    return;
  }
  if (++still_ < kStillFrames) return;
  still_ = 0;
  resting_ = true;
  emscripten_pause_main_loop();
  // A frame a little after the moment asked for, so the wait has surely passed by then.
  PageRestFor(neededWithin ? std::ceil(*neededWithin * 1000) + 4 : -1);
}

void PageRest::Woken() {
  if (!resting_) return;
  resting_ = false;
  woken_ = true;
  emscripten_resume_main_loop();
}

bool PageRest::TakeWoken() {
  bool woken = woken_;
  woken_ = false;
  return woken;
}

}  // namespace tav::web
