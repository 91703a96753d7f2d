#pragma once
// The menu: the level list with lock covers and signs, the unlock dialog, the daily test's
// summary, the settings page and the result history of one level with its progress chart.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/reward_listeners.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "menu/level_btn.h"
#include "persistence/nullable_string.h"
#include "persistence/record_types.h"

namespace tav {

class AdManager;

// One entry of a level's history.
struct Achievement {
  Achievement(std::int32_t sortingIdValue, NullableString text)
      : sortingId(sortingIdValue), achievementsText(std::move(text)) {}
  std::int32_t sortingId;
  NullableString achievementsText;
  // Negative when a1 is better (smaller), 0 when equal, positive when worse.
  static int Compare(const Achievement& a1, const Achievement& a2);
};

// The font of the history rows, in the rows' own units.
struct TextFont {
  float fontSize = 15;
  bool bold = false;
};

// What the history page shows above its rows.
struct HistorySummary {
  std::vector<Vec2> chart;  // results in the order played, 0..1 across and up (up is slower)
  float targetLine = 0;     // the target's height in the chart, 0..1, on the same scale
  int best = 0;
  int mean = 0;
  int attempts = 0;
};

// The menu's pages, dialogs and texts, made by the scene (scenes/menu_scene.cpp). Every one must
// be given.
struct MenuView {
  Object& historyPage;
  Object& historyScrollPage;  // the scrolling content of the history page; parent of its rows
  Object& settingsPage;
  Object& advertiseModal;
  Object& levelUnlockedInfo;
  Object& watchAdBtn;
  Object& breakBtn;
  Object& dailyReactionPlatformerTicketsText;
  Object& dailyReactionPlatformerHighScoreText;
  Object& advertiseLevelName;  // which level the dialog is about
  Object& historyTitle;
  Object& historyChart;       // an image with Picture::Chart: the results in played order
  Object& historyTargetLine;  // the target as a line across the chart's area (its parent),
                              // anchored to the area's lower edge
  Object& historyTargetText;
  Object& historyBestText;
  Object& historyMeanText;
  Object& historyAttemptsText;
  Object& historyEmpty;  // shown while the page has no rows
};

class Menu : public Component, public UnlockRewardListener {
 public:
  explicit Menu(const MenuView& menuView) : view(menuView) {}

  // Set in the scene.
  const MenuView view;
  AdManager* adManager = nullptr;  // made after the menu, which it reports to
  std::vector<LevelBtn*> levelBtns;
  std::vector<const Localized*> levelNames;  // every level's name in id order, for the history's CSV
  // Other parts of the menu that write texts of their own, told whenever the menu's texts are written.
  std::vector<std::function<void()>> languageFollowers;
  // Whether a page of another part of the menu is open (it closes on Escape itself).
  std::function<bool()> otherPageShown;
  TextFont textFont;
  Color textColor{0, 0, 0, 1};

  // Further texts of the scene, re-texted by CheckLanguage with the dialog's texts.
  std::vector<std::pair<Object*, const Localized*>> sceneTexts;
  // Called after the settings page is shown (the settings page hooks itself in here).
  std::function<void()> openSettings;

  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  // Bound to the scene's controls.
  void OpenLevelScene(int id);
  void OpenDailyReactionTestScene();
  void UnlockLevel();
  void CloseAdvertisementModal();
  void OpenSettingsPage();
  void CloseSettingsPage();
  void OpenHistoryPage(int levelId);
  void CloseHistoryPage();
  // Puts the shown level's history on the clipboard as CSV, with a notice.
  void CopyHistory();

  // Whether Escape (a phone's back) has something to close here: a page, a dialog, an advert.
  // With none, back leaves the game.
  bool EscapeClosesSomething() const;

  // Called by code.
  void UpdateLevelBtns() override;
  void UpdateDailyReactionPlatformerTexts();
  void CheckLanguage();

  int levelIdToUnlock() const { return levelIdToUnlock_; }
  int historyLevelId() const { return historyLevelId_; }  // the level the history page shows
  // The history rows are built only where they can be seen; this many at most exist at a time
  // for one opening of the page.
  int historyRowsBuilt() const;
  std::vector<Achievement> GetAchievements(int levelId) const;
  // The entries of one level in a history record, best first.
  static std::vector<Achievement> AchievementsOf(const AchievementsData& data, int levelId);
  // The chart and figures of a level's history; at most kChartPoints points (longer histories are
  // drawn as means of equal runs of entries).
  static HistorySummary Summarise(const AchievementsData& data, int levelId, int target);
  static constexpr int kChartPoints = 120;
  // Row layout in the rows' own units: 30 apart, 40 high, the first one 15 below the anchor point.
  static constexpr float kRowStep = 30, kRowHeight = 40, kRowWidth = 100, kFirstRow = 15;

 private:
  bool CheckLevelUnlocked(int id);
  // The label of level `id`'s button, as the player's language shows it; null for no such level.
  const Text* LevelName(int id) const;
  void CheckUnlockNewLevelBecauseOfNewRelease();
  void SyncHistoryRows();
  Object* BuildHistoryRow(int place, const Achievement& entry);
  struct HistorySet {
    std::vector<Achievement> entries;
    std::vector<std::pair<int, Object*>> built;  // place in the list, its row
  };
  std::vector<HistorySet> historySets_;
  int levelIdToUnlock_ = 0;
  int historyLevelId_ = 0;  // the level whose history the page shows
};

}  // namespace tav
