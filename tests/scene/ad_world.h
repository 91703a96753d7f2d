#pragma once
// A headless game with the offline advert SDK (no load delay), the real scene registry and a
// fresh data directory, for the advert and settings tests.

#include <functional>
#include <memory>
#include <string>

#include "ads/offline_ad_sdk.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/test_support.h"

namespace tav::testing {

inline OfflineAdOptions InstantAds() {
  OfflineAdOptions o;
  o.levelCount = kLevelAmount;
  o.loadDelaySeconds = 0;
  o.interstitialCloseAfter = 5;
  o.rewardAfter = 15;
  return o;
}

class AdWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit AdWorld(OfflineAdOptions options = InstantAds()) {
    SaveSystem::ResetForTests(dir.str());
    auto sdk = std::make_unique<OfflineAdSdk>(std::move(options));
    ads = sdk.get();
    platform.ads = std::move(sdk);
    rt = std::make_unique<Runtime>(platform.services());
    ads->Attach(*rt);
    RegisterScenes(*rt);
  }
  ~AdWorld() {
    ads->Shutdown();
    rt.reset();
  }
  AdWorld(const AdWorld&) = delete;
  AdWorld& operator=(const AdWorld&) = delete;

  // One frame, after the loads that are due have reported (as the headless host does).
  void Step(float dt = kDt) {
    ads->WaitForDueLoads();
    rt->Step(dt);
  }
  void Run(float seconds) {
    double end = rt->gameTime() + seconds - 1e-6;
    while (rt->gameTime() < end) Step();
  }
  void Load(const std::string& scene) {
    rt->LoadScene(scene);
    Step();
    Step();  // the placement's load has reported
  }
  // A name anywhere in the scene, or a path from the root ("HouseAd/CloseButton").
  Object* Find(const std::string& name) {
    if (name.find('/') == std::string::npos) return rt->FindObject(name);
    return rt->activeScene() ? rt->activeScene()->root().FindPath(name) : nullptr;
  }
  Object& Get(const std::string& name) {
    Object* o = Find(name);
    if (!o) throw std::runtime_error("no object " + name + " in " + rt->activeSceneName());
    return *o;
  }
  // Down and up at the object's centre within one frame, as a quick tap.
  void QueueTap(Object& o) {
    Vec2 at = CanvasCentre(o);
    rt->input().QueuePointer({PointerEvent::Type::Down, at, 0});
    rt->input().QueuePointer({PointerEvent::Type::Up, at, 0});
  }
  // A tap as a player makes it: once a dialog that has just shown takes presses.
  void Tap(Object& o) {
    for (int i = 0; i < 600 && rt->PressHeld(o); ++i) Step();
    QueueTap(o);
    Step();
  }
  void Tap(const std::string& name) { Tap(Get(name)); }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : platform.recorder.logLines)
      if (l == line) ++n;
    return n;
  }

  TempDir dir;
  HeadlessPlatform platform;
  OfflineAdSdk* ads = nullptr;
  std::unique_ptr<Runtime> rt;
};

}  // namespace tav::testing
