#include "scenes/level_scene.h"

#include "ads/ad_manager.h"
#include "habit/badges.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/round_feedback.h"
#include "levelflow/texts.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "scenes/scene_texts.h"
#include "ui/key_focus.h"
#include "ui/widgets.h"
#include "common/profile.h"
#include "persistence/setting_data.h"
#include "engine/runtime.h"

namespace tav {

const std::vector<const Localized*>& SceneTexts() {
  using namespace scenetext;
  static const std::vector<const Localized*> all = {&kLevel, &kTarget, &kPaused, &kYourResult, &kRound};
  return all;
}

namespace {

constexpr float kDescriptionBox = 290;  // five lines of body text, six one size down
constexpr float kNoteStrip = 150;       // the start note's strip: three lines of caption text
constexpr float kCaptionLine = 42;      // a line of caption text

using namespace style;

// The frame's pieces, each built by a function of its own and handed back as references, so that
// nothing a piece makes can be left unbound.
struct TopBar {
  Object& dots;       // the round dots under the title
  Object& barResult;  // the last round's result, when no countdown follows
  Object& breakButton;
};

struct CountdownView {
  Object& object;
  Object& time;
};

struct RoundResultCard {
  Object& card;
  Object& text;
  Object& note;
  Object* shadow;
};

struct StartPanel {
  Object& panel;
  Object& card;
  Object& title;
  Object& description;
  Object& target;
  Object& start;
  Object& menu;
};

struct EndPanel {
  Object& panel;
  Object& info;
  Object& line;
  Object& lineText;
  Object& roundList;
  Object& verdict;
  Object& retry;
  Object& next;
  Object& nextCover;
  Object& menu;
};

struct PauseDialog {
  Object& modal;
  Object& notPossible;
  Object& cont;
  Object& menu;
};

struct RedirectPanel {
  Object& panel;
  Object& text;
};

// The title with the round dots under it stands as high as the break control, the two as far from
// the screen's edges. Between them is the bar's slot for the last round's result with the
// countdown off, and for a fail's penalty during its notice: beside the dots, over nothing of the
// play area.
constexpr float kBarEdge = kSpaceM;
constexpr float kBreakWidth = 300, kBreakHeight = 110;
constexpr float kTitleWidth = 360;
constexpr float kSlotLeft = -kCanvasWidth / 2 + kBarEdge + kTitleWidth + kSpaceS;
constexpr float kSlotRight = kCanvasWidth / 2 - kBarEdge - kBreakWidth - kSpaceS;
constexpr Vec2 kSlot{kSlotRight - kSlotLeft, kTopBarHeight - 2 * kSpaceXs};
constexpr Vec2 kSlotCentre{(kSlotLeft + kSlotRight) / 2, 0};

TopBar BuildTopBar(Object& root, const std::string& title, int lang, GameUI& gameUI) {
  constexpr float kTitleBox = 70, kDotsBox = 28;
  constexpr float kTitleY = kBreakHeight / 2 - kTitleBox / 2;
  Object& top = ui::TopBar(root, "TopBar");
  ui::Label(top, "Title",
            {.text = title,
             .size = kHeading,
             .box = {kTitleWidth, kTitleBox},
             .position = {-kCanvasWidth / 2 + kBarEdge + kTitleWidth / 2, kTitleY},
             .align = Align::Left,
             .bold = true});
  // The rounds of the attempt as dots under the title, left-aligned with it and no wider.
  Object& dots = top.AddChild("RoundDots");
  dots.rect.pivot = {0, 0.5f};
  dots.rect.position = {-kCanvasWidth / 2 + kBarEdge, -kBreakHeight / 2 + kDotsBox / 2};
  dots.rect.size = {0, 26};
  // Two lines: the stopwatch's word goes under its result.
  Object& barResult = ui::Label(top, "RoundResult",
                                {.size = kHeading, .box = kSlot, .position = kSlotCentre, .bold = true, .shrinkTo = kCaption});
  Object& breakBtn = ui::Button(top, "BreakButton",
                                {.label = std::string(flowtext::kBreak[lang]),
                                 .position = {kCanvasWidth / 2 - kBarEdge - kBreakWidth / 2, 0},
                                 .onPress = [&gameUI] { gameUI.Pause(); },
                                 .kind = ui::ButtonKind::Secondary,
                                 .width = kBreakWidth,
                                 .height = kBreakHeight});
  breakBtn.control->keys = {"Escape"};
  return {dots, barResult, breakBtn};
}

// The fail notice: the penalty on a red badge in the top bar's slot, so that the play area stays
// in view with what was pressed and what was right marked on it.
Object& BuildFailNotice(Object& top) {
  Object& fail = ui::Picture(top, "Fail", {.picture = Picture::RoundedRect, .color = kDangerText, .size = kSlot,
                                           .position = kSlotCentre});
  fail.image->cornerRadius = kRadius;
  ui::Label(fail, "Text", {.size = kLabel, .color = kOnPrimary, .box = {kSlot.x - 2 * kSpaceXs, kSlot.y},
                           .bold = true, .shrinkTo = kCaption});
  fail.SetShown(false);
  return fail;
}

// The countdown: a big number on a white disc over the play area. The veil hides the whole play
// area meanwhile: what it shows (the last round's target, the old arrangement, a grid in order) is
// not the next round yet.
CountdownView BuildCountdown(Object& root) {
  Object& countdownObj = ui::Fill(root, "Countdown");
  Object& veil = ui::Fill(countdownObj, "Veil");
  veil.rect.size.y = -kTopBarHeight;
  veil.rect.position.y = -kTopBarHeight / 2;
  veil.SetColor(kBackground);
  constexpr float kBadge = 440;
  constexpr Vec2 kBadgeCentre{0, -kTopBarHeight / 2};
  ui::Picture(countdownObj, "BadgeShadow",
              {.picture = Picture::Circle,
               .color = kShadow,
               .size = {kBadge + 8, kBadge + 8},
               .position = {kBadgeCentre.x, kBadgeCentre.y - kElevation}});
  ui::Picture(countdownObj, "Badge",
              {.picture = Picture::Circle, .color = kSurface, .size = {kBadge, kBadge}, .position = kBadgeCentre});
  Object& time = ui::Label(
      countdownObj, "Time",
      {.text = "3", .size = kDisplay, .color = kPrimary, .box = {300, 300}, .position = kBadgeCentre, .bold = true});
  countdownObj.SetShown(false);
  return {countdownObj, time};
}

// The last round's result, large above the countdown's disc or the fail notice, on a card of its
// own so that it reads the same over any level.
RoundResultCard BuildRoundResultCard(Object& root) {
  Object& result = ui::Card(root, "RoundResultCard", {.size = {640, 250}, .position = {0, 580}});
  Object& resultText =
      ui::Label(result, "Value", {.size = kDisplay / 2, .box = {600, 150}, .position = {0, 30}, .bold = true});
  // The level's word on the result (the stopwatch's early or late), shown only when it has one.
  Object& note = ui::Label(result, "Note", {.size = kLabel, .color = kTextMuted, .box = {600, 60}, .position = {0, -80}});
  note.SetShown(false);
  return {result, resultText, note, root.FindPath("RoundResultCardShadow")};
}

// Start panel: the level's title, its instruction and target, start and menu; laid out by
// StackStartPanel once the level has said whether it adds a note.
StartPanel BuildStartPanel(Object& root, const std::string& title, const LevelInfo& info, int lang, GameUI& gameUI) {
  Object& startPanel = ui::Modal(root, "StartPanel", {.card = {kDialogWidth, 980}});
  Object& startCard = ui::CardOf(startPanel);
  Object& startTitle =
      ui::Label(startCard, "Title", {.text = title, .size = kTitle, .box = {820, 150}, .bold = true, .shrinkTo = kHeading});
  // Room for five lines, or six one size down: a longer instruction is drawn at that size.
  Object& description = ui::Label(startCard, "Description", {.box = {820, kDescriptionBox}, .shrinkTo = kBodyDense});
  Object& target = ui::Label(startCard, "Target",
                             {.text = std::string(scenetext::kTarget[lang]) + "  " + ResultText(info.achievementToReach),
                              .size = kCaption,
                              .color = kTextMuted,
                              .box = {820, 50}});
  Object& startBtn = ui::Button(startCard, "StartButton",
                                {.label = std::string(flowtext::kStart[lang]),
                                 .onPress = [&gameUI] { gameUI.StartLevel(); }});
  Object& startMenu = ui::Button(startCard, "MenuButton",
                                 {.label = std::string(flowtext::kMenu[lang]),
                                  .onPress = [&gameUI] { gameUI.MenuWithoutAdvertisementLogic(); },
                                  .kind = ui::ButtonKind::Secondary});
  startBtn.control->keys = {"Return"};
  startMenu.control->keys = {"Escape"};
  return {startPanel, startCard, startTitle, description, target, startBtn, startMenu};
}

// The level's own line, where it has one, on a tinted strip between the instruction and the target.
void StackStartPanel(const StartPanel& p, const std::string& startNote) {
  std::vector<ui::StackRow> rows = {{{&p.title}}, {{&p.description}, kSpaceS}};
  if (!startNote.empty()) {
    Object& strip = ui::Picture(p.card, "StartNote",
                                {.picture = Picture::RoundedRect, .color = kSecondary, .size = {820, kNoteStrip}});
    strip.image->cornerRadius = kRadius / 2;
    ui::Label(strip, "Text", {.text = startNote, .size = kCaption, .color = kOnSecondary, .box = {760, kNoteStrip - kSpaceS}});
    rows.push_back({{&strip}, kSpaceS});
  }
  // A margin over the target line, kept by an instruction that fills its box too.
  rows.push_back({{&p.target}, kSpaceM});
  rows.push_back({{&p.start}, kSpaceM});
  rows.push_back({{&p.menu}, kSpaceS});
  ui::Stack(p.panel, rows, kSpaceL);
}

// End panel: the average, the slot for one extra line (hidden while empty), the rounds that made
// the average, the verdict, retry, next (under a cover while locked) and menu.
EndPanel BuildEndPanel(Object& root, int lang, GameUI& gameUI) {
  // Its veil hides the play area whole: the last round's picture does not peek out around the card.
  Object& endPanel = ui::Modal(root, "EndPanel", {.card = {kDialogWidth, 1360}, .veilBelowTopBar = true});
  Object& endCard = ui::CardOf(endPanel);
  Object& caption = ui::Label(endCard, "Caption",
                              {.text = std::string(scenetext::kYourResult[lang]), .color = kTextMuted, .box = {820, 60}});
  Object& endInfo = ui::Label(endCard, "EndPanelInfoText", {.size = kDisplay, .box = {820, 240}, .bold = true});
  // The extra line: a tinted strip with a star at either end, the text between them.
  constexpr float kLineHeight = 100, kStar = 48;
  Object& line = ui::Picture(endCard, "EndLine", {.picture = Picture::RoundedRect, .color = kSecondary, .size = {820, kLineHeight}});
  line.image->cornerRadius = kLineHeight / 2;
  for (float side : {-1.0f, 1.0f})
    ui::Picture(line, side < 0 ? "StarLeft" : "StarRight",
                {.picture = Picture::Star, .color = kWarning, .size = {kStar, kStar}, .position = {side * (410 - kSpaceM - kStar / 2), 0}});
  Object& lineText = ui::Label(line, "Text",
                               {.size = kLabel, .color = kOnSecondary, .box = {820 - 2 * (kSpaceM + kStar + kSpaceS), kLineHeight - kSpaceXs},
                                .bold = true, .shrinkTo = kCaption});
  line.SetShown(false);
  // The rounds that made the average, in the order played: a line for every five.
  int rounds = std::max(1, Profile::Settings().repeatTraining);
  float listLines = static_cast<float>((rounds + 4) / 5);
  Object& roundList = ui::Label(endCard, "RoundList",
                                {.size = kCaption, .color = kTextMuted, .box = {820, listLines * kCaptionLine + 8}});
  // Two lines: the longest verdict, the target missed, takes that in some languages.
  Object& verdict = ui::Label(endCard, "AchievementInfo", {.box = {820, 120}});
  Object& retry = ui::Button(endCard, "RetryButton",
                             {.label = std::string(flowtext::kRetry[lang]), .onPress = [&gameUI] { gameUI.Retry(); }});
  Object& next = ui::Button(endCard, "NextButton",
                            {.label = std::string(flowtext::kNext[lang]),
                             .onPress = [&gameUI] { gameUI.Next(); },
                             .kind = ui::ButtonKind::Secondary});
  // The cover dims the locked control, whose label stays readable beside the lock.
  Object& nextCover = ui::Picture(endCard, "NextButtonPanel",
                                  {.picture = Picture::RoundedRect,
                                   .color = {kCover.r, kCover.g, kCover.b, 0.6f},
                                   .size = {kButtonWidth, kButtonHeight}});
  nextCover.image->cornerRadius = kButtonHeight / 2;
  nextCover.catchesPresses = true;
  ui::Picture(nextCover, "Lock",
              {.picture = Picture::Lock,
               .color = kTextMuted,
               .size = {70, 70},
               .position = {-kButtonWidth / 2 + kSpaceL + 35, 0}});
  Object& endMenu = ui::Button(endCard, "MenuButton",
                               {.label = std::string(flowtext::kMenu[lang]),
                                .onPress = [&gameUI] { gameUI.Menu(); },
                                .kind = ui::ButtonKind::Secondary});
  endMenu.control->keys = {"Escape"};  // Return presses the main control (GameUI::ChooseMainEndButton)
  // The card is laid out again when the extra line shows: it takes a row of its own only then.
  gameUI.layOutEndPanel = [&endPanel, &caption, &endInfo, &line, &roundList, &verdict, &retry, &next, &nextCover, &endMenu] {
    std::vector<ui::StackRow> rows = {{{&caption}}, {{&endInfo}, kSpaceXs}};
    if (line.shownSelf()) rows.push_back({{&line}, kSpaceXs});
    rows.insert(rows.end(), {{{&roundList}, kSpaceXs},
                             {{&verdict}, kSpaceM},
                             {{&retry}, kSpaceM},
                             {{&next, &nextCover}, kSpaceS},
                             {{&endMenu}, kSpaceS}});
    ui::Stack(endPanel, rows, kSpaceL);
  };
  gameUI.layOutEndPanel();
  return {endPanel, endInfo, line, lineText, roundList, verdict, retry, next, nextCover, endMenu};
}

// Pause dialog, above everything. The notice that no break is possible stands where the continue
// control would, so the dialog has no gap either way.
PauseDialog BuildPauseDialog(Object& root, int lang, GameUI& gameUI) {
  Object& pause = ui::Modal(root, "PauseModal", {.card = {kDialogWidth, 580}});
  Object& pauseCard = ui::CardOf(pause);
  Object& pauseTitle = ui::Label(
      pauseCard, "Title", {.text = std::string(scenetext::kPaused[lang]), .size = kTitle, .box = {820, 100}, .bold = true});
  Object& notPossible =
      ui::Label(pauseCard, "BreakNotPossible", {.color = kDangerText, .box = {820, kButtonHeight}});
  Object& cont = ui::Button(pauseCard, "ContinueButton",
                            {.label = std::string(flowtext::kContinue[lang]), .onPress = [&gameUI] { gameUI.PauseEnd(); }});
  Object& pauseMenu = ui::Button(pauseCard, "MenuButton",
                                 {.label = std::string(flowtext::kMenu[lang]),
                                  .onPress = [&gameUI] { gameUI.Menu(); },
                                  .kind = ui::ButtonKind::Secondary});
  cont.control->keys = {"Escape"};  // the key that asked for the break ends it
  ui::Stack(pause, {{{&pauseTitle}}, {{&cont, &notPossible}, kSpaceM}, {{&pauseMenu}, kSpaceS}}, kSpaceL);
  pause.SetShown(false);
  return {pause, notPossible, cont, pauseMenu};
}

// Redirect panel, while the return-to-menu advert is asked for: above the pause dialog, whose menu
// control may be the way out.
RedirectPanel BuildRedirectPanel(Object& root, int lang) {
  Object& redirect = ui::Modal(root, "RedirectPanel", {.card = {kDialogWidth, 420}});
  Object& redirectText = ui::Label(ui::CardOf(redirect), "RedirectionPanelInfoText",
                                   {.text = std::string(flowtext::kRedirect[lang]), .box = {820, 300}});
  return {redirect, redirectText};
}

void BindGameUI(GameUI& gameUI, const TopBar& top, Object& fail, const StartPanel& start, const EndPanel& end,
                const PauseDialog& pause, const RedirectPanel& redirect) {
  gameUI.pauseModal = &pause.modal;
  gameUI.breakNotPossible = &pause.notPossible;
  gameUI.breakContinueBtn = &pause.cont;
  gameUI.startPanel = &start.panel;
  gameUI.endPanel = &end.panel;
  gameUI.redirectInfoPanel = &redirect.panel;
  gameUI.levelDescription = &start.description;
  gameUI.endPanelInfoText = &end.info;
  gameUI.achievementInfo = &end.verdict;
  gameUI.redirectionPanelInfoText = &redirect.text;
  gameUI.menuButton = {&ui::LabelOf(start.menu), &ui::LabelOf(end.menu), &ui::LabelOf(pause.menu)};
  gameUI.breakButton = {&ui::LabelOf(top.breakButton)};
  gameUI.continueButton = &ui::LabelOf(pause.cont);
  gameUI.startButton = &ui::LabelOf(start.start);
  gameUI.nextButtonText = &ui::LabelOf(end.next);
  gameUI.nextButtonPanel = &end.nextCover;
  gameUI.nextButton = &end.next;
  gameUI.retryButton = &ui::LabelOf(end.retry);
  gameUI.retryControl = &end.retry;
  gameUI.levelAmount = kLevelAmount;
  gameUI.fail = &fail;
  gameUI.endLine = &end.line;
  gameUI.endLineText = &end.lineText;
}

// The frame's components after the level's: the countdown, the adverts and the round feedback.
void AddFrameComponents(Scene& scene, GameUI& gameUI, PressSigns& signs, const CountdownView& countdownView,
                        const TopBar& top, const RoundResultCard& result, const EndPanel& end) {
  Object& root = scene.root();
  Countdown& countdown = scene.Add<Countdown>(countdownView.object);
  countdown.gameUI = &gameUI;
  countdown.timeText = &countdownView.time;
  gameUI.countdown = &countdown;

  gameUI.adManager = &scene.Add<AdManager>(root);
  gameUI.earnBadges = [](std::int64_t nowUtc, int offset) {
    RoundLog* log = RoundLog::Active();
    return log ? BadgeLine(EarnBadges(*log, nowUtc, offset), Profile::LanguageOrEnglish()) : std::string();
  };
  scene.Add<ui::KeyFocusRing>(root);

  RoundFeedback& feedback = scene.Add<RoundFeedback>(root);
  feedback.gameUI = &gameUI;
  feedback.signs = &signs;
  feedback.failText = gameUI.fail->FindPath("Text");
  feedback.result = &result.card;
  feedback.resultShadow = result.shadow;
  feedback.resultText = &result.text;
  feedback.resultNote = &result.note;
  feedback.barResult = &top.barResult;
  feedback.dots = &top.dots;
  feedback.roundList = &end.roundList;
}

}  // namespace

void BuildLevelScene(Scene& scene, int levelId,
                     const std::function<LevelScript&(Scene&, LevelSceneParts&)>& content) {
  const LevelInfo& info = Level(levelId);
  // Every text of the frame is built in the stored language, English for a code that is none of
  // the ten; GameUI's CheckLanguage writes its labels again in the same language, and its messages.
  int lang = Profile::LanguageOrEnglish();
  // Reactions are timed in real frames: a stall after a stimulus counts as the time it took.
  scene.realTimeFrames = true;
  Object& root = scene.root();
  ui::Fill(root, "Background").SetColor(kBackground);
  Object& play = ui::BelowTopBar(root, "Play");
  // The frame's controls are bound to GameUI, the first component of the scene.
  GameUI& gameUI = scene.Add<GameUI>(root);
  const std::string title = std::string(scenetext::kLevel[lang]) + " " + std::to_string(LevelNumber(levelId));
  const TopBar top = BuildTopBar(root, title, lang, gameUI);
  LevelSceneParts parts{&gameUI, &play, lang, {}};
  Object& fail = BuildFailNotice(*root.FindPath("TopBar"));
  const CountdownView countdown = BuildCountdown(root);
  const RoundResultCard result = BuildRoundResultCard(root);
  // The start panel names the level as the menu does: "Level 14 · Maths".
  std::string named = title;
  if (const Localized* name = LevelNames()[static_cast<size_t>(levelId)]) named += " \u00b7 " + std::string((*name)[lang]);
  const StartPanel start = BuildStartPanel(root, named, info, lang, gameUI);
  const EndPanel end = BuildEndPanel(root, lang, gameUI);
  const PauseDialog pause = BuildPauseDialog(root, lang, gameUI);
  const RedirectPanel redirect = BuildRedirectPanel(root, lang);
  BindGameUI(gameUI, top, fail, start, end, pause, redirect);

  LevelScript& level = content(scene, parts);
  level.gameUI = &gameUI;
  gameUI.levelScript = &level;
  // The level's rims (an ignored press's flash, a fail's marks) change with its own frames.
  PressSigns& signs = scene.Add<PressSigns>(root);
  level.pressSigns = &signs;
  StackStartPanel(start, parts.startNote);
  AddFrameComponents(scene, gameUI, signs, countdown, top, result, end);
}

}  // namespace tav
