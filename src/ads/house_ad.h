#pragma once
// A shown house advert: a full-screen overlay over the active scene that catches every press.
// An interstitial offers its close control after a countdown and then reports that it closed;
// a rewarded advert counts down, reports the reward when the countdown has run out, and can be
// closed at any time (before the end without a reward). Its time is the frames' elapsed seconds.

#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace tav {

struct HouseAdEvents {
  std::function<void()> onRewardEarned;
  std::function<void()> onClosed;
};

struct HouseAdLook {
  Advert::Kind kind = Advert::Kind::Interstitial;
  int creative = 0;   // which of the house adverts, 0 .. HouseAdCount() - 1
  int language = 0;   // language index of its texts
  int levelCount = 0;  // the number of levels the levels' advert speaks of (the game's catalogue)
  float closeAfter = 5.0f;
  float rewardAfter = 15.0f;
};

int HouseAdCount();

// Adds the overlay "HouseAd" as the topmost child of the scene's root.
Object& ShowHouseAd(Scene& scene, const HouseAdLook& look, HouseAdEvents events);

}  // namespace tav
