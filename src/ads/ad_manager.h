#pragma once
// The three advert placements: unlock a level (menu), recharge the daily runs (daily test) and
// the interstitial on the way back from a level to the menu. One placement per scene, chosen by
// the active scene's name when the scene starts.

#include <memory>
#include <string>

#include "ads/reward_listeners.h"
#include "common/build_settings.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace tav {

// The ad-unit identifiers of the three placements (settings of the build).
struct AdUnits {
  std::string unlockLevel{build::kUnlockLevelAdUnit};
  std::string returnToMenu{build::kReturnToMenuAdUnit};
  std::string rechargeDaily{build::kRechargeDailyAdUnit};
};

class AdManager : public Component {
 public:
  explicit AdManager(AdUnits units = {});

  UnlockRewardListener* menu = nullptr;                   // set in the menu scene
  RechargeRewardListener* dailyReactionTestUI = nullptr;  // set in the daily test scene
  std::shared_ptr<Advert> unlockLevelAd;
  std::string unlockLevelId;
  std::shared_ptr<Advert> returnToMenuAd;
  std::string returnToMenuId;
  std::shared_ptr<Advert> rechargeDailyReactionPlatformerAd;
  std::string rechargeDailyReactionPlatformerId;
  int newLevelId = 0;

  void Start() override;
  void Update(float dt) override;

  void CreateAndLoadUnlockLevelAd();
  void ShowUnlockLevelAd(int levelId);
  bool IsUnlockLevelAdLoaded() const;
  void HandleUnlockLevelAdLoaded();
  void HandleUserEarnedUnlockLevelReward();

  void CreateAndLoadReturnToMenuAd();
  void ShowReturnToMenuAd();
  bool IsReturnToMenuAdLoaded() const;
  void HandleReturnToMenuAdLoaded();
  void HandleReturnToMenuAdClosed();

  void CreateAndLoadRechargeDailyReactionPlatformerAd();
  void ShowRechargeDailyReactionPlatformerAd();
  bool IsRechargeDailyReactionPlatformerAdLoaded() const;
  void HandleRechargeDailyReactionPlatformerAdLoaded();
  void HandleUserEarnedRechargeDailyReactionPlatformerReward();

  // An interstitial the SDK failed to show: the player still reaches the menu, after this wait
  // (with the redirect notice up), and the visit counter stays, so the next return tries again.
  static constexpr float kShowFailedWait = 1.5f;
  void HandleReturnToMenuAdShowFailed();

 private:
  // Binds an SDK event to a handler that runs on the main thread, while this scene lives.
  std::function<void()> OnMain(void (AdManager::*handler)());
  // Every handler starts here: one that runs off the main thread stops the game with a message.
  void RequireMainThread(const char* handler) const;
  // A notice to the player; the rewarded placements say when there is no advert to show, and
  // which level an advert has unlocked.
  void Say(const std::string& text);
  void SayNoAdvertNow();
  float showFailedWait_ = -1;
};

}  // namespace tav
