/*
 * Loads the advert that fits the active scene, shows it on request and acts on what the SDK
 * reports back. Showing grants nothing by itself: the level or the daily runs come only from the
 * reward handlers. SDK events pass through OnMain, which queues them for the main thread, where
 * the handlers change the profile and the scene. The way back to the menu works without an advert
 * too, whether none is loaded or one fails to show.
 */
#include "ads/ad_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/daily_allowance.h"
#include "i18n/advert_notices.h"
#include "persistence/save_system.h"
#include "common/profile.h"
#include "engine/runtime.h"

namespace tav {

AdManager::AdManager(AdUnits units)
    : unlockLevelId(std::move(units.unlockLevel)),
      returnToMenuId(std::move(units.returnToMenu)),
      rechargeDailyReactionPlatformerId(std::move(units.rechargeDaily)) {}

std::function<void()> AdManager::OnMain(void (AdManager::*handler)()) {
  Runtime* runtime = &rt();
  // Taken when the handler is bound, not when the event arrives, so an event is matched against
  // the scene that asked for the advert.
  std::uint64_t generation = runtime->sceneGeneration();
  // The SDK may call from any thread; the work is queued for the main thread and dropped if
  // this scene (and so this component) has gone by then.
  return [runtime, generation, this, handler] {
    runtime->PostToMainThread(generation, [this, handler] { (this->*handler)(); });
  };
}

void AdManager::RequireMainThread(const char* handler) const {
  if (rt().onMainThread()) return;
  std::fprintf(stderr, "AdManager::%s ran off the main thread\n", handler);
  std::abort();
}

void AdManager::Say(const std::string& text) {
  // Without a notice service the text is dropped.
  if (Notice* notice = rt().services().notice) notice->Show(text);
}

void AdManager::SayNoAdvertNow() { Say(std::string(kNoAdvertNow[Profile::LanguageOrEnglish()])); }

void AdManager::Start() {
  AdSdk* sdk = rt().services().ads;
  // With no SDK no advert is ever created: the rewarded placements answer with the no-advert
  // notice, and the return to the menu goes straight there.
  if (!sdk) return;
  sdk->Initialize([] {});
  std::string scene = rt().activeSceneName();
  if (scene == "DailyReactionTest") {
    CreateAndLoadRechargeDailyReactionPlatformerAd();
  } else if (scene == "Menu") {
    CreateAndLoadUnlockLevelAd();
  } else {
    CreateAndLoadReturnToMenuAd();
  }
}

// Counts down the wait that a failed interstitial starts; a negative value means none is running.
// From 1.5 with steps of 0.5 it goes 1.0, 0.5, 0, and the third step loads the menu.
void AdManager::Update(float dt) {
  if (showFailedWait_ < 0) return;
  rt().NeedFrameWithin(0);  // the wait counts frames
  showFailedWait_ -= dt;
  if (showFailedWait_ <= 0) {
    // Back to the idle value before the scene change, so the menu is loaded once.
    showFailedWait_ = -1;
    rt().LoadScene("Menu");
  }
}

// ---- unlock level ----

void AdManager::CreateAndLoadUnlockLevelAd() {
  AdSdk* sdk = rt().services().ads;
  if (!sdk) return;
  unlockLevelAd = sdk->CreateRewarded(unlockLevelId);
  unlockLevelAd->onLoaded = OnMain(&AdManager::HandleUnlockLevelAdLoaded);
  unlockLevelAd->onRewardEarned = OnMain(&AdManager::HandleUserEarnedUnlockLevelReward);
  unlockLevelAd->Load(AdRequest{});
}

void AdManager::ShowUnlockLevelAd(int levelId) {
  if (!IsUnlockLevelAdLoaded()) {
    SayNoAdvertNow();
    return;
  }
  // Stored before the show, because the reward event carries no level: its handler unlocks
  // whatever newLevelId holds by then.
  newLevelId = levelId;
  unlockLevelAd->Show();
  // Requests the next advert at once, so another level can be unlocked without leaving the menu.
  // Until it has loaded, a new request gets the no-advert notice.
  CreateAndLoadUnlockLevelAd();
}

bool AdManager::IsUnlockLevelAdLoaded() const { return unlockLevelAd && unlockLevelAd->IsLoaded(); }

void AdManager::HandleUnlockLevelAdLoaded() {
  RequireMainThread("HandleUnlockLevelAdLoaded");
  rt().log().Write("Loaded Unlock Level Ad");
}

void AdManager::HandleUserEarnedUnlockLevelReward() {
  RequireMainThread("HandleUserEarnedUnlockLevelReward");
  Profile::UnlockLevel(newLevelId);
  if (menu) menu->UpdateLevelBtns();
  // The menu numbers its levels from 1.
  Say(LevelUnlockedNotice(Profile::LanguageOrEnglish(), newLevelId + 1));
}

// ---- return to menu ----

void AdManager::CreateAndLoadReturnToMenuAd() {
  AdSdk* sdk = rt().services().ads;
  if (!sdk) return;
  returnToMenuAd = sdk->CreateInterstitial(returnToMenuId);
  returnToMenuAd->onLoaded = OnMain(&AdManager::HandleReturnToMenuAdLoaded);
  returnToMenuAd->onClosed = OnMain(&AdManager::HandleReturnToMenuAdClosed);
  returnToMenuAd->onShowFailed = OnMain(&AdManager::HandleReturnToMenuAdShowFailed);
  returnToMenuAd->Load(AdRequest{});
}

// Each path ends in the menu. With an advert loaded, this returns at once and the scene changes
// later, from the closed handler or after the wait for a failed show; otherwise the menu loads
// right here.
void AdManager::ShowReturnToMenuAd() {
  if (returnToMenuAd && returnToMenuAd->IsLoaded()) {
    returnToMenuAd->Show();
    return;
  }
  rt().LoadScene("Menu");
}

bool AdManager::IsReturnToMenuAdLoaded() const { return returnToMenuAd && returnToMenuAd->IsLoaded(); }

void AdManager::HandleReturnToMenuAdLoaded() {
  RequireMainThread("HandleReturnToMenuAdLoaded");
  rt().log().Write("Loaded Return To Menu Ad");
}

void AdManager::HandleReturnToMenuAdClosed() {
  RequireMainThread("HandleReturnToMenuAdClosed");
  // Only a closed advert resets the count; a return with no advert loaded leaves it as it is.
  Profile::ResetMenuVisits();
  rt().LoadScene("Menu");
}

// The counter stays: the next return from a level tries again.
void AdManager::HandleReturnToMenuAdShowFailed() {
  RequireMainThread("HandleReturnToMenuAdShowFailed");
  // Only starts the wait; Update loads the menu when it runs out.
  showFailedWait_ = kShowFailedWait;
}

// ---- recharge daily runs ----

void AdManager::CreateAndLoadRechargeDailyReactionPlatformerAd() {
  AdSdk* sdk = rt().services().ads;
  if (!sdk) return;
  rechargeDailyReactionPlatformerAd = sdk->CreateRewarded(rechargeDailyReactionPlatformerId);
  rechargeDailyReactionPlatformerAd->onLoaded = OnMain(&AdManager::HandleRechargeDailyReactionPlatformerAdLoaded);
  rechargeDailyReactionPlatformerAd->onRewardEarned =
      OnMain(&AdManager::HandleUserEarnedRechargeDailyReactionPlatformerReward);
  rechargeDailyReactionPlatformerAd->Load(AdRequest{});
}

void AdManager::ShowRechargeDailyReactionPlatformerAd() {
  if (!IsRechargeDailyReactionPlatformerAdLoaded()) {
    SayNoAdvertNow();
    return;
  }
  rechargeDailyReactionPlatformerAd->Show();
  // The advert just shown is used up, so the next recharge needs a fresh one.
  CreateAndLoadRechargeDailyReactionPlatformerAd();
}

bool AdManager::IsRechargeDailyReactionPlatformerAdLoaded() const {
  return rechargeDailyReactionPlatformerAd && rechargeDailyReactionPlatformerAd->IsLoaded();
}

void AdManager::HandleRechargeDailyReactionPlatformerAdLoaded() {
  RequireMainThread("HandleRechargeDailyReactionPlatformerAdLoaded");
  rt().log().Write("Loaded Recharge Daily Reaction Platformer Ad");
}

void AdManager::HandleUserEarnedRechargeDailyReactionPlatformerReward() {
  RequireMainThread("HandleUserEarnedRechargeDailyReactionPlatformerReward");
  Profile::RechargeDailyRuns();  // the runs are refilled; the window's start stays where it is
  // The runs are refilled even when no listener is set; only the reload and the start dialog need
  // one.
  if (dailyReactionTestUI) {
    dailyReactionTestUI->ReloadDailyReactionPlatformerData();
    dailyReactionTestUI->OpenStartModal();
  }
}

}  // namespace tav
