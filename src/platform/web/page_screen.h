#pragma once
// The phone's screen as the page meets it: the safe-area insets the browser reports (a notch, a
// home bar) for the canvas to keep out of, and the hint to turn the phone back upright that a tab
// in landscape shows over the game, in the player's language.

#include <string_view>

#include "platform/sdl/sdl_platform.h"

namespace tav::web {

// Once a frame: new insets from the page go to the back-end. True when they changed.
bool TakeSafeInsets(sdl::SdlPlatform& platform);

// The hint's text, set whenever the player's language changes.
void SetTurnHint(std::string_view text);

// The question the page asks before it sends anything to a score service its address named
// ({host} in `ask` is the service's host) and its two answers, set with the hint.
void SetScoresTexts(std::string_view ask, std::string_view send, std::string_view keep);

}  // namespace tav::web
