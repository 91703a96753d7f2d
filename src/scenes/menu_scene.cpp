// "Menu": the top bar with the settings control, the daily test's card, the scrolling list of the
// 26 level buttons, the unlock dialog, the result history page and the settings page.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "menu/menu.h"
#include "menu/menu_texts.h"
#include "scenes/registry.h"
#include "scenes/scene_texts.h"
#include "scenes/scenes.h"
#include "scenes/habit_cards.h"
#include "scenes/stats_pages.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

constexpr float kRowHeight = 150;
constexpr float kRowGap = 22;
constexpr float kRowWidth = 1000;
constexpr float kDailyCardHeight = 410;
constexpr float kDailyCardBottom = 960 - kTopBarHeight - kSpaceM - kDailyCardHeight;
constexpr float kPickRowHeight = 150;
constexpr float kPickRowY = kDailyCardBottom - kSpaceS - kPickRowHeight / 2;
// The list's upper edge, from the canvas centre: the header keeps its gap under today's pick.
constexpr float kListTop = kPickRowY - kPickRowHeight / 2 - 102;
constexpr float kListBottom = -960;    // it runs to the bottom of the screen
constexpr float kHistoryScale = 3;     // history rows are laid out in small units, drawn this much larger

std::string En(const Localized& text) { return std::string(text[kEn]); }

// Texts of the scene that the menu writes in the player's language.
using TextsToWrite = std::vector<std::pair<Object*, const Localized*>>;

// Rows scrolled up under the "Training levels" header fade into the background over a band at
// the list's upper edge instead of being cut straight there. The band comes in with the first
// units of scrolling, so the unscrolled list shows its first row whole. It is one picture that
// thins evenly from the background's colour at the edge to clear at its foot.
constexpr float kFadeBand = 96;

class ListTopFade : public Component {
 public:
  ListTopFade(Object& scrolled, Object& fade) : list(scrolled), band(fade) {}
  Object& list;  // the level list
  Object& band;  // the fade over its upper edge

  void Update(float) override {
    const float offset = list.scroll ? list.scroll->offset : 0;
    band.image->color.a = std::clamp(offset / kFadeBand, 0.0f, 1.0f);
  }
};

void BuildListTopFade(Scene& scene, Object& root, Object& list) {
  Color clear = kBackground;
  clear.a = 0;
  Object& band = ui::Picture(root, "LevelListFade",
                             {.picture = Picture::Fade, .color = clear, .size = {kCanvasWidth, kFadeBand},
                              .position = {0, kListTop - kFadeBand / 2}});
  scene.Add<ListTopFade>(band, list, band);
}

// A small line chart as an icon: the history control of a level.
void ChartIcon(Object& parent, Color color) {
  Object& icon = ui::Picture(parent, "Icon", {.picture = Picture::Chart, .color = color, .size = {62, 50}});
  icon.image->points = {{0, 0.15f}, {0.35f, 0.6f}, {0.62f, 0.35f}, {1, 0.9f}};
}

// A level's row: its button and the three controls on it (the row, its history control and the
// lock cover over both).
struct LevelRow {
  LevelBtn& btn;
  Object& row;
  Object& history;
  Object& cover;
};

LevelRow BuildLevelButton(Scene& scene, Object& content, int id) {
  float y = -kRowGap - kRowHeight / 2 - static_cast<float>(id) * (kRowHeight + kRowGap);
  Object& row = ui::Picture(
      content, "LevelBtn" + std::to_string(LevelNumber(id)),
      {.picture = Picture::RoundedRect, .color = kSurface, .size = {kRowWidth, kRowHeight}, .position = {0, y}});
  row.rect.anchorMin = row.rect.anchorMax = {0.5f, 1};
  row.image->cornerRadius = kRadius;
  row.control.emplace();

  Object& history =
      ui::Picture(row, "HistoryButton",
                  {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112}, .position = {254, 0}});
  history.image->cornerRadius = 56;
  history.control.emplace();
  ChartIcon(history, kOnSecondary);

  // The cover lies over the label and the history control; a press on it asks to unlock. The lock
  // takes the history control's place on a disc of the colour the covered control shows, so the
  // chart does not show through it.
  constexpr float kCoverAlpha = 0.72f;
  Object& cover = ui::Picture(row, "Panel",
                              {.picture = Picture::RoundedRect,
                               .color = {kCover.r, kCover.g, kCover.b, kCoverAlpha},
                               .size = {kRowWidth, kRowHeight}});
  cover.image->cornerRadius = kRadius;
  cover.control.emplace();
  Color covered = Blend(kSecondary, kCover, kCoverAlpha);
  Object& lockBadge = ui::Picture(
      cover, "LockBadge", {.picture = Picture::Circle, .color = covered, .size = {112, 112}, .position = {254, 0}});
  ui::Picture(lockBadge, "Lock", {.picture = Picture::Lock, .color = kTextMuted, .size = {66, 66}});

  // The label above the cover, so a locked level's name reads as well as an open one's; it
  // catches no press, so a tap on it still reaches the cover or the row.
  Object& label =
      ui::Label(row, "Label", {.box = {650, 124}, .position = {-135, 0}, .align = Align::Left, .bold = true});

  constexpr Vec2 kSignColumn{358, 0}, kTickColumn{446, 0};
  Object& sign = ui::Picture(
      row, "StatusSign", {.picture = Picture::CheckMark, .color = kSuccess, .size = {84, 84}, .position = kTickColumn});
  // The play sign of an open level: a white chevron on a filled disc. A locked row shows the lock
  // and, in the same column, the advert sign: a framed screen with a triangle, no disc, so the two
  // never read alike.
  Object& play = ui::Picture(
      row, "PlaySign", {.picture = Picture::Circle, .color = kPrimary, .size = {76, 76}, .position = kSignColumn});
  ui::Picture(play, "Chevron", {.picture = Picture::Back, .color = kOnPrimary, .size = {40, 40}, .position = {4, 0}})
      .rect.rotation = 180;

  LevelBtn& btn = scene.Add<LevelBtn>(
      row, id, LevelBtnView{.panel = cover, .statusSign = sign, .playSign = play, .levelDescription = label});
  btn.checkmark = Picture::CheckMark;
  btn.ad = Picture::AdSign;
  btn.checkmarkColor = kSuccess;
  btn.adColor = kPrimary;
  btn.adPosition = kSignColumn;
  btn.checkmarkPosition = kTickColumn;
  if (const Localized* name = LevelNames()[static_cast<size_t>(id)])
    for (std::string_view text : name->text) btn.levelDescriptions.emplace_back(text);
  return {btn, row, history, cover};
}

// The daily test's card: the runs left, the record and the control that opens the test.
struct DailyCard {
  Object& runs;
  Object& best;
  Object& play;
  Object& streakRow;
  Object& streak;
};

DailyCard BuildDailyCard(Object& root, TextsToWrite& texts) {
  Object& card =
      ui::Card(root, "DailyCard", {.size = {kRowWidth, kDailyCardHeight}, .position = {0, kDailyCardBottom + kDailyCardHeight / 2}});
  // The rows keep their places under the card's top; the streak takes the room added below.
  constexpr float kUp = (kDailyCardHeight - 330) / 2;
  ui::Picture(card, "Icon", {.picture = Picture::Figure, .color = kPrimary, .size = {64, 80}, .position = {-440, 100 + kUp}});
  Object& title = ui::Label(card, "Title",
                            {.text = En(menutext::kDailyTitle),
                             .size = kHeading,
                             .box = {850, 90},
                             .position = {45, 100 + kUp},
                             .align = Align::Left,
                             .bold = true});
  Object& runs = ui::Label(card, "RunsLeft",
                           {.text = "3",
                            .size = kTitle,
                            .color = kPrimary,
                            .box = {230, 100},
                            .position = {-355, -15 + kUp},
                            .align = Align::Left,
                            .bold = true});
  // The caption takes the room up to the record's column.
  Object& runsCaption = ui::Label(card, "RunsLeftCaption",
                                  {.text = En(menutext::kRunsLeft),
                                   .size = kCaption,
                                   .color = kTextMuted,
                                   .box = {350, 60},
                                   .position = {-295, -95 + kUp},
                                   .align = Align::Left});
  Object& best = ui::Label(card, "Record",
                           {.text = "00:00",
                            .size = kTitle,
                            .color = kPrimary,
                            .box = {250, 100},
                            .position = {20, -15 + kUp},
                            .align = Align::Left,
                            .bold = true});
  Object& bestCaption = ui::Label(card, "RecordCaption",
                                  {.text = En(menutext::kBestRun),
                                   .size = kCaption,
                                   .color = kTextMuted,
                                   .box = {250, 60},
                                   .position = {20, -95 + kUp},
                                   .align = Align::Left});
  Object& play = ui::Button(card, "DailyTestButton",
                            {.label = En(menutext::kPlay), .position = {320, -55 + kUp}, .width = 300, .height = 130});
  // The streak: days in a row with a finished attempt or run, beside a star, on a strip that opens
  // the calendar of the days trained; its text is the habit card's to write.
  Object& streakRow = ui::Picture(card, "StreakRow", {.picture = Picture::RoundedRect, .color = kSurfaceAlt,
                                                      .size = {940, 84}, .position = {0, -150}});
  streakRow.image->cornerRadius = 42;
  streakRow.control.emplace();
  ui::Picture(streakRow, "Star", {.picture = Picture::Star, .color = kWarning, .size = {52, 52}, .position = {-420, 0}});
  Object& streak = ui::Label(streakRow, "Streak", {.size = kCaption, .color = kText, .box = {760, 60},
                                                   .position = {10, 0}, .align = Align::Left});
  ui::Picture(streakRow, "Chevron", {.picture = Picture::Back, .color = kTextMuted, .size = {36, 36},
                                     .position = {428, 0}})
      .rect.rotation = 180;
  texts.insert(texts.end(), {{&title, &menutext::kDailyTitle},
                             {&runsCaption, &menutext::kRunsLeft},
                             {&bestCaption, &menutext::kBestRun},
                             {&ui::LabelOf(play), &menutext::kPlay}});
  return {runs, best, play, streakRow, streak};
}

// The dialog over a locked level: its name, what an advert does, the advert and cancel.
struct UnlockDialog {
  Object& modal;
  Object& name;
  Object& info;
  Object& watch;
  Object& cancel;
};

UnlockDialog BuildUnlockDialog(Object& root) {
  Object& modal = ui::Modal(root, "AdvertiseModal", {.card = {kDialogWidth, 860}});
  Object& card = ui::CardOf(modal);
  Object& badge = ui::Picture(
      card, "Badge", {.picture = Picture::Circle, .color = kSecondary, .size = {150, 150}, .position = {0, 305}});
  ui::Picture(badge, "Lock", {.picture = Picture::Lock, .color = kPrimary, .size = {80, 80}});
  Object& name =
      ui::Label(card, "LevelName", {.size = kHeading, .box = {820, 140}, .position = {0, 150}, .bold = true});
  Object& info = ui::Label(
      card, "LevelUnlockedInfo",
      {.text = En(menutext::kLevelUnlockedInfo), .color = kTextMuted, .box = {820, 130}, .position = {0, 15}});
  // The advert sign at the start of the control, its label in the room to the right of it.
  constexpr float kWatchWidth = 800, kSign = 60;
  Object& watch = ui::Button(card, "WatchAdButton",
                             {.label = En(menutext::kWatchAd),
                              .position = {0, -155},
                              .width = kWatchWidth});
  float signX = -kWatchWidth / 2 + kSpaceM + kSign / 2;
  ui::Picture(watch, "AdSign",
              {.picture = Picture::AdSign, .color = kOnPrimary, .size = {kSign, kSign}, .position = {signX, 0}});
  Object& watchLabel = ui::LabelOf(watch);
  float labelLeft = signX + kSign / 2 + kSpaceS, labelRight = kWatchWidth / 2 - kSpaceM;
  watchLabel.rect.size.x = labelRight - labelLeft;
  watchLabel.rect.position.x = (labelLeft + labelRight) / 2;
  Object& cancel = ui::Button(card, "CancelButton",
                              {.label = En(menutext::kCancel),
                               .position = {0, -315},
                               .kind = ui::ButtonKind::Secondary,
                               .width = kWatchWidth,
                               .height = 130});
  return {modal, name, info, watch, cancel};
}

// The history's chart: every result in the order played, the target as a line across.
struct HistoryChart {
  Object& chart;
  Object& targetLine;
  Object& targetCaption;
  Object& targetValue;
};

HistoryChart BuildHistoryChart(Object& card) {
  Object& chartPanel =
      ui::Picture(card, "ChartPanel",
                  {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {900, 400}, .position = {0, 445}});
  Object& area = ui::Fill(chartPanel, "ChartArea", 44);
  area.rect.size.y -= 40;  // room for the legend at the top
  area.rect.position.y = -20;
  Object& targetLine = area.AddChild("TargetLine");
  targetLine.rect.anchorMin = {0, 0};
  targetLine.rect.anchorMax = {1, 0};
  targetLine.rect.size = {0, 6};
  targetLine.SetColor({kSuccess.r, kSuccess.g, kSuccess.b, 0.8f});
  Object& chart = ui::Fill(area, "Chart");
  chart.image.emplace();
  chart.image->picture = Picture::Chart;
  chart.image->color = kPrimary;
  Object& targetCaption = ui::Label(chartPanel, "TargetCaption",
                                    {.text = std::string(scenetext::kTarget[kEn]),
                                     .size = kCaption,
                                     .color = kSuccessText,
                                     .box = {300, 50},
                                     .position = {140, 165},
                                     .align = Align::Right,
                                     .bold = true});
  Object& targetValue = ui::Label(chartPanel, "TargetValue",
                                  {.size = kCaption,
                                   .color = kSuccessText,
                                   .box = {140, 50},
                                   .position = {375, 165},
                                   .align = Align::Left,
                                   .bold = true});
  return {chart, targetLine, targetCaption, targetValue};
}

// Best, mean and number of attempts: their values, left to right.
std::array<Object*, 3> BuildHistoryStats(Object& card, TextsToWrite& texts) {
  struct Stat {
    const char* name;
    const Localized* caption;
    float x;
  } stats[] = {{"Best", &menutext::kBest, -300}, {"Mean", &menutext::kMean, 0}, {"Attempts", &menutext::kAttempts, 300}};
  std::array<Object*, 3> values{};
  for (int i = 0; i < 3; ++i) {
    const Stat& s = stats[i];
    values[static_cast<size_t>(i)] =
        &ui::Label(card, std::string(s.name) + "Value",
                   {.text = "-", .size = kHeading, .box = {280, 80}, .position = {s.x, 185}, .bold = true});
    Object& caption = ui::Label(
        card, std::string(s.name) + "Caption",
        {.text = En(*s.caption), .size = kCaption, .color = kTextMuted, .box = {290, 56}, .position = {s.x, 120}});
    texts.push_back({&caption, s.caption});
  }
  return values;
}

// The rows scroll inside the list; their content is drawn three times its own size. Returns the
// scrolled content and the line shown while there are no rows.
std::pair<Object&, Object&> BuildHistoryList(Object& card) {
  Object& list = ui::Box(card, "HistoryList", {.size = {900, 760}, .position = {0, -320}});
  list.scroll.emplace();
  Object& content = list.AddChild("HistoryScrollPage");
  content.rect.anchorMin = content.rect.anchorMax = {0.5f, 1};
  content.rect.size = {900 / kHistoryScale, 0};
  content.rect.position = {0, -10};
  content.rect.scale = {kHistoryScale, kHistoryScale};
  Object& empty = ui::Label(content, "NoResults",
                            {.text = En(menutext::kNoResults),
                             .size = kBody / kHistoryScale,
                             .color = kTextMuted,
                             .box = {900 / kHistoryScale, 40},
                             .position = {0, -40}});
  empty.tag = "Cross";  // it stays when the rows are removed
  return {content, empty};
}

// The result history of one level: title, chart, figures, the rows, close and copy.
struct HistoryPage {
  Object& page;
  Object& content;
  Object& title;
  HistoryChart chart;
  std::array<Object*, 3> values;  // best, mean, attempts
  Object& empty;
  Object& close;
  Object& copy;
};

HistoryPage BuildHistoryPage(Object& root, TextsToWrite& texts) {
  Object& page = ui::Modal(root, "HistoryPage", {.card = {kRowWidth, 1780}});
  Object& card = ui::CardOf(page);
  // The title leaves the top right corner to the statistics control.
  Object& title = ui::Label(card, "Title", {.size = kHeading, .box = {680, 140}, .position = {0, 790}, .bold = true});
  Object& subtitle = ui::Label(
      card, "Subtitle",
      {.text = En(menutext::kResults), .size = kCaption, .color = kTextMuted, .box = {880, 56}, .position = {0, 692}});
  const HistoryChart chart = BuildHistoryChart(card);
  const std::array<Object*, 3> values = BuildHistoryStats(card, texts);
  ui::Picture(card, "Divider", {.color = kSurfaceAlt, .size = {900, 4}, .position = {0, 70}});
  auto [content, empty] = BuildHistoryList(card);

  Object& close = ui::Button(card, "CloseButton",
                             {.label = En(menutext::kClose),
                              .position = {-235, -800},
                              .kind = ui::ButtonKind::Secondary,
                              .width = 430,
                              .height = 130});
  // Beside it, outside the list that closing clears: the rows as CSV on the clipboard.
  Object& copy = ui::Button(card, "CopyButton",
                            {.label = En(menutext::kCopy),
                             .position = {235, -800},
                             .kind = ui::ButtonKind::Secondary,
                             .width = 430,
                             .height = 130});

  texts.insert(texts.end(), {{&subtitle, &menutext::kResults},
                             {&chart.targetCaption, &scenetext::kTarget},
                             {&empty, &menutext::kNoResults},
                             {&ui::LabelOf(close), &menutext::kClose},
                             {&ui::LabelOf(copy), &menutext::kCopy}});
  return {page, content, title, chart, values, empty, close, copy};
}

// The level list, under the daily card: its header and a row for every level, in id order.
std::vector<LevelRow> BuildLevelList(Scene& scene, Object& root, TextsToWrite& texts) {
  // The header keeps the spacing scale's small step from the daily card's shadow above it.
  Object& header = ui::Label(root, "LevelsHeader",
                             {.text = En(menutext::kLevelsHeader),
                              .color = kTextMuted,
                              .box = {kRowWidth, 60},
                              .position = {0, kListTop + 30},
                              .align = Align::Left,
                              .bold = true});
  texts.push_back({&header, &menutext::kLevelsHeader});
  Object& list =
      ui::Box(root, "LevelList",
              {.size = {kCanvasWidth, kListTop - kListBottom}, .position = {0, (kListTop + kListBottom) / 2}});
  list.scroll.emplace();
  Object& content = list.AddChild("Content");
  content.rect.anchorMin = {0, 1};
  content.rect.anchorMax = {1, 1};
  content.rect.pivot = {0.5f, 1};
  content.rect.size = {0, kRowGap + kLevelAmount * (kRowHeight + kRowGap) + kSpaceL};
  std::vector<LevelRow> rows;
  for (int id = 0; id < kLevelAmount; ++id) rows.push_back(BuildLevelButton(scene, content, id));
  BuildListTopFade(scene, root, list);
  return rows;
}

// The top bar above the list: the game's name and the settings control, which it returns.
Object& BuildMenuTopBar(Object& root, TextsToWrite& texts) {
  Object& top = ui::TopBar(root, "TopBar");
  ui::Label(top, "Title",
            {.text = "Tavrindo",
             .size = kTitle,
             .color = kPrimary,
             .box = {460, 120},
             .position = {-250, 0},
             .align = Align::Left,
             .bold = true});
  Object& settings = ui::Button(top, "SettingsButton",
                                {.label = En(menutext::kSettings),
                                 .position = {260, 0},
                                 .kind = ui::ButtonKind::Secondary,
                                 .width = 480,
                                 .height = 110});
  texts.push_back({&ui::LabelOf(settings), &menutext::kSettings});
  return settings;
}

// What each control of the menu does.
void BindControls(Menu& menu, const std::vector<LevelRow>& rows, Object& settingsBtn, const DailyCard& daily,
                  const UnlockDialog& unlock, const HistoryPage& history) {
  for (const LevelRow& r : rows) {
    const int id = r.btn.id;
    r.row.control->onPress = [&menu, id] { menu.OpenLevelScene(id); };
    r.cover.control->onPress = [&menu, id] { menu.OpenLevelScene(id); };
    r.history.control->onPress = [&menu, id] { menu.OpenHistoryPage(id); };
  }
  settingsBtn.control->onPress = [&menu] { menu.OpenSettingsPage(); };
  daily.play.control->onPress = [&menu] { menu.OpenDailyReactionTestScene(); };
  unlock.watch.control->onPress = [&menu] { menu.UnlockLevel(); };
  unlock.cancel.control->onPress = [&menu] { menu.CloseAdvertisementModal(); };
  history.close.control->onPress = [&menu] { menu.CloseHistoryPage(); };
  // Escape closes the page or dialog in front: only its close control is uncovered.
  unlock.cancel.control->keys = {"Escape"};
  history.close.control->keys = {"Escape"};
  history.copy.control->onPress = [&menu] { menu.CopyHistory(); };
}

}  // namespace

void BuildMenu(Scene& scene) {
  Object& root = scene.root();
  ui::Fill(root, "Background").SetColor(kBackground);
  TextsToWrite texts;

  std::vector<LevelRow> rows = BuildLevelList(scene, root, texts);
  Object& settings = BuildMenuTopBar(root, texts);
  const DailyCard daily = BuildDailyCard(root, texts);
  Object& pickRow = BuildTodaysPickRow(root, {0, kPickRowY}, texts);

  const HistoryPage history = BuildHistoryPage(root, texts);
  // The settings page is filled once the menu exists: its back control is the menu's.
  Object& settingsPage = ui::Fill(root, "SettingsPage");
  const UnlockDialog unlock = BuildUnlockDialog(root);
  Menu& menu = scene.Add<Menu>(root, MenuView{.historyPage = history.page,
                                              .historyScrollPage = history.content,
                                              .settingsPage = settingsPage,
                                              .advertiseModal = unlock.modal,
                                              .levelUnlockedInfo = unlock.info,
                                              .watchAdBtn = ui::LabelOf(unlock.watch),
                                              .breakBtn = ui::LabelOf(unlock.cancel),
                                              .dailyReactionPlatformerTicketsText = daily.runs,
                                              .dailyReactionPlatformerHighScoreText = daily.best,
                                              .advertiseLevelName = unlock.name,
                                              .historyTitle = history.title,
                                              .historyChart = history.chart.chart,
                                              .historyTargetLine = history.chart.targetLine,
                                              .historyTargetText = history.chart.targetValue,
                                              .historyBestText = *history.values[0],
                                              .historyMeanText = *history.values[1],
                                              .historyAttemptsText = *history.values[2],
                                              .historyEmpty = history.empty});
  for (const LevelRow& r : rows) menu.levelBtns.push_back(&r.btn);
  menu.levelNames = LevelNames();
  menu.textFont = {ui::TextSize(menu.object(), kBody) / kHistoryScale, true};
  menu.textColor = kText;
  menu.sceneTexts = std::move(texts);
  BindControls(menu, rows, settings, daily, unlock, history);

  BindHabitCard(scene, menu, daily.streakRow, daily.streak, pickRow, BuildHabitPages(scene, root));
  BuildSettingsPage(scene, menu, settingsPage);
  BuildStatsPages(scene, menu, root);
  menu.adManager = &scene.Add<AdManager>(root);
  menu.adManager->menu = &menu;
}

}  // namespace tav
