#pragma once
// What a phone's page does around the game, by the screen shown (the page's own part is in
// web_phone.cpp): where back stays in the game, when the screen stays awake, and when a tap may
// give a haptic tick.

#include "engine/runtime.h"

namespace tav {

// Whether back has something to do in the game now: anything but the bare menu (a page, a
// dialog or an advert open on the menu; any other screen). From the bare menu back leaves.
bool BackStaysInGame(Runtime& rt);

// Whether the screen should stay awake: during a level and the daily test.
bool ScreenStaysAwake(Runtime& rt);

// Whether a tap now may give a haptic tick: the player has not turned vibration off, the screen
// is not the vibration level (its stimulus is a buzz), and no round is timing a press (only the
// menu, and a level's or the daily test's panels and dialogs).
bool TickOnTap(Runtime& rt);

}  // namespace tav
