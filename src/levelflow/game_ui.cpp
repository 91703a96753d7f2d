/*
 * Runs a level scene from its start panel to its end panel. StartLevel begins a round, straight
 * away or through Countdown, which hands control back through AfterCountdown; the level reports
 * its result to EndRound or Fail. Both store the round in the attempt and lead to CheckEnd, at
 * once or after the fail notice has run out in Update, and CheckEnd either starts another round or
 * calls PrepareEnd. PrepareEnd saves the history before the progress, chooses the verdict and the
 * main button, and writes the round log, which the destructor does instead when the attempt is
 * left early.
 */
#include "levelflow/game_ui.h"

#include "common/score_service.h"
#include "i18n/score_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/ad_manager.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/level_script.h"
#include "levelflow/texts.h"
#include "common/profile.h"
#include "ui/widgets.h"
#include "persistence/menu_data.h"
#include "persistence/setting_data.h"
#include "engine/runtime.h"
#include "persistence/achievements_data.h"

namespace tav {

namespace {
// Both helpers skip a null object, so a scene that leaves a panel or label unset still runs
// through the same steps.
void Show(Object* o, bool shown) {
  if (o) o->SetShown(shown);
}
void SetLabel(Object* o, std::string_view s) {
  if (o) o->SetText(std::string(s));
}
}  // namespace

const std::vector<const Localized*>& LevelFlowTexts() {
  using namespace flowtext;
  static const std::vector<const Localized*> all = {&kContinue, &kStart, &kNext, &kRetry, &kMenu, &kBreak,
                                                    &kRedirect, &kBreakNotPossible, &kNewLevelReached,
                                                    &kCompleted, &kNotReached1, &kNotReached2, &kNewBest,
                                                    &kAllLevelsDone};
  return all;
}

// ---- Countdown ----

void Countdown::Update(float dt) {
  if (!running) return;
  // The frame that takes the time to zero or below only updates the display; the round starts on
  // the next Update, through the other branch.
  if (timeRemaining > 0) {
    timeRemaining -= dt;
    DisplayTime(timeRemaining);
  } else if (gameUI) {
    gameUI->AfterCountdown();
  }
}

void Countdown::StartCountdown() {
  timeRemaining = 3.0f;
  running = true;
}

void Countdown::DisplayTime(float timeToDisplay) {
  // Adding one before rounding down shows the second in progress: 2.5 s left gives 3.5 and shows
  // 3, 0.4 s left gives 1.4 and shows 1.
  float v = std::fmod(timeToDisplay + 1.0f, 60.0f);
  auto n = static_cast<long long>(std::floor(v));
  if (timeText) timeText->SetText(std::to_string(n));
}

// ---- GameUI ----

void GameUI::Start() {
  Show(pauseModal, false);
  if (levelScript) levelScript->gameUI = this;
  Show(startPanel, true);
  Show(endPanel, false);
  Show(redirectInfoPanel, false);
  if (countdown) countdown->object().SetShown(false);
  CheckLanguage();
  if (levelScript) {
    // The level sets its language before its description is read, so that the label gets the text
    // as it stands after that call.
    levelScript->CheckLanguage();
    SetLabel(levelDescription, levelScript->levelDescription);
  }
}

void GameUI::Update(float dt) {
  // True on one frame per fail, so the step to the next round or the end, which Fail left open, is
  // taken once.
  if (!attempt.TickFailNotice(dt)) return;
  Show(fail, false);
  CheckEnd(attempt.failLevelId());
}

GameUI::~GameUI() {
  // Only an attempt with at least one logged round and no entry written yet is kept here; it has
  // no average, since its rounds fell short of the number asked for.
  if (logBegun_ && !logWritten_ && !logged_.rounds.empty()) LogAttempt(true, std::nullopt);
}

void GameUI::StartLevel() {
  const SettingData settings = Profile::Settings();
  // CheckEnd calls this method again for each further round, so logBegun_ keeps the start time and
  // settings of the first call.
  if (!logBegun_ && RoundLog::Active()) {
    // The attempt begins with the start control: when, where in the world, and how it is set.
    logBegun_ = true;
    clock_ = rt().services().clock;
    const UtcTime now = clock_->NowUtc();
    TimeZone* zone = rt().services().timeZone;
    logged_.levelId = levelScript ? levelScript->info().id : 0;
    logged_.startedUtc = now.time_since_epoch().count();
    logged_.utcOffsetMinutes = zone ? zone->UtcOffsetMinutes(now) : 0;
    logged_.roundsAskedFor = settings.repeatTraining;
    logged_.countdown = settings.countdown;
    logged_.colourAssist = levelScript && levelScript->colourAssisted();
    logged_.target = achievementToReach;
    logged_.gameVersion = TAVRINDO_VERSION;
  }
  // Without a countdown the round starts within this call, and AfterCountdown hides the panels
  // that the countdown path hides below.
  if (!settings.countdown) {
    AfterCountdown();
    return;
  }
  if (countdown) countdown->object().SetShown(true);
  Show(startPanel, false);
  Show(endPanel, false);
  if (countdown) countdown->StartCountdown();
}

void GameUI::AfterCountdown() {
  if (levelScript) levelScript->StartNewLevel();
  if (countdown) countdown->object().SetShown(false);
  Show(startPanel, false);
  Show(endPanel, false);
}

void GameUI::ReportRound(int achievement, int levelId) {
  RoundReport* report = rt().services().rounds;
  if (!report) return;
  // The round is already in the attempt when this runs, so the count serves as its number,
  // starting at 1.
  RoundLine line{levelId, attempt.absolvedRounds(), achievement, levelScript ? levelScript->roundSeconds() : 0.0,
                 levelScript && levelScript->roundInterrupted()};
  report->Round(line);
}

void GameUI::LogRound(int achievement, int levelId, bool failed) {
  // Rounds are collected only between the start of the log's copy and its writing; after that
  // logged_ has been moved from.
  if (!logBegun_ || logWritten_) return;
  LoggedRound r;
  r.round = attempt.absolvedRounds();
  r.result = achievement;
  r.seconds = levelScript ? levelScript->roundSeconds() : 0.0;
  r.failed = failed;
  r.interrupted = levelScript && levelScript->roundInterrupted();
  if (failed) r.penalty = achievement;
  // What the round was played with: the last press before its end (a round played by keys moved
  // the focus to its answer, which takes time).
  switch (rt().input().lastDevice()) {
    case InputDevice::Touch: r.input = InputKind::Touch; break;
    case InputDevice::Mouse: r.input = InputKind::Mouse; break;
    case InputDevice::Key: r.input = InputKind::Key; break;
  }
  logged_.levelId = levelId;
  // Overwritten by each round, so the attempt as a whole carries the input of its last one.
  logged_.input = *r.input;
  logged_.rounds.push_back(r);
}

void GameUI::LogAttempt(bool abandoned, std::optional<std::int32_t> average) {
  RoundLog* log = RoundLog::Active();
  if (!log || logWritten_) return;
  // Set before the write, so the destructor does not write a finished attempt a second time as
  // abandoned.
  logWritten_ = true;
  // A clock set back during the attempt could give an end before the start; the later of the two
  // is kept, and without a clock the end equals the start.
  logged_.endedUtc = std::max(logged_.startedUtc, clock_ ? static_cast<std::int64_t>(clock_->NowUtc().time_since_epoch().count())
                                                         : logged_.startedUtc);
  logged_.abandoned = abandoned;
  logged_.result = average;
  // Judged against the target noted when the attempt began. Lower is better: with a target of 90,
  // an average of 90 passes and 91 does not. No average means not passed.
  logged_.passed = average && Attempt::Reached(*average, logged_.target);
  logged_.historyIndex = abandoned ? std::nullopt : historyIndex_;
  // After the last round, so that no round's time waits for it.
  log->Write(std::move(logged_));
}

void GameUI::EndRound(int achievement, int levelId) {
  // The attempt takes the round first, because the two calls below read its round count as this
  // round's number. CheckEnd comes last, since it may start the next round or close the log.
  attempt.EndRound(achievement);
  LogRound(achievement, levelId, false);
  ReportRound(achievement, levelId);
  CheckEnd(levelId);
}

void GameUI::Fail(int achievement, int levelId) {
  // The penalty is stored at once, but CheckEnd is left to Update, so the next round cannot start
  // while the notice is showing.
  attempt.Fail(achievement, levelId);
  LogRound(achievement, levelId, true);
  ReportRound(achievement, levelId);
  Show(fail, true);
}

bool GameUI::OfferEndLine(EndLineKind kind, std::string text) {
  // Kinds compare by their order in the enum, where a smaller value ranks higher. With NewBest in
  // the slot, a Badge is refused, another NewBest replaces the text, and Finale takes over.
  if (endLineKind_ && *endLineKind_ < kind) return false;
  endLineKind_ = kind;
  SetLabel(endLineText, text);
  // The layout runs only when the strip goes from hidden to shown; replacing the text of a visible
  // strip leaves it alone.
  if (endLine && !endLine->shownSelf()) {
    endLine->SetShown(true);
    if (layOutEndPanel) layOutEndPanel();
  }
  return true;
}

void GameUI::CheckEnd(int levelId) {
  // The repetitions are read afresh after every round. Set to 3, the first two rounds lead to
  // StartLevel and the third to PrepareEnd.
  if (attempt.RoundsLeft(Profile::Settings().repeatTraining)) {
    StartLevel();
  } else {
    PrepareEnd(levelId);
  }
}

void GameUI::Pause() {
  if (levelScript) levelScript->Pause();
  Show(pauseModal, true);
  // Where the level allows no break, the dialog explains this in place of the continue button;
  // exactly one of the two is shown.
  if (levelScript && levelScript->breakPossible) {
    Show(breakNotPossible, false);
    Show(breakContinueBtn, true);
  } else {
    Show(breakNotPossible, true);
    SetLabel(breakNotPossible, breakNotPossibleText);
    Show(breakContinueBtn, false);
  }
}

void GameUI::PauseEnd() {
  if (levelScript) levelScript->PauseEnd();
  Show(pauseModal, false);
}

void GameUI::PrepareEnd(int levelId) {
  // The settings page keeps repetitions within 3..20, and so does the record's loader.
  const std::int32_t average = attempt.Average(Profile::Settings().repeatTraining);
  const std::string text = ResultText(average);
  Show(endPanel, true);
  SetLabel(endPanelInfoText, text);
  // The history first; where it could not be saved (a full disk), the progress is not saved
  // either, so a level never shows as done without the result that did it.
  const bool kept = SaveAchievementsData(text, average, levelId);
  // A new best: quicker than every earlier finished attempt of the level (a first has none).
  if (kept && earlierBest_ && average < *earlierBest_) {
    OfferEndLine(EndLineKind::NewBest,
                 FillIn(flowtext::kNewBest[Profile::LanguageOrEnglish()], "{t}", ResultText(*earlierBest_ - average)));
  }
  const bool reached = Attempt::Reached(average, achievementToReach);
  // The order of the conditions matters: UnlockNewLevel changes the saved progress, so it must not
  // run after a missed target or an unsaved history. It takes the id after the passed one, so
  // passing level 4 hands over 5.
  const bool newlyUnlocked = reached && kept && UnlockNewLevel(levelId + 1);
  switch (Attempt::Judge(average, achievementToReach, newlyUnlocked)) {
    case Attempt::Verdict::NewLevelReached: SetLabel(achievementInfo, newLevelReached); break;
    case Attempt::Verdict::Completed: SetLabel(achievementInfo, completedLevelButNotNewLevelUnlocked); break;
    case Attempt::Verdict::NotReached:
      SetLabel(achievementInfo, newLevelNotReachedPart1 + ResultText(achievementToReach) + newLevelNotReachedPart2);
      break;
  }
  // Has to run before ChooseMainEndButton, which reads the enabled state set here, and after the
  // unlocking, so that a level just opened counts.
  CheckNextBtnInteractable(levelId + 1);
  ChooseMainEndButton(reached);
  // The attempt that made every level done ends the game: the finale takes the extra line.
  if (completedGame_) OfferEndLine(EndLineKind::Finale, std::string(flowtext::kAllLevelsDone[Profile::LanguageOrEnglish()]));
  // Needs the history index that SaveAchievementsData noted, so it comes after the save.
  LogAttempt(false, average);
  // A badge the attempt earned (a level passed, a family's result well past its target, a
  // hundredth attempt, ...) takes the slot unless the finale or a new best holds it.
  if (kept && earnBadges) {
    const UtcTime now = rt().services().clock->NowUtc();
    TimeZone* zone = rt().services().timeZone;
    const std::string line = earnBadges(now.time_since_epoch().count(), zone ? zone->UtcOffsetMinutes(now) : 0);
    if (!line.empty()) OfferEndLine(EndLineKind::Badge, line);
  }
  // Where the attempt stands among the group's players, when the player compares: the end
  // panel's slot shows it when the answer comes (a retry or the menu drops it).
  if (ScoreService* scores = ScoreService::Active(); scores && kept)
    scores->SubmitLevel(levelId, average, attempt.roundAchievements(), rt().services().clock->NowUtc(),
                        [this](const LevelStanding& s) {
                          OfferEndLine(EndLineKind::Standing,
                                       scoretext::FasterThanLine(s.fasterThan, s.players, Profile::LanguageOrEnglish()));
                        });
}

bool GameUI::SaveAchievementsData(const std::string& achievementsText, int achievementsSortingId, int levelId) {
  return Profile::ChangeHistory([&](AchievementsData& data) {
    earlierBest_.reset();
    // The scan runs before this attempt is appended, otherwise its own result would count as an
    // earlier best. The two arrays are matched by index, and stopping at the shorter one keeps a
    // record with unequal lengths within bounds.
    for (std::size_t i = 0; i < data.levelIds.size() && i < data.achievementsSortingIds.size(); ++i)
      if (data.levelIds[i] == levelId && (!earlierBest_ || data.achievementsSortingIds[i] < *earlierBest_))
        earlierBest_ = data.achievementsSortingIds[i];
    data.achievementsTexts = AddItemToArray(data.achievementsTexts, achievementsText);
    data.achievementsSortingIds = AddItemToArray(data.achievementsSortingIds, achievementsSortingId);
    data.levelIds = AddItemToArray(data.levelIds, levelId);
    // The entry the round log links this attempt to (a save that did not happen leaves a link
    // the next start's reconciling takes back).
    historyIndex_ = static_cast<std::int64_t>(data.levelIds.size()) - 1;
  });
}

bool GameUI::UnlockNewLevel(int newLevelId) {
  return Profile::ChangeProgress([&](MenuData& data) {
    // Taken before Unlock adds the passed level, so completedGame_ is true only for the pass that
    // completes the set, not for replays afterwards.
    const bool doneBefore = Attempt::AllDone(data.levelsDone, levelAmount);
    const bool opened = Attempt::Unlock(data.levelsDone, data.levelsUnlocked, newLevelId - 1, levelAmount);
    completedGame_ = !doneBefore && Attempt::AllDone(data.levelsDone, levelAmount);
    return opened;
  });
}

void GameUI::CheckNextBtnInteractable(int nextLevelId) {
  const bool unlocked = Profile::LevelUnlocked(nextLevelId);
  if (nextButton && nextButton->control) nextButton->control->enabled = unlocked;
  // This panel is the counterpart of the enabled state: it shows while the next level is locked.
  Show(nextButtonPanel, !unlocked);
}

void GameUI::ChooseMainEndButton(bool reached) {
  const bool nextOpen = nextButton && nextButton->control && nextButton->control->enabled;
  // A pass alone is not enough: if the next level is not open, Retry becomes the main button.
  mainEndButton_ = reached && nextOpen ? nextButton : retryControl;
  // Return presses the main one, as a tap would.
  for (Object* b : {nextButton, retryControl}) {
    if (!b) continue;
    ui::SetButtonKind(*b, b == mainEndButton_ ? ui::ButtonKind::Primary : ui::ButtonKind::Secondary);
    // The other button's keys are emptied, so Return never belongs to both.
    if (b->control) b->control->keys = b == mainEndButton_ ? std::vector<std::string>{"Return"} : std::vector<std::string>{};
  }
}

void GameUI::Retry() { rt().LoadScene(rt().activeSceneName()); }

// Relies on the build order, where level id n sits at index n + 2, so the following scene is the
// next level.
void GameUI::Next() { rt().LoadScene(rt().activeSceneIndex() + 1); }

void GameUI::Menu() { CheckInterstitialBeforeReturnToMenu(); }

void GameUI::MenuWithoutAdvertisementLogic() { rt().LoadScene("Menu"); }

void GameUI::CheckInterstitialBeforeReturnToMenu() {
  // Counts the visit as well as asking whether an advert is due, so it must run once per return to
  // the menu.
  const Profile::MenuVisit visit = Profile::CountMenuVisit();
  rt().log().Write(std::to_string(visit.adFrequency));
  if (!visit.advertDue) {
    rt().LoadScene("Menu");
    return;
  }
  // The notice takes the place of the dialog the player left from, so no card peeks out behind it.
  Show(pauseModal, false);
  Show(endPanel, false);
  Show(redirectInfoPanel, true);
  // With an ad manager the way to the menu is left to it; without one the scene is loaded here, or
  // the player would stay on the notice.
  if (adManager) {
    adManager->ShowReturnToMenuAd();
  } else {
    rt().LoadScene("Menu");
  }
}

void GameUI::CheckLanguage() {
  const std::optional<int> lang = Profile::Language();
  // With no language stored, the labels and texts stay as they are.
  if (!lang) return;
  int l = *lang;
  using namespace flowtext;
  SetLabel(continueButton, kContinue[l]);
  SetLabel(startButton, kStart[l]);
  SetLabel(nextButtonText, kNext[l]);
  SetLabel(retryButton, kRetry[l]);
  for (Object* o : menuButton) SetLabel(o, kMenu[l]);
  for (Object* o : breakButton) SetLabel(o, kBreak[l]);
  SetLabel(redirectionPanelInfoText, kRedirect[l]);
  // These five are kept as strings because Pause and PrepareEnd put them into labels later.
  breakNotPossibleText = kBreakNotPossible[l];
  newLevelReached = kNewLevelReached[l];
  completedLevelButNotNewLevelUnlocked = kCompleted[l];
  newLevelNotReachedPart1 = kNotReached1[l];
  newLevelNotReachedPart2 = kNotReached2[l];
}

std::vector<NullableString> GameUI::AddItemToArray(const std::vector<NullableString>& array, const NullableString& item) {
  // Works on a copy and leaves the argument untouched, so the caller has to assign the result
  // back.
  std::vector<NullableString> list(array.begin(), array.end());
  list.push_back(item);
  return list;
}

std::vector<std::int32_t> GameUI::AddItemToArray(const std::vector<std::int32_t>& array, std::int32_t item) {
  std::vector<std::int32_t> list(array.begin(), array.end());
  list.push_back(item);
  return list;
}

void Countdown::ListBindings(Bindings& b) const {
  b.Field("gameUI", gameUI);
  b.Field("timeText", timeText);
}

void GameUI::ListBindings(Bindings& b) const {
  b.Field("levelScript", levelScript);
  b.Field("pauseModal", pauseModal);
  b.Field("breakNotPossible", breakNotPossible);
  b.Field("breakContinueBtn", breakContinueBtn);
  b.Field("startPanel", startPanel);
  b.Field("endPanel", endPanel);
  b.Field("redirectInfoPanel", redirectInfoPanel);
  b.Field("countdown", countdown);
  b.Field("levelDescription", levelDescription);
  b.Field("endPanelInfoText", endPanelInfoText);
  b.Field("achievementInfo", achievementInfo);
  b.Field("redirectionPanelInfoText", redirectionPanelInfoText);
  b.List("menuButton", menuButton);
  b.List("breakButton", breakButton);
  b.Field("continueButton", continueButton);
  b.Field("startButton", startButton);
  b.Field("nextButtonText", nextButtonText);
  b.Field("nextButtonPanel", nextButtonPanel);
  b.Field("nextButton", nextButton);
  b.Field("retryButton", retryButton);
  b.Field("adManager", adManager);
  b.Field("fail", fail);
  b.Field("retryControl", retryControl);
  b.Field("endLine", endLine);
  b.Field("endLineText", endLineText);
  // A std::function is not a pointer, so its address stands for a layout that is set and nullptr
  // for an empty one.
  b.Field("layOutEndPanel", layOutEndPanel ? &layOutEndPanel : nullptr);
  // Listed only when the amount differs from the catalogue's, and then as a null field.
  if (levelAmount != kLevelAmount) b.Field("levelAmount", nullptr);
}

}  // namespace tav
