#include "scenes/level_scene.h"

#include "ads/ad_manager.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/round_feedback.h"
#include "levelflow/texts.h"
#include "persistence/save_system.h"
#include "scenes/scene_texts.h"
#include "ui/widgets.h"
#include "common/profile.h"

namespace tav {

const std::vector<const Localized*>& SceneTexts() {
  using namespace scenetext;
  static const std::vector<const Localized*> all = {&kLevel, &kTarget, &kPaused, &kYourResult, &kRound};
  return all;
}

namespace {

// Keys in a level: Escape does what the break control does (and closes the pause dialog again,
// or leaves from the start and end panels); Return starts from the start panel.
class LevelKeys : public Component {
 public:
  explicit LevelKeys(GameUI& ui) : ui_(ui) {}
  void Update(float) override {
    const Input& in = rt().input();
    // While the way to the menu is under way (redirect notice, advert), keys do nothing.
    if (ui_.redirectInfoPanel->shownSelf()) return;
    if (in.KeyPressed("Escape")) {
      if (ui_.pauseModal->shownSelf()) {
        if (ui_.breakContinueBtn->shownSelf()) ui_.PauseEnd();
      } else if (ui_.startPanel->shownSelf()) {
        ui_.MenuWithoutAdvertisementLogic();
      } else if (ui_.endPanel->shownSelf()) {
        ui_.Menu();
      } else {
        ui_.Pause();
      }
    } else if (in.KeyPressed("Return") && ui_.startPanel->shownSelf() && !ui_.pauseModal->shownSelf()) {
      ui_.StartLevel();
    }
  }

 private:
  GameUI& ui_;
};

// A dialog's contents from the top down: each row `gap` below the one above it, `pad` above the
// first and below the last, and the card (with its shadow) just as tall as that. A row's height is
// its box's; rows side by side (a control and its cover) share one place.
constexpr float kDescriptionBox = 290;  // five lines of body text, six one size down
constexpr float kNoteStrip = 150;       // the start note's strip: three lines of caption text
constexpr float kCaptionLine = 42;      // a line of caption text

struct Row {
  std::vector<Object*> objects;
  float gap = 0;  // above it
};

void Stack(Object& modal, const std::vector<Row>& rows, float pad) {
  float height = 2 * pad;
  for (const Row& r : rows) height += r.gap + r.objects.front()->rect.size.y;
  Object& card = ui::CardOf(modal);
  card.rect.size.y = height;
  if (Object* shadow = modal.FindPath("CardShadow")) shadow->rect.size.y = height + 8;
  float top = height / 2 - pad;
  for (const Row& r : rows) {
    top -= r.gap;
    float h = r.objects.front()->rect.size.y;
    for (Object* o : r.objects) o->rect.position.y = top - h / 2;
    top -= h;
  }
}

}  // namespace

void BuildLevelScene(Scene& scene, int levelId,
                     const std::function<LevelScript&(Scene&, LevelSceneParts&)>& content) {
  using namespace style;
  const LevelInfo& info = Level(levelId);
  // Every text of the frame is built in the stored language, English for a code that is none of
  // the ten; GameUI's CheckLanguage writes its labels again in the same language, and its messages.
  int lang = Profile::LanguageOrEnglish();
  // Reactions are timed in real frames: a stall after a stimulus counts as the time it took.
  scene.realTimeFrames = true;
  Object& root = scene.root();

  Object& background = ui::Fill(root, "Background");
  background.SetColor(kBackground);

  Object& play = ui::BelowTopBar(root, "Play");

  Object& top = ui::TopBar(root, "TopBar");
  std::string title = std::string(scenetext::kLevel[lang]) + " " + std::to_string(LevelNumber(levelId));
  // The title with the round dots under it stands as high as the break control, the two as far
  // from the screen's edges.
  constexpr float kEdge = kSpaceM;
  constexpr float kBreakWidth = 300, kBreakHeight = 110;
  constexpr float kTitleBox = 70, kDotsBox = 28;
  constexpr float kTitleY = kBreakHeight / 2 - kTitleBox / 2;
  ui::Label(top, "Title",
            {.text = title,
             .size = kHeading,
             .box = {360, kTitleBox},
             .position = {-kCanvasWidth / 2 + kEdge + 180, kTitleY},
             .align = Align::Left,
             .bold = true});
  // The rounds of the attempt as dots under the title, left-aligned with it; and the last
  // round's result in the middle of the bar when no countdown follows it.
  Object& dots = top.AddChild("RoundDots");
  dots.rect.pivot = {0, 0.5f};
  dots.rect.position = {-kCanvasWidth / 2 + kEdge, -kBreakHeight / 2 + kDotsBox / 2};
  dots.rect.size = {0, 26};
  Object& barResult =
      ui::Label(top, "RoundResult", {.size = kLabel, .box = {300, 80}, .position = {30, 0}, .bold = true});

  // Panels are created now and bound below, once GameUI exists.
  GameUI& gameUI = scene.Add<GameUI>(root);
  Object& breakBtn = ui::Button(top, "BreakButton",
                                {.label = std::string(flowtext::kBreak[lang]),
                                 .position = {kCanvasWidth / 2 - kEdge - kBreakWidth / 2, 0},
                                 .onPress = [&gameUI] { gameUI.Pause(); },
                                 .kind = ui::ButtonKind::Secondary,
                                 .width = kBreakWidth,
                                 .height = kBreakHeight});

  LevelSceneParts parts{&gameUI, &play, lang, {}};

  // The fail notice: a red badge with a cross.
  Object& fail = ui::Picture(
      root, "Fail",
      {.picture = Picture::Circle, .color = kDanger, .size = {380, 380}, .position = {0, -kTopBarHeight / 2}});
  // A plus turned into an X.
  ui::Picture(fail, "Cross", {.picture = Picture::Cross, .color = kOnPrimary, .size = {190, 190}}).rect.rotation = 45;
  fail.SetShown(false);

  // The countdown: a big number on a white disc over the play area. The veil hides the whole
  // play area meanwhile: what it shows (the last round's target, the old arrangement, a grid in
  // order) is not the next round yet.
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

  // The last round's result, large above the countdown's disc or the fail notice, on a card of
  // its own so that it reads the same over any level.
  Object& result = ui::Card(root, "RoundResultCard", {.size = {640, 190}, .position = {0, 600}});
  Object& resultText = ui::Label(result, "Value", {.size = kDisplay / 2, .box = {600, 150}, .bold = true});
  Object* resultShadow = root.FindPath("RoundResultCardShadow");

  // Start panel: the level's title, its instruction and target, start and menu; laid out once
  // the level has said whether it adds a note.
  Object& startPanel = ui::Modal(root, "StartPanel", {.card = {kDialogWidth, 980}});
  Object& startCard = ui::CardOf(startPanel);
  Object& startTitle =
      ui::Label(startCard, "Title", {.text = title, .size = kTitle, .box = {820, 100}, .bold = true});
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

  // End panel: the average, the rounds that made it, the verdict, retry, next (under a cover while
  // locked) and menu.
  Object& endPanel = ui::Modal(root, "EndPanel", {.card = {kDialogWidth, 1360}});
  Object& endCard = ui::CardOf(endPanel);
  Object& caption = ui::Label(endCard, "Caption",
                              {.text = std::string(scenetext::kYourResult[lang]), .color = kTextMuted, .box = {820, 60}});
  Object& endInfo = ui::Label(endCard, "EndPanelInfoText", {.size = kDisplay, .box = {820, 240}, .bold = true});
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
  Stack(endPanel,
        {{{&caption}},
         {{&endInfo}, kSpaceXs},
         {{&roundList}, kSpaceXs},
         {{&verdict}, kSpaceM},
         {{&retry}, kSpaceM},
         {{&next, &nextCover}, kSpaceS},
         {{&endMenu}, kSpaceS}},
        kSpaceL);

  // Pause dialog, above everything. The notice that no break is possible stands where the
  // continue control would, so the dialog has no gap either way.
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
  Stack(pause, {{{&pauseTitle}}, {{&cont, &notPossible}, kSpaceM}, {{&pauseMenu}, kSpaceS}}, kSpaceL);
  pause.SetShown(false);

  // Redirect panel, while the return-to-menu advert is asked for: above the pause dialog, whose
  // menu control may be the way out.
  Object& redirect = ui::Modal(root, "RedirectPanel", {.card = {kDialogWidth, 420}});
  Object& redirectText = ui::Label(ui::CardOf(redirect), "RedirectionPanelInfoText",
                                   {.text = std::string(flowtext::kRedirect[lang]), .box = {820, 300}});

  gameUI.pauseModal = &pause;
  gameUI.breakNotPossible = &notPossible;
  gameUI.breakContinueBtn = &cont;
  gameUI.startPanel = &startPanel;
  gameUI.endPanel = &endPanel;
  gameUI.redirectInfoPanel = &redirect;
  gameUI.levelDescription = &description;
  gameUI.endPanelInfoText = &endInfo;
  gameUI.achievementInfo = &verdict;
  gameUI.redirectionPanelInfoText = &redirectText;
  gameUI.menuButton = {&ui::LabelOf(startMenu), &ui::LabelOf(endMenu), &ui::LabelOf(pauseMenu)};
  gameUI.breakButton = {&ui::LabelOf(breakBtn)};
  gameUI.continueButton = &ui::LabelOf(cont);
  gameUI.startButton = &ui::LabelOf(startBtn);
  gameUI.nextButtonText = &ui::LabelOf(next);
  gameUI.nextButtonPanel = &nextCover;
  gameUI.nextButton = &next;
  gameUI.retryButton = &ui::LabelOf(retry);
  gameUI.levelAmount = kLevelAmount;
  gameUI.fail = &fail;

  LevelScript& level = content(scene, parts);
  level.gameUI = &gameUI;
  gameUI.levelScript = &level;
  // The level's own line, where it has one, on a tinted strip between the instruction and the
  // target.
  std::vector<Row> startRows = {{{&startTitle}}, {{&description}, kSpaceS}};
  if (!parts.startNote.empty()) {
    Object& strip = ui::Picture(startCard, "StartNote",
                                {.picture = Picture::RoundedRect, .color = kSecondary, .size = {820, kNoteStrip}});
    strip.image->cornerRadius = kRadius / 2;
    ui::Label(strip, "Text", {.text = parts.startNote, .size = kCaption, .color = kOnSecondary, .box = {760, kNoteStrip - kSpaceS}});
    startRows.push_back({{&strip}, kSpaceS});
  }
  startRows.push_back({{&target}, kSpaceS});
  startRows.push_back({{&startBtn}, kSpaceM});
  startRows.push_back({{&startMenu}, kSpaceS});
  Stack(startPanel, startRows, kSpaceL);

  Countdown& countdown = scene.Add<Countdown>(countdownObj);
  countdown.gameUI = &gameUI;
  countdown.timeText = &time;
  gameUI.countdown = &countdown;

  gameUI.adManager = &scene.Add<AdManager>(root);
  scene.Add<LevelKeys>(root, gameUI);

  RoundFeedback& feedback = scene.Add<RoundFeedback>(root);
  feedback.gameUI = &gameUI;
  feedback.result = &result;
  feedback.resultShadow = resultShadow;
  feedback.resultText = &resultText;
  feedback.barResult = &barResult;
  feedback.dots = &dots;
  feedback.roundList = &roundList;
}

}  // namespace tav
