#pragma once
// Every record that outlives a scene: the five the game has always kept, and its own
// PreferenceData beside them, for what walks them all (the codec, the field lists, the tools).
// Everything else includes the header of the record it uses.

#include "persistence/achievements_data.h"
#include "persistence/daily_platformer_data.h"
#include "persistence/interstitial_data.h"
#include "persistence/menu_data.h"
#include "persistence/nullable_string.h"
#include "persistence/preference_data.h"
#include "persistence/setting_data.h"
