// The daily test screen headless: its four dialogs, the allowance it consumes, the refill by
// advert, its texts in the stored language, and the lanes' buttons and keys.
#include "scene/daily_fixture.h"
#include "ui/style.h"

namespace tav::dailytest {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// The random source is left at its fallback, "no obstacle", in all these tests, so no spike comes
// by itself: a run goes on until EndRun puts a spike on a figure or the Quit button is pressed.
// That lets a test pick the length of a run with RunFor. The saved record has to be in place
// before Open, since the start dialog shows its values as soon as the scene is up.
class DailyScreen : public DailyScene {
 protected:
  // Which of the four dialogs are shown, as "S E B T" letters ("-" for none).
  std::string Dialogs() {
    // The letters come in the order of the list below, so comparing with a single letter also
    // proves that the other three dialogs are closed; two open at once would give something like
    // "SE".
    std::string s;
    // The first entry names std::pair and so fixes the element type; the plain braces after it
    // convert to that type.
    for (auto [name, letter] : {std::pair{"StartModal", 'S'}, {"EndModal", 'E'}, {"BreakModal", 'B'},
                                {"TimeTillChargingModal", 'T'}})
      if (Shown(name)) s += letter;
    return s.empty() ? "-" : s;
  }
  // This is the number on the start dialog, not the saved one. The two differ once the window is
  // over: the dialog shows 3 while the file still holds 0 until a run starts.
  std::string RunsShown() { return TextOf("StartModal/Card/RunsLeft/Value"); }
  // Needs a run in progress. The frame stepped here still belongs to the run, so a run of 4.5
  // seconds ends at about 4.52 and counts as 4; lengths just below a whole second would tip over.
  // The assertion leaves just this helper, not the calling test.
  void EndRun() {
    HitLane(0);
    rt.Step(kDt);
    ASSERT_EQ(Dialogs(), "E");
  }
};

TEST_F(DailyScreen, AFreshStartShowsThreeRunsAndNoRecord) {
  Open();
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(RunsShown(), "3");
  EXPECT_EQ(TextOf("StartModal/Card/Record/Value"), "00:00");
  EXPECT_FALSE(game->gameIsRunning);

  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "-");
  EXPECT_TRUE(game->gameIsRunning);
  DailyReactionPlatformerData d = Stored();
  EXPECT_EQ(d.runsLeft, 2);
  EXPECT_EQ(d.lastTimeWhenPlayerGot2RunsLeft, FormatMoment(Now())) << "the run from three opens the window";
}

TEST_F(DailyScreen, TheLastRunIsConsumedAndThenTheTimeLeftIsShown) {
  // The window began one hour ago, and the times below follow from its length of ten hours: 10h -
  // 1h = "9h 0m".
  SaveRecord(1, hours(1), 12);
  Open();
  EXPECT_EQ(RunsShown(), "1");
  EXPECT_EQ(TextOf("StartModal/Card/Record/Value"), "00:12");
  // Taken before the press, to compare with what is stored after it. SaveRecord has written a
  // moment, so there is a value to dereference.
  std::string moment = *Stored().lastTimeWhenPlayerGot2RunsLeft;
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Stored().runsLeft, 0);
  EXPECT_EQ(*Stored().lastTimeWhenPlayerGot2RunsLeft, moment) << "a run from 1 stores no moment";
  EndRun();
  PressAndRelease("EndModal/Card/OkayButton");
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(RunsShown(), "0");

  // The bytes of the whole file are compared, so a change to any field would show, not just one to
  // the run count.
  std::string before = StoredBytes();
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "T");
  EXPECT_FALSE(game->gameIsRunning);
  EXPECT_EQ(StoredBytes(), before) << "nothing is consumed or saved";
  EXPECT_EQ(TextOf("TimeTillChargingModal/Card/TimeTillChargingInfo"), "9h 0m");

  // It counts down while shown.
  platform.clock.Advance(minutes(1));
  // The test moves the clock by hand; the dialog takes up the new time in the frame that follows.
  rt.Step(kDt);
  EXPECT_EQ(TextOf("TimeTillChargingModal/Card/TimeTillChargingInfo"), "8h 59m");
  // Together with the minute above, 9h 59m 59s of the window have now passed. The one second left
  // is cut down to whole minutes, hence "0h 0m", yet the window is still closed.
  platform.clock.Advance(hours(8) + minutes(58) + std::chrono::seconds(59));
  rt.Step(kDt);
  EXPECT_EQ(TextOf("TimeTillChargingModal/Card/TimeTillChargingInfo"), "0h 0m");

  PressAndRelease("TimeTillChargingModal/Card/BackButton");
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(RunsShown(), "0") << "one second short of ten hours";
  // Exactly ten hours have passed now, and that already counts as over. The press refills to three
  // and consumes one, which leaves the 2 stored below.
  platform.clock.Advance(std::chrono::seconds(1));
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "-") << "ten hours after the window began a run may start again";
  EXPECT_EQ(Stored().runsLeft, 2);
}

// The dialog never counts past zero into "0h -1m": once the window is over the runs are back, and
// the screen shows them on the start dialog (without saving; the next run saves).
TEST_F(DailyScreen, WhenTheWindowEndsWhileTheTimeLeftIsShownTheStartDialogShowsThreeRuns) {
  // One minute of the window is left. The refill is saved as used, so that its return to available
  // can be seen below.
  SaveRecord(0, hours(10) - minutes(1), 30, false);
  Open();
  PressAndRelease("StartModal/Card/StartButton");
  ASSERT_EQ(Dialogs(), "T");
  EXPECT_EQ(TextOf("TimeTillChargingModal/Card/TimeTillChargingInfo"), "0h 1m");
  std::string before = StoredBytes();
  platform.clock.Advance(minutes(1));
  rt.Step(kDt);
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(RunsShown(), "3");
  EXPECT_TRUE(ui->drpData.canRechargeRuns);
  // The three runs and the refill exist in memory alone at this point; the file still holds no
  // runs and a used refill.
  EXPECT_EQ(StoredBytes(), before);
  // More time and more frames after the switch must not bring the time-left dialog back or open
  // another one.
  platform.clock.Advance(minutes(5));
  Frames(3);
  EXPECT_EQ(Dialogs(), "S") << "the start dialog stays";
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "-");
  EXPECT_EQ(Stored().runsLeft, 2);
}

// With no run left the start dialog's Start is the secondary control with the time till
// charging on it, counting down, and still opens the time-till-charging dialog; with runs it is
// the main control saying "Start". Its label follows the stored language.
TEST_F(DailyScreen, WithNoRunLeftStartIsSecondaryAndSaysWhenTheNextRunComes) {
  // The label is ten hours less `since`, for instance 10h - 9h 30m = "0h 30m". The second case has
  // an open window but a run left, so no time is shown; the last sits exactly on the end of the
  // window.
  struct Case {
    int runs;
    std::chrono::seconds since;
    const char* language;
    const char* label;  // at the start
    bool primary;
  } const cases[] = {
      {3, hours(0), "en", "Start", true},
      {1, hours(2), "en", "Start", true},
      {0, hours(2), "en", "Next run in 8h 0m", false},
      {0, hours(9) + minutes(30), "us", "Next run in 0h 30m", false},
      {0, hours(1), "de", "Neuer Lauf in 9h 0m", false},
      {0, hours(1), "fr", "Rejouer dans 9h 0m", false},
      {0, hours(1), "pt-br", "Nova partida em 9h 0m", false},
      {0, hours(10), "en", "Start", true},  // the window is over: the runs are back
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " with " + std::to_string(c.runs) + " runs");
    // A path of its own for each case keeps the language and record saved by one case away from
    // the next. It has to be set before the two saves below, and those have to come before Open.
    SaveSystem::ResetForTests(dir.str() + "/" + std::to_string(n++));
    SettingData s;
    s.language = std::string(c.language);
    SaveSystem::SaveSettingData(s);
    SaveRecord(c.runs, c.since, 30);
    Open();
    Object& start = Find("StartModal/Card/StartButton");
    EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), c.label);
    EXPECT_TRUE(start.image->color.Near(c.primary ? style::kPrimary : style::kSecondary));
    EXPECT_TRUE(Find("StartModal/Card/StartButton/Label").text->color.Near(c.primary ? style::kOnPrimary : style::kOnSecondary));
    // Secondary here is a matter of looks: the button must still take a press, as that is the way
    // to the time-till-charging dialog.
    EXPECT_TRUE(start.control->enabled) << "it stays pressable";
  }

  // The time on it counts down while the dialog is shown, and the dialog asks for a frame by the
  // next minute (a page that rests wakes for it).
  SaveSystem::ResetForTests(dir.str() + "/count");
  // 2m 30s are left, shown as "0h 2m". After 30 seconds exactly 2m 0s remain and the text is still
  // the same; it changes just after that, which is why the limit below is 31 seconds and not 30.
  SaveRecord(0, hours(10) - minutes(2) - std::chrono::seconds(30), 30);
  Open();
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Next run in 0h 2m");
  rt.Step(kDt);
  ASSERT_TRUE(rt.frameNeededWithin().has_value());
  EXPECT_LE(*rt.frameNeededWithin(), 31);
  // 2m 30s - 31s = 1m 59s, cut down to "0h 1m".
  platform.clock.Advance(std::chrono::seconds(31));
  rt.Step(kDt);
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Next run in 0h 1m");
  // Pressing it opens the time-till-charging dialog and consumes nothing.
  std::string before = StoredBytes();
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "T");
  EXPECT_EQ(StoredBytes(), before);
  PressAndRelease("TimeTillChargingModal/Card/BackButton");
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Next run in 0h 1m");
  // When the window ends on the start dialog, Start becomes the main control again by itself.
  platform.clock.Advance(minutes(2));
  // With 1m 59s left, two minutes more end the window. No button is pressed: this one frame has to
  // bring back the count, the label and the colour.
  rt.Step(kDt);
  EXPECT_EQ(Dialogs(), "S");
  EXPECT_EQ(RunsShown(), "3");
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Start");
  EXPECT_TRUE(Find("StartModal/Card/StartButton").image->color.Near(style::kPrimary));
  EXPECT_EQ(StoredBytes(), before) << "nothing is saved until a run starts";
  PressAndRelease("StartModal/Card/StartButton");
  EXPECT_EQ(Dialogs(), "-");
  EXPECT_EQ(Stored().runsLeft, 2);
}

// The last run used up: back on the start dialog, Start has turned secondary at once, and the
// Return key still opens the time-till-charging dialog.
TEST_F(DailyScreen, UsingTheLastRunTurnsStartSecondaryAndReturnOpensTheTimeLeft) {
  // The window is an hour old, so once this single run is used the label must read 10h - 1h = "9h
  // 0m".
  SaveRecord(1, hours(1), 12);
  Open();
  PressAndRelease("StartModal/Card/StartButton");
  EndRun();
  PressAndRelease("EndModal/Card/OkayButton");
  ASSERT_EQ(Dialogs(), "S");
  EXPECT_EQ(TextOf("StartModal/Card/StartButton/Label"), "Next run in 9h 0m");
  EXPECT_TRUE(Find("StartModal/Card/StartButton").image->color.Near(style::kSecondary));
  // A key pressed right after a dialog appears is not taken on; without this wait the Return below
  // would have no effect.
  AfterDialog();
  Key("Return");
  EXPECT_EQ(Dialogs(), "T");
}

TEST_F(DailyScreen, TenHoursAfterTheWindowBeganTheStartShowsThreeWithoutASave) {
  // Exactly ten hours, the first moment at which the window is over. The record is saved with no
  // runs and a used refill, so both values expected below must come from the load, not from the
  // file.
  SaveRecord(0, hours(10), 40, false);
  std::string before = StoredBytes();
  Open();
  EXPECT_EQ(RunsShown(), "3");
  EXPECT_EQ(StoredBytes(), before);
  EXPECT_TRUE(ui->drpData.canRechargeRuns) << "the refill is available again";
}

TEST_F(DailyScreen, ANewRecordShowsTheNoticeAndThePreviousBest) {
  // Nothing is saved beforehand, so there are three runs, and this test uses all of them: 4
  // seconds beats no record, 9 beats 4, and 2 beats nothing. A fourth run would need a refill
  // first.
  Open();
  PressAndRelease("StartModal/Card/StartButton");
  RunFor(4.5f);
  EndRun();
  EXPECT_TRUE(Shown("EndModal/Card/NewHighscore"));
  EXPECT_EQ(TextOf("EndModal/Card/YourResultInfo"), "00:04");
  EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), "--:--") << "the very first run";
  PressAndRelease("EndModal/Card/OkayButton");
  EXPECT_EQ(TextOf("StartModal/Card/Record/Value"), "00:04");

  PressAndRelease("StartModal/Card/StartButton");
  RunFor(9.2f);
  EndRun();
  EXPECT_TRUE(Shown("EndModal/Card/NewHighscore"));
  // After a beaten record the end dialog shows the one it replaced, 4, although 9 is already
  // stored. When the record stands, as in the third run, it shows the record itself.
  EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), "00:04");

  PressAndRelease("EndModal/Card/OkayButton");
  PressAndRelease("StartModal/Card/StartButton");
  RunFor(2);
  EndRun();
  EXPECT_FALSE(Shown("EndModal/Card/NewHighscore"));
  EXPECT_EQ(TextOf("EndModal/Card/BestInfo"), "00:09");
  EXPECT_EQ(Stored().recordInSeconds, 9);
}

TEST_F(DailyScreen, TheRechargeButtonIsGreyOnceUsedAndItsAdvertRefillsTheRuns) {
  struct Case {
    bool canRecharge;
    Color ink;
    int shows;
  } const cases[] = {{true, DailyReactionTestUI::kRechargeAvailable, 1},
                     {false, DailyReactionTestUI::kRechargeUsed, 0}};
  int n = 0;
  for (const Case& c : cases) {
    SaveSystem::ResetForTests(dir.str() + "/" + std::to_string(n++));
    // Forgets the adverts of the previous case, so that the show count and made.front() below
    // belong to the scene opened next.
    ads.made.clear();
    SaveRecord(0, hours(2), 30, c.canRecharge);
    Open();
    PressAndRelease("StartModal/Card/StartButton");
    ASSERT_EQ(Dialogs(), "T");
    EXPECT_TRUE(Find("TimeTillChargingModal/Card/RechargeButton/AdSign").image->color.Near(c.ink));
    EXPECT_TRUE(Find("TimeTillChargingModal/Card/RechargeButton/Label").text->color.Near(c.ink));
    PressAndRelease("TimeTillChargingModal/Card/RechargeButton");
    EXPECT_EQ(ads.TotalShows(), c.shows);
    EXPECT_EQ(Dialogs(), "T") << "the dialog stays until the reward";
    // Without a show there is no reward to give, so the rest applies to the available refill
    // alone.
    if (c.shows == 0) continue;

    // The reward: three runs, the refill used, the start dialog.
    ads.made.front()->onRewardEarned();
    // The test fires the reward itself, since the advert merely counts its shows; this frame then
    // lets the screen act on it.
    rt.Step(kDt);
    EXPECT_EQ(Dialogs(), "S");
    EXPECT_EQ(RunsShown(), "3");
    DailyReactionPlatformerData d = Stored();
    EXPECT_EQ(d.runsLeft, 3);
    EXPECT_FALSE(d.canRechargeRuns);
    // The refill rewrites the saved data but must carry the record over unchanged.
    EXPECT_EQ(d.recordInSeconds, 30);
    // Now the button is grey, and asking again shows nothing.
    ui->OpenTimeTillChargingModal();
    EXPECT_TRUE(Find("TimeTillChargingModal/Card/RechargeButton/AdSign").image->color.Near(DailyReactionTestUI::kRechargeUsed));
    // Calls the method directly, past the button, to prove that the refusal does not depend on the
    // button's state. The count is compared with its value just before, as one show has already
    // taken place.
    int shows = ads.TotalShows();
    ui->WatchRechargeAd();
    EXPECT_EQ(ads.TotalShows(), shows);
  }
}

TEST_F(DailyScreen, TextsFollowTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* best;
    const char* menu;
    const char* okay;
    const char* brk;
  } const cases[] = {
      {"en", "Best:", "Menu", "Nice", "Break"},     {"us", "Best:", "Menu", "Nice", "Break"},
      {"de", "Rekord:", "Menü", "Super", "Pause"},  {"sp", "Best:", "Menú", "Genial", "Pausa"},
      {"pt", "Best:", "Menu", "Boa", "Pausa"},      {"pt-br", "Best:", "Menu", "Legal", "Pausa"},
      // A code that is none of the ten changes nothing: the texts the scene was built with stay.
      {"EN", "Best:", "Menu", "Nice", "Break"},     {"", "Best:", "Menu", "Nice", "Break"},
  };
  // The scene is loaded anew for each code, so the texts start from the built ones every time.
  // That shows in "EN", which follows "pt-br": it must give "Nice", not a "Legal" left over from
  // the case before.
  for (const Case& c : cases) {
    SettingData s;
    s.language = std::string(c.code);
    SaveSystem::SaveSettingData(s);
    Open();
    EXPECT_EQ(TextOf("EndModal/Card/Best"), c.best) << c.code;
    // All dialogs but the start dialog are hidden now, so their texts must be set when the scene
    // loads, not when they open.
    for (const char* menu : {"StartModal/Card/MenuButton/Label", "EndModal/Card/MenuButton/Label",
                             "TimeTillChargingModal/Card/MenuButton/Label"})
      EXPECT_EQ(TextOf(menu), c.menu) << c.code << " " << menu;
    EXPECT_EQ(TextOf("EndModal/Card/OkayButton/Label"), c.okay) << c.code;
    EXPECT_EQ(TextOf("TopBar/BreakButton/Label"), c.brk) << c.code;
  }
}

TEST_F(DailyScreen, EachLaneIsATapTargetAThirdOfTheScreenHighThatActsOnPress) {
  Open();
  ui->StartGame();
  for (int l = 0; l < 3; ++l) {
    Object& lane = Find("Play/Lane" + std::to_string(l + 1));
    Placement p = ComputePlacement(lane);
    // Up to 40 units less than an exact third of the space below the top bar are allowed for gaps;
    // the width has no such slack.
    EXPECT_GE(p.size.y, (kCanvasHeight - style::kTopBarHeight) / 3 - 40);
    EXPECT_EQ(p.size.x, kCanvasWidth);
    // Somewhere off the lane's centre, not only on the figure: the finger goes down and the
    // figure is already on its way.
    Vec2 at = CanvasCentre(lane) + Vec2{400, 200};
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    // Only the press has been queued so far, so a lane that waited for the release would still
    // have its figure on the floor here.
    rt.Step(kDt);
    EXPECT_FALSE(lanes[static_cast<size_t>(l)]->groundIsFloor) << "lane " << l + 1;
    EXPECT_GT(FigureY(l), -27.5f);
    for (int other = 0; other < 3; ++other)
      if (other != l) {
        // Lanes already tapped stay flipped, so the expected state depends on the order. With l =
        // 1, lane index 0 is off the floor from its own turn and index 2 is still on it.
        EXPECT_EQ(lanes[static_cast<size_t>(other)]->groundIsFloor, other > l) << "only its lane";
      }
    // Lifts the same finger again, so the next lane gets a fresh press.
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(kDt);
    EXPECT_FALSE(lanes[static_cast<size_t>(l)]->groundIsFloor) << "the release is no second tap";
  }
}

TEST_F(DailyScreen, KeysTapTheLanesAndTakeABreak) {
  Open();
  AfterDialog();
  // The start dialog is open, so the lane must ignore its key, even after the wait that lets
  // dialog keys through.
  Key("1");
  EXPECT_TRUE(lanes[0]->groundIsFloor) << "no lane key under a dialog";
  Key("Return");
  ASSERT_EQ(Dialogs(), "-");
  Key("1");
  Key("K");
  EXPECT_FALSE(lanes[0]->groundIsFloor);
  EXPECT_FALSE(lanes[1]->groundIsFloor);
  EXPECT_TRUE(lanes[2]->groundIsFloor);
  // L and 3 both belong to the third lane, so the pair turns it up and back down.
  Key("L");
  Key("3");
  EXPECT_TRUE(lanes[2]->groundIsFloor) << "two taps, back to the floor";
  // Two presses of one key in one frame are two taps.
  rt.input().QueueKey("J");
  // Queued directly so that both fall into one frame. The first lane is already off the floor; two
  // taps bring it back to that state, while a press lost to merging would leave groundIsFloor
  // true.
  rt.input().QueueKey("J");
  rt.Step(kDt);
  EXPECT_FALSE(lanes[0]->groundIsFloor);

  Key("Space");
  EXPECT_EQ(Dialogs(), "B");
  EXPECT_FALSE(game->gameIsRunning);
  AfterDialog();
  // The second lane was turned by K earlier, so false means unchanged here: a tap would make it
  // true.
  Key("2");
  EXPECT_FALSE(lanes[1]->groundIsFloor) << "no lane key during the break";
  Key("Escape");
  EXPECT_EQ(Dialogs(), "-");
  EXPECT_TRUE(game->gameIsRunning);
  // Escape works both ways: it has just closed the break, and with no dialog open it starts one.
  Key("Escape");
  EXPECT_EQ(Dialogs(), "B");
  AfterDialog();
  Key("Space");
  EXPECT_TRUE(game->gameIsRunning);

  EndRun();
  AfterDialog();
  Key("Return");
  EXPECT_EQ(Dialogs(), "S");
  AfterDialog();
  Key("Escape");
  // The change of scene asked for by Escape is carried out by a step; one of no length is enough.
  rt.Step(0);
  EXPECT_EQ(rt.activeSceneName(), "Menu");
}

TEST_F(DailyScreen, ASecondSpaceRightAfterARunEndsDoesNotUseUpTheNextRun) {
  Open();
  AfterDialog();
  Key("Space");
  ASSERT_EQ(Stored().runsLeft, 2);
  EndRun();
  // If these were taken on at once, the first would close the end dialog and the second would
  // start a run, leaving 1 stored instead of 2.
  Key("Space");
  Key("Space");
  EXPECT_EQ(Dialogs(), "E");
  EXPECT_EQ(Stored().runsLeft, 2);
  AfterDialog();
  Key("Space");
  EXPECT_EQ(Dialogs(), "S") << "once the dialog has been there a moment, Space takes it on";
  EXPECT_EQ(Stored().runsLeft, 2);
}

TEST_F(DailyScreen, OnADesktopTheStartDialogTellsTheKeysInThePlayersLanguage) {
  Open();
  // The hint must not exist at all without a keyboard, rather than be hidden; the two measurements
  // below serve as the reference for the layout with it.
  EXPECT_EQ(FindOrNull("StartModal/Card/KeyHint"), nullptr) << "a phone has no keys to tell";
  float phoneCard = ComputePlacement(Find("StartModal/Card")).size.y;
  Vec2 phoneStart = CanvasCentre(Find("StartModal/Card/StartButton"));
  // The scene looks at this flag when it is built, so it takes effect with the next Open.
  rt.services().keyboard = true;
  for (auto [code, text] : {std::pair{"en", "Keys: 1 2 3 or J K L for the lanes, Space for a break."},
                            {"de", "Tasten: 1 2 3 oder J K L für die Bahnen, Leertaste für eine Pause."}}) {
    SCOPED_TRACE(code);
    SettingData settings;
    settings.language = std::string(code);
    SaveSystem::SaveSettingData(settings);
    Open();
    EXPECT_TRUE(Shown("StartModal/Card/KeyHint"));
    EXPECT_EQ(TextOf("StartModal/Card/KeyHint"), text);
    // The dialog grows below its controls, which stay where they were.
    EXPECT_GT(ComputePlacement(Find("StartModal/Card")).size.y, phoneCard);
    EXPECT_EQ(CanvasCentre(Find("StartModal/Card/StartButton")), phoneStart);
    // y grows upwards, so the smaller value puts the hint below the Menu button.
    EXPECT_LT(CanvasCentre(Find("StartModal/Card/KeyHint")).y, CanvasCentre(Find("StartModal/Card/MenuButton")).y);
  }
}

TEST_F(DailyScreen, QuitEndsTheRunWhereItStandsAndMenuLeaves) {
  Open();
  PressAndRelease("StartModal/Card/StartButton");
  RunFor(3.2f);
  PressAndRelease("TopBar/BreakButton");
  EXPECT_EQ(Dialogs(), "B");
  PressAndRelease("BreakModal/Card/QuitButton");
  EXPECT_EQ(Dialogs(), "E");
  EXPECT_EQ(TextOf("EndModal/Card/YourResultInfo"), "00:03");
  // Quitting counts like a touch: the result, 3.2 seconds cut to 3, is saved as a record.
  EXPECT_EQ(Stored().recordInSeconds, 3);
  // A resume now would go on with nothing: the ended run stays ended.
  ui->ContinueAfterBreak();
  EXPECT_FALSE(game->gameIsRunning);
  ui->OpenStartModal();
  // Called directly, with no run going; it must leave the start dialog alone.
  ui->Break();
  EXPECT_EQ(Dialogs(), "S") << "no break without a run";

  PressAndRelease("StartModal/Card/MenuButton");
  rt.Step(0);
  EXPECT_EQ(rt.activeSceneName(), "Menu");
}

TEST_F(DailyScreen, EveryFieldIsSetInTheScene) {
  Open();
  const DailyTestView& v = ui->view;
  // The addresses turn the view's fields into plain pointers for one loop; game->timer is a
  // pointer already. Checking the scene as well catches an object that belongs to another one.
  for (Object* o : {&v.gameStartModal, &v.pauseText, &v.resumeGameText, &v.stopGameText, &v.okayText,
                    &v.menuModalTicketsText, &v.menuModalHighScoreText, &v.gameEndModal, &v.yourResult,
                    &v.yourResultInfo, &v.best, &v.bestInfo, &v.newHighscore, &v.breakModal,
                    &v.timeTillChargingModal, &v.timeTillChargingLabel, &v.timeTillChargingInfo, &v.backText,
                    &v.rechargeImage, &v.rechargeText, &v.titleText, &v.hintText, &v.ticketsCaption,
                    &v.highScoreCaption, &v.startText, &v.breakTitle, game->timer}) {
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->scene(), rt.activeScene()) << o->Path();
  }
  // One for each dialog with a Menu button: start, end and time till charging.
  EXPECT_EQ(v.menuTexts.size(), 3u);
  // Screen, game and lanes refer to one another, so both directions are checked: a lane's touch
  // has to reach the same game that the screen shows.
  EXPECT_EQ(&ui->game, game);
  EXPECT_NE(ui->adManager, nullptr);
  EXPECT_EQ(game->dailyReactionTestUI, ui);
  for (PlatformPlayer* lane : lanes) {
    for (Object* o : {lane->ceil, lane->floor, lane->player, lane->button, lane->obstaclePrefab})
      EXPECT_NE(o, nullptr);
    EXPECT_EQ(lane->game, game);
    // Coloured when the scene started.
    for (Object* o : {lane->ceil, lane->floor, lane->player, lane->button})
      EXPECT_TRUE(o->image->color.Near(lane->color)) << o->Path();
    // Only the figure (and the obstacles) carry bodies: floor and ceiling touch nothing.
    EXPECT_TRUE(lane->player->body.has_value());
    EXPECT_FALSE(lane->ceil->body.has_value());
    EXPECT_FALSE(lane->floor->body.has_value());
    EXPECT_TRUE(lane->obstaclePrefab->body.has_value());
  }
  EXPECT_FALSE(lanes[0]->color.Near(lanes[1]->color));
  EXPECT_FALSE(lanes[1]->color.Near(lanes[2]->color));
  // Its copies do become visible when a lane spawns them, so the template must be hidden without
  // hiding what is made from it.
  EXPECT_FALSE(lanes[0]->obstaclePrefab->ShownInHierarchy()) << "the template itself is never seen";
}

TEST_F(DailyScreen, OnlyTheRechargeAdvertIsCreated) {
  Open();
  // The recharge test relies on this count when it takes made.front() as the recharge advert.
  ASSERT_EQ(ads.made.size(), 1u);
  EXPECT_EQ(ads.made[0]->kind(), Advert::Kind::Rewarded);
  EXPECT_NE(rt.activeScene()->FindComponent<AdManager>()->rechargeDailyReactionPlatformerAd, nullptr);
  EXPECT_EQ(rt.activeScene()->FindComponent<AdManager>()->dailyReactionTestUI, ui);
}

}  // namespace
}  // namespace tav::dailytest
