#pragma once
// The daily test screen: the start dialog with the runs left and the record, the end dialog after
// a run, the break dialog and the dialog with the time until the runs come back, from which an
// advert can refill them. It consumes a run when one starts.

#include <vector>

#include "ads/reward_listeners.h"
#include "daily/platformer.h"
#include "engine/runtime.h"
#include "i18n/language.h"
#include "persistence/records.h"

namespace tav {

class AdManager;

class DailyReactionTestUI : public Component, public RechargeRewardListener {
 public:
  Object* gameStartModal = nullptr;
  std::vector<Object*> menuTexts;
  Object* pauseText = nullptr;
  Object* resumeGameText = nullptr;
  Object* stopGameText = nullptr;
  Object* okayText = nullptr;
  Object* menuModalTicketsText = nullptr;
  Object* menuModalHighScoreText = nullptr;
  Object* gameEndModal = nullptr;
  Object* yourResult = nullptr;
  Object* yourResultInfo = nullptr;
  Object* best = nullptr;
  Object* bestInfo = nullptr;
  Object* newHighscore = nullptr;
  Object* breakModal = nullptr;
  Object* timeTillChargingModal = nullptr;
  Object* timeTillChargingLabel = nullptr;
  Object* timeTillChargingInfo = nullptr;
  Object* backText = nullptr;
  Object* rechargeImage = nullptr;
  Object* rechargeText = nullptr;
  Game* game = nullptr;
  AdManager* adManager = nullptr;
  DailyReactionPlatformerData drpData;

  // The frame's own texts around the dialogs (title, hint, captions, the start button).
  Object* titleText = nullptr;
  Object* hintText = nullptr;
  Object* keyHintText = nullptr;  // the keys, on a desktop only (null where there is no keyboard)
  Object* ticketsCaption = nullptr;
  Object* highScoreCaption = nullptr;
  Object* startText = nullptr;
  Object* breakTitle = nullptr;

  // The recharge button's ink while the refill is available, and once it has been used.
  static constexpr Color kRechargeAvailable{0, 0, 0, 1};
  static constexpr Color kRechargeUsed{0.6f, 0.6f, 0.6f, 1};

  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  void StartGame();
  void Break();
  void ContinueAfterBreak();
  void Menu();
  void WatchRechargeAd();
  void OpenStartModal() override;
  void OpenTimeTillChargingModal();
  void EndGame(bool newRecord, int oldRecord);
  void ReloadDailyReactionPlatformerData() override;
  void CheckLanguage();

  // Whether one of the four dialogs is shown (none is during a run).
  bool AnyModalShown() const;

 private:
  void ShowOnly(Object* modal);
  void RefreshTimeTillCharging();
};

const std::vector<const Localized*>& DailyTestTexts();

}  // namespace tav
