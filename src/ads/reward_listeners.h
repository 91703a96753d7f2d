#pragma once
// What a rewarded advert calls back on the screen that offered it. The screens implement these
// and the advert manager holds them, so a screen needs only this header to be told of a reward.

namespace tav {

// What the unlock reward calls on the menu.
class UnlockRewardListener {
 public:
  virtual ~UnlockRewardListener() = default;
  virtual void UpdateLevelBtns() = 0;
};

// What the recharge reward calls on the daily test screen.
class RechargeRewardListener {
 public:
  virtual ~RechargeRewardListener() = default;
  virtual void ReloadDailyReactionPlatformerData() = 0;
  virtual void OpenStartModal() = 0;
};

}  // namespace tav
