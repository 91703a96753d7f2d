#pragma once
// The page's part of what it does for a phone (the rules are in phone_rules.h): one history entry
// of its own while back stays in the game, and none at the menu, so that there one back leaves;
// the browser's wake lock while the screen should stay awake; the tick of a tap.

#include "engine/runtime.h"

namespace tav::web {

// Once a frame, after it stepped: the history entry and the wake lock follow the screen shown.
void KeepPhoneState(Runtime& rt);

// The page's back press while its entry was there: Escape for the game's next frame.
void PressBack();

// Before the frame steps: a finger's tap waiting for it gives its tick, if it may.
void TickForTap(Runtime& rt);

}  // namespace tav::web
