#pragma once
// The daily test screen: the start dialog with the runs left and the record, the end dialog after
// a run, the break dialog and the dialog with the time until the runs come back, from which an
// advert can refill them. It consumes a run when one starts.

#include <functional>
#include <vector>

#include "ads/reward_listeners.h"
#include "daily/platformer.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "persistence/daily_platformer_data.h"

namespace tav {

class AdManager;

// The screen's dialogs and texts, made by the scene (scenes/daily_scene.cpp). Every one must be
// given, but the key hint, which exists only where there is a keyboard.
struct DailyTestView {
  Object& gameStartModal;
  std::vector<std::reference_wrapper<Object>> menuTexts;  // the menu buttons' labels
  Object& pauseText;
  Object& resumeGameText;
  Object& stopGameText;
  Object& okayText;
  Object& menuModalTicketsText;
  Object& menuModalHighScoreText;
  Object& gameEndModal;
  Object& yourResult;
  Object& yourResultInfo;
  Object& best;
  Object& bestInfo;
  Object& newHighscore;
  Object& todayRank;  // the run's rank among the group today, when comparing
  Object& breakModal;
  Object& timeTillChargingModal;
  Object& timeTillChargingLabel;
  Object& timeTillChargingInfo;
  Object& backText;
  Object& rechargeImage;
  Object& rechargeText;
  // The frame's own texts around the dialogs (title, hint, captions, the start button).
  Object& titleText;
  Object& hintText;
  Object* keyHintText;  // the keys, on a desktop only (null where there is no keyboard)
  Object& ticketsCaption;
  Object& highScoreCaption;
  Object& startButton;  // secondary, with the time till charging on it, while no run is left
  Object& startText;
  Object& breakTitle;
};

class DailyReactionTestUI : public Component, public RechargeRewardListener {
 public:
  DailyReactionTestUI(const DailyTestView& screenView, Game& run) : view(screenView), game(run) {}

  // Set in the scene.
  const DailyTestView view;
  Game& game;
  AdManager* adManager = nullptr;  // made after the screen, which it reports to
  DailyReactionPlatformerData drpData;

  // The recharge button's ink while the refill is available, and once it has been used.
  static constexpr Color kRechargeAvailable{0, 0, 0, 1};
  static constexpr Color kRechargeUsed{0.6f, 0.6f, 0.6f, 1};

  void Start() override;
  void Update(float dt) override;

  void StartGame();
  void Break();
  void ContinueAfterBreak();
  void Menu();
  void WatchRechargeAd();
  void OpenStartModal() override;
  void OpenTimeTillChargingModal();
  void EndGame(bool newRecord, int oldRecord);
  // The group's score service placed the run that just ended (its end dialog shows it).
  void ShowTodayRank(int rank, int players);
  // A badge the run earned: the dialog's extra line, which a rank coming later leaves to it.
  void ShowBadgeLine(const std::string& line);
  void ReloadDailyReactionPlatformerData() override;
  void CheckLanguage();

  // Whether one of the four dialogs is shown (none is during a run).
  bool AnyModalShown() const;

 private:
  void ShowOnly(const Object* modal);  // null: none
  void RefreshTimeTillCharging();
  // The start button as the runs left say: the main control with "Start", or, with none left, a
  // secondary one that says when the next run comes (it still opens the time-till-charging dialog).
  void RefreshStartButton();
  bool badgeShown_ = false;  // the end dialog's extra line holds a badge
};

const std::vector<const Localized*>& DailyTestTexts();

}  // namespace tav
