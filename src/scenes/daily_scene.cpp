// "DailyReactionTest": three lanes that fill the screen below a top bar with the run's clock, and
// the four dialogs of the daily test screen over them.
#include <array>

#include "ads/ad_manager.h"
#include "daily/daily_test_ui.h"
#include "daily/platformer.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The lanes' colours, top to bottom.
constexpr std::array<Color, 3> kLaneColors = {{
    {0.929f, 0.341f, 0.329f, 1},  // coral
    {0.106f, 0.643f, 0.561f, 1},  // teal
    {0.482f, 0.369f, 0.949f, 1},  // violet
}};

// Each lane's inner frame is stretched upward: its vertical unit is this many layout units, so
// the figure's short way between floor (-27.5) and ceiling (+27.5) spans most of the lane while
// the horizontal unit stays the canvas unit the obstacles' speed and edges are measured in.
constexpr float kLaneStretch = 7;
constexpr float kLaneHeight = 560;  // layout units on screen
constexpr float kLaneGap = 20;
constexpr float kLaneInner = kLaneHeight / kLaneStretch;  // 80 units of the inner frame
constexpr float kBarThickness = 2.5f;                     // floor and ceiling, inner units
constexpr float kFigureX = -300;
// Sizes on screen (layout units).
constexpr Vec2 kFigureSize{100, 140};
constexpr Vec2 kSpikeSize{90, 70};

// Lane keys: 1, 2, 3 from the top, and J, K, L beside them on the keyboard.
constexpr std::array<std::array<const char*, 2>, 3> kLaneKeys = {{{"1", "J"}, {"2", "K"}, {"3", "L"}}};

// Keys: a lane's key taps it during a run; Space or Escape takes a break and resumes it; on the
// dialogs Return (or Space) takes the main way on and Escape the way back.
class DailyKeys : public Component {
 public:
  DailyKeys(DailyReactionTestUI& ui, std::array<PlatformPlayer*, 3> lanes) : ui_(ui), lanes_(lanes) {}
  void Update(float) override {
    // A shown advert covers the whole screen: the keys are its, not the dialogs' behind it.
    if (Object* advert = rt().FindObject("HouseAd"); advert && advert->ShownInHierarchy()) return;
    for (const std::string& key : rt().input().keysPressed()) {
      if (rt().loadPending()) break;  // a key has left the scene: the rest are not for it
      Handle(key);
    }
  }

 private:
  void Handle(const std::string& key) {
    bool running = !ui_.AnyModalShown();
    for (std::size_t i = 0; i < lanes_.size(); ++i)
      for (const char* name : kLaneKeys[i])
        if (key == name) {
          if (running) lanes_[i]->OnButtonTapped();
          return;
        }
    bool back = key == "Escape";
    bool go = key == "Return" || key == "Space";
    if (!back && !go) return;
    if (running) {
      if (key != "Return") ui_.Break();
    } else if (ui_.view.breakModal.shownSelf()) {
      if (key != "Return") ui_.ContinueAfterBreak();
    } else if (ui_.view.gameStartModal.shownSelf()) {
      back ? ui_.Menu() : ui_.StartGame();
    } else if (ui_.view.gameEndModal.shownSelf()) {
      back ? ui_.Menu() : ui_.OpenStartModal();
    } else if (ui_.view.timeTillChargingModal.shownSelf()) {
      ui_.OpenStartModal();
    }
  }
  DailyReactionTestUI& ui_;
  std::array<PlatformPlayer*, 3> lanes_;
};

// A rounded tile with a caption above a big value; returns the caption and the value.
std::pair<Object&, Object&> StatTile(Object& card, const std::string& name, const std::string& caption, float x) {
  using namespace style;
  Object& tile = ui::Picture(
      card, name, {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {390, 280}, .position = {x, 15}});
  Object& cap =
      ui::Label(tile, "Caption",
                {.text = caption, .size = kCaption, .color = kTextMuted, .box = {350, 100}, .position = {0, 75}});
  Object& value = ui::Label(tile, "Value", {.size = 96, .box = {350, 150}, .position = {0, -45}, .bold = true});
  return {cap, value};
}

using namespace style;

// The daily screen's pieces, each built by a function of its own and handed back as references.
struct StartDialog {
  Object& modal;
  Object& title;
  Object& hint;
  Object& ticketsCaption;
  Object& tickets;
  Object& recordCaption;
  Object& record;
  Object& start;
  Object& menu;
  Object* keyHint;  // only where there is a keyboard
};

struct EndDialog {
  Object& modal;
  Object& yourResult;
  Object& yourResultInfo;
  Object& newHighscore;
  Object& best;
  Object& bestInfo;
  Object& todayRank;
  Object& okay;
  Object& menu;
};

struct BreakDialog {
  Object& modal;
  Object& title;
  Object& resume;
  Object& quit;
};

struct TimeDialog {
  Object& modal;
  Object& label;
  Object& info;
  Object& recharge;
  Object& adSign;
  Object& back;
  Object& menu;
};

// The obstacle template: a frame in the lane's units with a body, and the spike picture drawn at
// screen proportions. Hidden; every obstacle is a copy.
Object& BuildObstacleTemplate(Object& play) {
  Object& templates = play.AddChild("Templates");
  templates.SetShown(false);
  Object& obstacle = templates.AddChild("Obstacle");
  obstacle.tag = "Obstacle";
  obstacle.rect.size = {kSpikeSize.x, kSpikeSize.y / kLaneStretch};
  // The spike's lower, wider part: its thin tip and its bare corners do not count.
  obstacle.body.emplace();
  obstacle.body->size = {kSpikeSize.x * 0.5f, kSpikeSize.y / kLaneStretch * 0.8f};
  obstacle.body->offset = {0, -kSpikeSize.y / kLaneStretch * 0.1f};
  Object& spike = ui::Picture(obstacle, "Spike", {.picture = Picture::Spike, .color = kText, .size = kSpikeSize});
  spike.rect.scale = {1, 1 / kLaneStretch};
  return obstacle;
}

// One lane, `i` from the top: its tap button is the whole lane (a tap acts when the finger goes
// down), with its floor, ceiling and figure in the stretched inner frame.
PlatformPlayer& BuildLane(Scene& scene, Object& play, Game& game, Object& obstacle, int i) {
  std::string n = std::to_string(i + 1);
  float y = static_cast<float>(1 - i) * (kLaneHeight + kLaneGap);
  Object& button = ui::Picture(play, "Lane" + n,
                               {.color = kLaneColors[i], .size = {kCanvasWidth, kLaneHeight}, .position = {0, y}});
  button.control.emplace();
  button.control->actOnPress = true;
  // A light veil over the lane's colour: the track the figure runs on.
  ui::Fill(button, "Track").SetColor({1, 1, 1, 0.8f});

  Object& inner = button.AddChild("Container");
  inner.rect.size = {kCanvasWidth, kLaneInner};
  inner.rect.scale = {1, kLaneStretch};
  float barY = kLaneInner / 2 - kBarThickness / 2;
  Object& ceil = ui::Picture(inner, "Ceiling",
                             {.color = kLaneColors[i], .size = {kCanvasWidth, kBarThickness}, .position = {0, barY}});
  Object& floor = ui::Picture(
      inner, "Floor", {.color = kLaneColors[i], .size = {kCanvasWidth, kBarThickness}, .position = {0, -barY}});
  // The figure's position is in the lane's units; its own scale undoes the stretch so that it is
  // drawn at screen proportions.
  Object& figure = ui::Picture(inner, "Figure",
                               {.picture = Picture::Figure,
                                .color = kLaneColors[i],
                                .size = kFigureSize,
                                .position = {kFigureX, -PlatformPlayer::kRestHeight}});
  figure.rect.scale = {1, 1 / kLaneStretch};
  figure.body.emplace();
  figure.body->size = {kFigureSize.x * 0.64f, kFigureSize.y * 0.9f};

  PlatformPlayer& lane = scene.Add<PlatformPlayer>(figure);
  lane.color = kLaneColors[i];
  lane.ceil = &ceil;
  lane.floor = &floor;
  lane.player = &figure;
  lane.button = &button;
  lane.game = &game;
  lane.obstaclePrefab = &obstacle;
  button.control->onPress = [&lane] { lane.OnButtonTapped(); };
  return lane;
}

// Top bar: the run's clock and the break button. Returns the break button.
Object& BuildDailyTopBar(Object& root, Game& game) {
  Object& top = ui::TopBar(root, "TopBar");
  Object& timer = ui::Label(
      top, "Timer",
      {.text = "00:00", .size = kTitle, .box = {400, 120}, .position = {-300, 0}, .align = Align::Left, .bold = true});
  game.timer = &timer;
  return ui::Button(top, "BreakButton",
                    {.label = "Break",
                     .position = {360, 0},
                     .kind = ui::ButtonKind::Secondary,
                     .width = 300,
                     .height = 110});
}

// Start dialog: title, how to play, runs left and record, start and menu. On a desktop the dialog
// grows downward by a line that tells the keys.
StartDialog BuildStartDialog(Scene& scene, Object& root) {
  Object& startModal = ui::Modal(root, "StartModal", {.card = {kDialogWidth, 1040}});
  Object& startCard = ui::CardOf(startModal);
  Object& title = ui::Label(
      startCard, "Title",
      {.text = "Daily reaction test", .size = kHeading, .box = {820, 150}, .position = {0, 435}, .bold = true});
  Object& hint = ui::Label(startCard, "Hint",
                           {.text = "Tap a lane to flip its figure and dodge the spikes.",
                            .color = kTextMuted,
                            .box = {820, 180},
                            .position = {0, 285}});
  auto [ticketsCaption, tickets] = StatTile(startCard, "RunsLeft", "Runs left", -205);
  auto [recordCaption, record] = StatTile(startCard, "Record", "Record", 205);
  Object& startBtn = ui::Button(startCard, "StartButton",
                                {.label = "Start", .position = {0, -225}});
  // With no run left the label says when the next one comes, on one line, which in some
  // languages is long.
  ui::LabelOf(startBtn).text->wrap = false;
  ui::LabelOf(startBtn).text->shrinkTo = kBodyDense;
  Object& startMenu = ui::Button(startCard, "MenuButton",
                                 {.label = "Menu",
                                  .position = {0, -400},
                                  .kind = ui::ButtonKind::Secondary,
                                  .height = 130});
  Object* keyHint = nullptr;
  if (scene.rt().services().keyboard) {
    constexpr float kGrow = 150;
    for (const auto& child : startCard.children()) child->rect.position.y += kGrow / 2;
    for (Object* card : {&startCard, startModal.FindPath("CardShadow")}) {
      card->rect.size.y += kGrow;
      card->rect.position.y -= kGrow / 2;
    }
    keyHint = &ui::Label(startCard, "KeyHint",
                         {.text = "Keys: 1 2 3 or J K L for the lanes, Space for a break.",
                          .size = kCaption,
                          .color = kTextMuted,
                          .box = {820, 110},
                          .position = {0, -(1040 + kGrow) / 2 + 85}});
  }
  return {startModal, title, hint, ticketsCaption, tickets, recordCaption, record, startBtn, startMenu, keyHint};
}

// End dialog: the run's time, the new-record notice, the record before the run.
EndDialog BuildEndDialog(Object& root) {
  Object& endModal = ui::Modal(root, "EndModal", {.card = {kDialogWidth, 1160}});
  Object& endCard = ui::CardOf(endModal);
  Object& yourResult = ui::Label(endCard, "YourResult",
                                 {.text = "Your result:", .color = kTextMuted, .box = {820, 80}, .position = {0, 490}});
  Object& yourResultInfo =
      ui::Label(endCard, "YourResultInfo", {.size = kDisplay, .box = {820, 240}, .position = {0, 325}, .bold = true});
  Object& newHighscore = ui::Label(endCard, "NewHighscore",
                                   {.text = "New record!",
                                    .size = kHeading,
                                    .color = kSuccessText,
                                    .box = {820, 90},
                                    .position = {0, 155},
                                    .bold = true});
  Object& best =
      ui::Label(endCard, "Best", {.text = "Best:", .color = kTextMuted, .box = {820, 70}, .position = {0, 65}});
  Object& bestInfo =
      ui::Label(endCard, "BestInfo", {.size = kHeading, .box = {820, 90}, .position = {0, -10}, .bold = true});
  // Where the run stands among the group's players today, when comparing (empty until then).
  Object& todayRank =
      ui::Label(endCard, "TodayRank",
                {.color = kPrimary, .box = {860, 70}, .position = {0, -110}, .bold = true, .shrinkTo = kCaption});
  Object& okay = ui::Button(endCard, "OkayButton",
                            {.label = "Nice", .position = {0, -280}});
  Object& endMenu = ui::Button(endCard, "MenuButton",
                               {.label = "Menu",
                                .position = {0, -460},
                                .kind = ui::ButtonKind::Secondary,
                                .height = 130});
  return {endModal, yourResult, yourResultInfo, newHighscore, best, bestInfo, todayRank, okay, endMenu};
}

// Break dialog: resume, or quit the run (it ends where it stands).
BreakDialog BuildBreakDialog(Object& root) {
  Object& breakModal = ui::Modal(root, "BreakModal", {.card = {kDialogWidth, 640}});
  Object& breakCard = ui::CardOf(breakModal);
  Object& breakTitle = ui::Label(
      breakCard, "Title", {.text = "Paused", .size = kTitle, .box = {820, 120}, .position = {0, 190}, .bold = true});
  Object& resume = ui::Button(breakCard, "ResumeButton",
                              {.label = "Resume", .position = {0, 20}});
  Object& quit = ui::Button(breakCard, "QuitButton",
                            {.label = "Quit",
                             .position = {0, -160},
                             .kind = ui::ButtonKind::Secondary,
                             .height = 130});
  return {breakModal, breakTitle, resume, quit};
}

// Time-till-charging dialog: the time left, the advert refill, back and menu.
TimeDialog BuildTimeDialog(Object& root) {
  Object& timeModal = ui::Modal(root, "TimeTillChargingModal", {.card = {kDialogWidth, 900}});
  Object& timeCard = ui::CardOf(timeModal);
  Object& timeLabel =
      ui::Label(timeCard, "TimeTillChargingLabel",
                {.text = "Time until next recharging:", .color = kTextMuted, .box = {820, 150}, .position = {0, 335}});
  Object& timeInfo =
      ui::Label(timeCard, "TimeTillChargingInfo", {.size = 120, .box = {820, 160}, .position = {0, 185}, .bold = true});
  Object& recharge = ui::Button(timeCard, "RechargeButton",
                                {.label = "Recharge",
                                 .position = {0, 15},
                                 .kind = ui::ButtonKind::Secondary});
  Object& adSign = ui::Picture(recharge, "AdSign",
                               {.picture = Picture::AdSign,
                                .color = DailyReactionTestUI::kRechargeAvailable,
                                .size = {80, 80},
                                .position = {-kButtonWidth / 2 + 90, 0}});
  Object& back = ui::Button(timeCard, "BackButton",
                            {.label = "Back",
                             .position = {0, -160},
                             .kind = ui::ButtonKind::Secondary,
                             .height = 130});
  Object& timeMenu = ui::Button(timeCard, "MenuButton",
                                {.label = "Menu",
                                 .position = {0, -320},
                                 .kind = ui::ButtonKind::Secondary,
                                 .height = 130});
  return {timeModal, timeLabel, timeInfo, recharge, adSign, back, timeMenu};
}

DailyTestView MakeDailyView(Object& breakBtn, const StartDialog& start, const EndDialog& end, const BreakDialog& pause,
                            const TimeDialog& time) {
  ui::LabelOf(time.recharge).text->ruleColour = true;  // black or grey, as the refill's state says
  return {.gameStartModal = start.modal,
          .menuTexts = {ui::LabelOf(start.menu), ui::LabelOf(end.menu), ui::LabelOf(time.menu)},
          .pauseText = ui::LabelOf(breakBtn),
          .resumeGameText = ui::LabelOf(pause.resume),
          .stopGameText = ui::LabelOf(pause.quit),
          .okayText = ui::LabelOf(end.okay),
          .menuModalTicketsText = start.tickets,
          .menuModalHighScoreText = start.record,
          .gameEndModal = end.modal,
          .yourResult = end.yourResult,
          .yourResultInfo = end.yourResultInfo,
          .best = end.best,
          .bestInfo = end.bestInfo,
          .newHighscore = end.newHighscore,
          .todayRank = end.todayRank,
          .breakModal = pause.modal,
          .timeTillChargingModal = time.modal,
          .timeTillChargingLabel = time.label,
          .timeTillChargingInfo = time.info,
          .backText = ui::LabelOf(time.back),
          .rechargeImage = time.adSign,
          .rechargeText = ui::LabelOf(time.recharge),
          .titleText = start.title,
          .hintText = start.hint,
          .keyHintText = start.keyHint,
          .ticketsCaption = start.ticketsCaption,
          .highScoreCaption = start.recordCaption,
          .startButton = start.start,
          .startText = ui::LabelOf(start.start),
          .breakTitle = pause.title};
}

// What each button of the screen does.
void BindControls(DailyReactionTestUI& ui, Game& game, Object& breakBtn, const StartDialog& start, const EndDialog& end,
                  const BreakDialog& pause, const TimeDialog& time) {
  breakBtn.control->onPress = [&ui] { ui.Break(); };
  start.start.control->onPress = [&ui] { ui.StartGame(); };
  end.okay.control->onPress = [&ui] { ui.OpenStartModal(); };
  pause.resume.control->onPress = [&ui] { ui.ContinueAfterBreak(); };
  pause.quit.control->onPress = [&game] { game.EndGame(); };
  time.recharge.control->onPress = [&ui] { ui.WatchRechargeAd(); };
  time.back.control->onPress = [&ui] { ui.OpenStartModal(); };
  for (Object* menu : {&start.menu, &end.menu, &time.menu}) menu->control->onPress = [&ui] { ui.Menu(); };
}

}  // namespace

void BuildDailyReactionTest(Scene& scene) {
  Object& root = scene.root();
  ui::Fill(root, "Background").SetColor(kBackground);

  // The play area below the top bar: the run and its three lanes.
  Object& play = ui::BelowTopBar(root, "Play");
  Game& game = scene.Add<Game>(play);
  Object& obstacle = BuildObstacleTemplate(play);
  std::array<PlatformPlayer*, 3> lanes{};
  for (int i = 0; i < 3; ++i) lanes[static_cast<size_t>(i)] = &BuildLane(scene, play, game, obstacle, i);
  game.platformPlayer1 = lanes[0];
  game.platformPlayer2 = lanes[1];
  game.platformPlayer3 = lanes[2];

  Object& breakBtn = BuildDailyTopBar(root, game);
  const StartDialog start = BuildStartDialog(scene, root);
  const EndDialog end = BuildEndDialog(root);
  const BreakDialog pause = BuildBreakDialog(root);
  const TimeDialog time = BuildTimeDialog(root);
  for (Object* m : {&end.modal, &pause.modal, &time.modal}) m->SetShown(false);
  DailyReactionTestUI& ui = scene.Add<DailyReactionTestUI>(root, MakeDailyView(breakBtn, start, end, pause, time), game);
  game.dailyReactionTestUI = &ui;
  BindControls(ui, game, breakBtn, start, end, pause, time);

  AdManager& ads = scene.Add<AdManager>(root);
  ads.dailyReactionTestUI = &ui;
  ui.adManager = &ads;
  scene.Add<DailyKeys>(root, ui, lanes);
}

}  // namespace tav
