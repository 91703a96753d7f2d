#include "menu/menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/ad_manager.h"
#include "common/daily_allowance.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "menu/history_csv.h"
#include "menu/menu_texts.h"
#include "persistence/save_system.h"
#include "common/profile.h"
#include "persistence/menu_data.h"
#include "persistence/setting_data.h"
#include "engine/runtime.h"

namespace tav {

const std::vector<const Localized*>& MenuTexts() {
  using namespace menutext;
  static const std::vector<const Localized*> all = [] {
    std::vector<const Localized*> v = {&kLevelUnlockedInfo, &kWatchAd, &kCancel, &kDailyTitle, &kRunsLeft,
                                       &kBestRun, &kPlay, &kLevelsHeader, &kSettings, &kResults, &kBest, &kMean,
                                       &kAttempts, &kNoResults, &kClose, &kCopy, &kHistoryCopied,
                                       &kHistoryCopyFailed};
    return v;
  }();
  return all;
}

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Rows of a page that shows `rows` entries need this much content below its anchor point.
float ContentHalfHeight(size_t rows) {
  return Menu::kRowStep * static_cast<float>(rows) + Menu::kRowHeight / 2;
}

}  // namespace

int Achievement::Compare(const Achievement& a1, const Achievement& a2) {
  if (a1.sortingId < a2.sortingId) return -1;
  if (a1.sortingId > a2.sortingId) return 1;
  return 0;
}

// ---- scene start ----

void Menu::Start() {
  view.historyPage.SetShown(false);
  view.settingsPage.SetShown(false);
  view.advertiseModal.SetShown(false);
  if (adManager) adManager->menu = this;
  CheckUnlockNewLevelBecauseOfNewRelease();
  UpdateDailyReactionPlatformerTexts();
  UpdateLevelBtns();
  CheckLanguage();
}

void Menu::Update(float) {
  if (view.historyPage.ShownInHierarchy()) SyncHistoryRows();
}

bool Menu::EscapeClosesSomething() const {
  Object* advert = rt().FindObject("HouseAd");
  if (advert && advert->ShownInHierarchy()) return true;
  return view.advertiseModal.shownSelf() || view.historyPage.shownSelf() || view.settingsPage.shownSelf() ||
         (otherPageShown && otherPageShown());
}

void Menu::CheckUnlockNewLevelBecauseOfNewRelease() {
  Profile::CatchUpUnlocks(static_cast<int>(levelBtns.size()));
}

void Menu::UpdateLevelBtns() {
  MenuData data = SaveSystem::LoadMenuData();
  for (int i = 0; i < static_cast<int>(levelBtns.size()); ++i) {
    LevelBtn* btn = levelBtns[static_cast<size_t>(i)];
    if (Contains(data.levelsUnlocked, i)) {
      btn->HidePanel();
      btn->SetSign(Contains(data.levelsDone, i) ? LevelBtnSign::CHECKMARK : LevelBtnSign::NONE);
    } else {
      btn->ShowPanel();
      btn->SetSign(LevelBtnSign::AD);
    }
  }
  // After the unlock reward the dialog would still say the level is locked: it closes.
  if (view.advertiseModal.shownSelf() && Contains(data.levelsUnlocked, levelIdToUnlock_))
    view.advertiseModal.SetShown(false);
}

void Menu::UpdateDailyReactionPlatformerTexts() {
  // Read only: the refill found here is saved by whoever saves the record next.
  DailyReactionPlatformerData data = LoadDailyRecord(rt().log(), rt().services().clock->NowUtc());
  CheckIfRunsCanBeRecharged(data, rt().services().clock->NowUtc());
  view.dailyReactionPlatformerTicketsText.SetText(std::to_string(data.runsLeft));
  view.dailyReactionPlatformerHighScoreText.SetText(TimerFormatter::Format(data.recordInSeconds));
}

void Menu::CheckLanguage() {
  NullableString language = Profile::Settings().language;
  if (std::optional<int> lang = LanguageIndex(language)) {
    // "pt" and "pt-br" share the dialog's texts.
    int set = *lang == kPtBr ? kPt : *lang;
    view.levelUnlockedInfo.SetText(std::string(menutext::kLevelUnlockedInfo[set]));
    view.watchAdBtn.SetText(std::string(menutext::kWatchAd[set]));
    view.breakBtn.SetText(std::string(menutext::kCancel[set]));
    for (auto& [object, text] : sceneTexts) object->SetText(std::string((*text)[*lang]));
  }
  for (LevelBtn* btn : levelBtns) btn->CheckLanguage(language);
  for (const auto& follow : languageFollowers) follow();
}

// ---- levels and the unlock dialog ----

void Menu::OpenLevelScene(int id) {
  if (CheckLevelUnlocked(id)) rt().LoadScene("Level" + std::to_string(LevelNumber(id)));
}

bool Menu::CheckLevelUnlocked(int id) {
  MenuData data = SaveSystem::LoadMenuData();
  if (Contains(data.levelsUnlocked, id)) return true;
  view.advertiseModal.SetShown(true);
  levelIdToUnlock_ = id;
  if (const Text* name = LevelName(id)) view.advertiseLevelName.SetText(name->text);
  return false;
}

void Menu::UnlockLevel() {
  if (adManager) adManager->ShowUnlockLevelAd(levelIdToUnlock_);
}

void Menu::CloseAdvertisementModal() { view.advertiseModal.SetShown(false); }

const Text* Menu::LevelName(int id) const {
  if (id < 0 || id >= static_cast<int>(levelBtns.size())) return nullptr;
  const Object& label = levelBtns[static_cast<size_t>(id)]->view.levelDescription;
  return label.text ? &*label.text : nullptr;
}

void Menu::OpenDailyReactionTestScene() { rt().LoadScene("DailyReactionTest"); }

void Menu::OpenSettingsPage() {
  view.settingsPage.SetShown(true);
  if (openSettings) openSettings();
}

void Menu::CloseSettingsPage() {
  view.settingsPage.SetShown(false);
  // A language picked on the page speaks on the menu as soon as the player is back.
  CheckLanguage();
}

// ---- result history ----

std::vector<Achievement> Menu::GetAchievements(int levelId) const {
  return AchievementsOf(SaveSystem::LoadAchievementsData(), levelId);
}

std::vector<Achievement> Menu::AchievementsOf(const AchievementsData& data, int levelId) {
  // Parallel arrays of unequal length (a hand-edited file) count up to their common length.
  size_t n = std::min({data.levelIds.size(), data.achievementsSortingIds.size(), data.achievementsTexts.size()});
  std::vector<Achievement> list;
  for (size_t i = 0; i < n; ++i)
    if (data.levelIds[i] == levelId) list.emplace_back(data.achievementsSortingIds[i], data.achievementsTexts[i]);
  std::sort(list.begin(), list.end(),
            [](const Achievement& a, const Achievement& b) { return Achievement::Compare(a, b) < 0; });
  return list;
}

HistorySummary Menu::Summarise(const AchievementsData& data, int levelId, int target) {
  size_t n = std::min({data.levelIds.size(), data.achievementsSortingIds.size(), data.achievementsTexts.size()});
  std::vector<std::int32_t> played;
  for (size_t i = 0; i < n; ++i)
    if (data.levelIds[i] == levelId) played.push_back(data.achievementsSortingIds[i]);
  HistorySummary s;
  s.attempts = static_cast<int>(played.size());
  // The chart spans the results and the target, with some room above and below.
  double lo = target, hi = target;
  if (!played.empty()) {
    long long sum = 0;
    int best = played.front(), worst = played.front();
    for (std::int32_t v : played) {
      sum += v;
      best = std::min(best, v);
      worst = std::max(worst, v);
    }
    s.best = best;
    s.mean = static_cast<int>(sum / static_cast<long long>(played.size()));
    lo = std::min(lo, static_cast<double>(best));
    hi = std::max(hi, static_cast<double>(worst));
  }
  double pad = std::max((hi - lo) * 0.15, std::max(std::fabs(hi) * 0.15, 10.0));
  lo -= pad;
  hi += pad;
  auto height = [lo, hi](double v) { return static_cast<float>(std::clamp((v - lo) / (hi - lo), 0.0, 1.0)); };
  s.targetLine = height(target);
  // Long histories: the mean of each equal run of entries, so the line stays readable.
  size_t points = std::min(played.size(), static_cast<size_t>(kChartPoints));
  for (size_t k = 0; k < points; ++k) {
    size_t from = k * played.size() / points, to = (k + 1) * played.size() / points;
    double mean = 0;
    for (size_t i = from; i < to; ++i) mean += played[i];
    mean /= static_cast<double>(to - from);
    float x = points == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(points - 1);
    s.chart.push_back({x, height(mean)});
  }
  return s;
}

void Menu::OpenHistoryPage(int levelId) {
  view.historyPage.SetShown(true);
  historyLevelId_ = levelId;
  // One load serves the rows and the chart.
  AchievementsData data = SaveSystem::LoadAchievementsData();
  HistorySet set;
  set.entries = AchievementsOf(data, levelId);
  historySets_.push_back(std::move(set));

  if (const Text* name = LevelName(levelId)) view.historyTitle.SetText(name->text);
  int target = levelId >= 0 && levelId < kLevelAmount ? Level(levelId).achievementToReach : 0;
  HistorySummary summary = Summarise(data, levelId, target);
  view.historyChart.image->points = summary.chart;
  // The target line lies across the chart's area, at the target's height from its lower edge.
  float areaHeight = ComputePlacement(*view.historyTargetLine.parent()).size.y;
  view.historyTargetLine.rect.position.y = summary.targetLine * areaHeight;
  view.historyTargetText.SetText(ResultText(target));
  bool any = summary.attempts > 0;
  view.historyBestText.SetText(any ? ResultText(summary.best) : "-");
  view.historyMeanText.SetText(any ? ResultText(summary.mean) : "-");
  view.historyAttemptsText.SetText(std::to_string(summary.attempts));

  // The content is as tall as the longest list on the page, so every row can be scrolled to.
  size_t rows = 0;
  for (const HistorySet& s : historySets_) rows = std::max(rows, s.entries.size());
  view.historyScrollPage.rect.size.y = 2 * ContentHalfHeight(rows);
  SyncHistoryRows();
}

Object* Menu::BuildHistoryRow(int place, const Achievement& entry) {
  Object& row = view.historyScrollPage.AddChild("Achievement");
  row.rect.position = {0, -kRowStep * static_cast<float>(place) - kFirstRow};
  row.rect.size = {kRowWidth, kRowHeight};
  // A text the file holds as null shows as nothing after the number.
  std::string text = entry.achievementsText.value_or(std::string());
  Text& t = row.SetText(std::to_string(place + 1) + ". " + text);
  t.fontSize = textFont.fontSize;
  t.bold = textFont.bold;
  t.color = textColor;
  return &row;
}

void Menu::SyncHistoryRows() {
  bool any = false;
  for (const HistorySet& s : historySets_) any = any || !s.entries.empty();
  view.historyEmpty.SetShown(!any);

  // The part of the content that the scroll view shows, in the content's own units. Rows far
  // outside it are not built; a few beyond each edge are, so a scroll never shows a gap.
  float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
  {
    Placement content = ComputePlacement(view.historyScrollPage);
    Placement viewPlace = ComputePlacement(*view.historyScrollPage.parent());
    Affine toContent;
    if (content.toCanvas.Invert(toContent)) {
      Vec2 mn = viewPlace.LocalMin(), mx = viewPlace.LocalMax();
      float a = toContent.Apply(viewPlace.toCanvas.Apply({mn.x, mx.y})).y;
      float b = toContent.Apply(viewPlace.toCanvas.Apply({mn.x, mn.y})).y;
      top = std::max(a, b);
      bottom = std::min(a, b);
    }
  }
  // Rows are placed from the centre of the content (their default anchor point).
  Placement content = ComputePlacement(view.historyScrollPage);
  float anchorY = (content.LocalMin().y + content.LocalMax().y) / 2;
  constexpr int kMargin = 3;
  for (HistorySet& s : historySets_) {
    int n = static_cast<int>(s.entries.size());
    int first = 0, last = n - 1;
    if (top != std::numeric_limits<float>::max()) {
      // Row i spans anchorY - step*i - first -+ height/2.
      first = static_cast<int>(std::floor((anchorY - kFirstRow - kRowHeight / 2 - top) / kRowStep)) - kMargin;
      last = static_cast<int>(std::ceil((anchorY - kFirstRow + kRowHeight / 2 - bottom) / kRowStep)) + kMargin;
      first = std::max(first, 0);
      last = std::min(last, n - 1);
    }
    std::erase_if(s.built, [&](const std::pair<int, Object*>& r) {
      if (r.first >= first && r.first <= last) return false;
      r.second->Destroy();
      return true;
    });
    for (int i = first; i <= last; ++i) {
      bool have = std::any_of(s.built.begin(), s.built.end(), [i](const auto& r) { return r.first == i; });
      if (!have) s.built.emplace_back(i, BuildHistoryRow(i, s.entries[static_cast<size_t>(i)]));
    }
  }
}

int Menu::historyRowsBuilt() const {
  int n = 0;
  for (const HistorySet& s : historySets_) n += static_cast<int>(s.built.size());
  return n;
}

void Menu::CopyHistory() {
  std::string csv = HistoryCsv(SaveSystem::LoadAchievementsData(), levelNames, historyLevelId_);
  Clipboard* clipboard = rt().services().clipboard;
  bool copied = clipboard && clipboard->SetText(csv);
  int lang = Profile::LanguageOrEnglish();
  if (Notice* notice = rt().services().notice)
    notice->Show(copied ? menutext::kHistoryCopied[lang] : menutext::kHistoryCopyFailed[lang]);
}

void Menu::CloseHistoryPage() {
  view.historyPage.SetShown(false);
  historySets_.clear();
  for (const auto& child : view.historyScrollPage.children())
    if (child->tag != "Cross") child->Destroy();
  view.historyScrollPage.parent()->scroll->offset = 0;
}

void Menu::ListBindings(Bindings& b) const { b.List("levelBtns", levelBtns, kLevelAmount); }

}  // namespace tav
