#pragma once
// Every text of the game, for the registry-wide checks (no empty entry, no accidental English).

#include <span>
#include <vector>

#include "i18n/language.h"

namespace tav {

// Each module that holds texts lists them here (see registry.cpp).
std::vector<const Localized*> AllTexts();

}  // namespace tav
