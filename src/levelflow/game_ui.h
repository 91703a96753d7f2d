#pragma once
// The level controller: start panel, countdown, rounds, fail notice, pause dialog, evaluation of
// the attempt, history, unlocking and the way out (retry, next, menu).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "levelflow/attempt.h"
#include "levelflow/catalogue.h"
#include "persistence/round_log.h"
#include "persistence/nullable_string.h"
#include "persistence/record_types.h"

namespace tav {

class LevelScript;
class AdManager;
class GameUI;

class Countdown : public Component {
 public:
  GameUI* gameUI = nullptr;
  Object* timeText = nullptr;
  float timeRemaining = 3.0f;
  bool running = false;

  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;
  void StartCountdown();
  void DisplayTime(float timeToDisplay);
};

// The end panel has one extra line under the result, and the features that have something to
// say there offer it; the first kind in this order wins, whatever the order of the offers.
enum class EndLineKind { Finale, NewBest, Badge, Standing };

class GameUI : public Component {
 public:
  // Set in the scene.
  LevelScript* levelScript = nullptr;
  Object* pauseModal = nullptr;
  Object* breakNotPossible = nullptr;
  Object* breakContinueBtn = nullptr;
  Object* startPanel = nullptr;
  Object* endPanel = nullptr;
  Object* redirectInfoPanel = nullptr;
  Countdown* countdown = nullptr;
  Object* levelDescription = nullptr;
  Object* endPanelInfoText = nullptr;
  Object* achievementInfo = nullptr;
  Object* redirectionPanelInfoText = nullptr;
  std::vector<Object*> menuButton;
  std::vector<Object*> breakButton;
  Object* continueButton = nullptr;
  Object* startButton = nullptr;
  Object* nextButtonText = nullptr;
  Object* nextButtonPanel = nullptr;
  Object* nextButton = nullptr;
  Object* retryButton = nullptr;
  int levelAmount = kLevelAmount;
  AdManager* adManager = nullptr;
  Object* fail = nullptr;
  // The end panel's extra line: a strip under the result with its text, hidden while nothing is
  // offered, and the panel's layout, run again when the strip shows or hides.
  // The retry control itself (retryButton is its label): it and the next control take turns as
  // the end panel's main control.
  Object* retryControl = nullptr;
  Object* endLine = nullptr;
  Object* endLineText = nullptr;
  std::function<void()> layOutEndPanel;
  // Keeps the badges a finished attempt has earned (at UTC second, offset) and gives the end
  // panel's line for them, empty for none. The scene sets it where a round log is kept.
  std::function<std::string(std::int64_t, int)> earnBadges;

  // The attempt: its rounds, its fail notice and its rules.
  Attempt attempt;
  int achievementToReach = 0;
  std::string breakNotPossibleText;
  std::string newLevelReached;
  std::string completedLevelButNotNewLevelUnlocked;
  std::string newLevelNotReachedPart1;
  std::string newLevelNotReachedPart2;

  // An attempt left with rounds done (the menu, a retry, the game closed) keeps them in the
  // round log, marked abandoned.
  ~GameUI() override;
  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  // Called by the level.
  void EndRound(int achievement, int levelId);
  void Fail(int achievement, int levelId);
  void SetAchievementToReach(int value) { achievementToReach = value; }
  // A line for the end panel's slot (already in the player's language). It shows unless a line of
  // an earlier kind is there; a line of the same kind replaces the one there. True when it shows.
  bool OfferEndLine(EndLineKind kind, std::string text);
  // The end panel's main control, filled, which Return presses: Next after a pass that leaves
  // it open, Retry otherwise; the other is drawn as a secondary one.
  Object* mainEndButton() const { return mainEndButton_; }
  // The kind of the line the slot shows, if any.
  std::optional<EndLineKind> endLineKind() const { return endLineKind_; }

  // Bound to the scene's controls.
  void StartLevel();
  void Pause();
  void PauseEnd();
  void Menu();
  void MenuWithoutAdvertisementLogic();
  void Retry();
  void Next();
  void AfterCountdown();

  // Internal steps, public for the tests.
  void CheckEnd(int levelId);
  void PrepareEnd(int levelId);
  // False when the history could not be saved; the attempt then saves no progress either.
  bool SaveAchievementsData(const std::string& achievementsText, int achievementsSortingId, int levelId);
  bool UnlockNewLevel(int newLevelId);
  void CheckNextBtnInteractable(int nextLevelId);
  // Makes Next the end panel's main control after a pass that leaves it open, else Retry.
  void ChooseMainEndButton(bool reached);
  void CheckInterstitialBeforeReturnToMenu();
  void CheckLanguage();
  // The history's string array holds nullable strings, as its file may.
  static std::vector<NullableString> AddItemToArray(const std::vector<NullableString>& array, const NullableString& item);
  static std::vector<std::int32_t> AddItemToArray(const std::vector<std::int32_t>& array, std::int32_t item);

 private:
  // The round line for --report-rounds, when asked for.
  void ReportRound(int achievement, int levelId);
  // The round log's copy of the attempt: begun with its first round, written once, after its
  // last round or when it is left.
  void LogRound(int achievement, int levelId, bool failed);
  void LogAttempt(bool abandoned, std::optional<std::int32_t> average);
  LoggedAttempt logged_;
  bool logBegun_ = false;
  bool logWritten_ = false;
  std::optional<std::int64_t> historyIndex_;
  std::optional<EndLineKind> endLineKind_;
  std::optional<std::int32_t> earlierBest_;  // the level's best before this attempt, from the history
  Object* mainEndButton_ = nullptr;
  bool completedGame_ = false;  // this attempt's pass made every level done
  Clock* clock_ = nullptr;  // kept for the write when the scene ends
};

}  // namespace tav
