#pragma once
// A phone's back button on the page does what Escape does on the screen shown, and leaves the game
// only from the menu with nothing open on it. The page keeps one history entry of its own while
// back has something to do in the game, and none at the menu, so that there one back leaves.

#include "engine/runtime.h"

namespace tav::web {

// Whether back has something to do in the game now (anything but the bare menu).
bool BackStaysInGame(Runtime& rt);

// Once a frame: the page keeps its history entry while back stays in the game.
void KeepBackEntry(Runtime& rt);

// The page's back press while its entry was there: Escape for the game's next frame.
void PressBack();

}  // namespace tav::web
