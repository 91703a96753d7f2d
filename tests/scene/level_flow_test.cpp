// The level flow played headless through "Level2" and "Level18": rounds, fails, the countdown,
// the pause dialog, the evaluation of an attempt and the records it leaves.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "scenes/registry.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levels/visual_levels.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/scene_world.h"
#include "support/test_support.h"
#include "persistence/interstitial_data.h"
#include "persistence/menu_data.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

// Runs the level flow in fixed frames of 1/60 s and checks both what the panels show and what the
// save files hold afterwards. The tests store their settings and records first and open the scene
// after that, so that it starts from them. Some then play with taps and frames; others set an
// attempt or a level's fields by hand and call the evaluation or the click directly, which gives
// exact numbers without playing. The last tests check language codes, texts and the catalogue,
// most of them without a scene.
constexpr float kDt = 1.0f / 60.0f;

class LevelFlowTest : public ::testing::Test, public testing::SceneWorld {
 protected:
  LevelFlowTest() : SceneWorld(11) {}
  // Starts from a default SettingData and saves it whole, so settings not named here go back to
  // their defaults. Call it before Open for the scene to use it.
  void Settings(int repeat, bool countdown, const char* language = "en") {
    SettingData s;
    s.repeatTraining = repeat;
    s.countdown = countdown;
    s.language = std::string(language);
    SaveSystem::SaveSettingData(s);
  }
  // Looks the component up at each call, so it follows the scene opened last; a reference kept
  // across an Open would not.
  GameUI& ui() { return Get<GameUI>(); }
};

// Hands finished attempts straight to PrepareEnd. The result is the whole-number mean of the
// rounds, and it passes when it is no greater than the target: 45 against 45 passes, 55 does not.
// Passing level 1 adds 2 to the unlocked levels and 1 to the second list; ids already there are
// not added twice, and level 25 has no next one to unlock.
TEST_F(LevelFlowTest, EvaluationOfAnAttempt) {
  struct Case {
    const char* name;
    int levelId;
    std::vector<std::int32_t> rounds;
    MenuData before;
    std::string resultText;
    std::string verdict;
    bool nextEnabled;
    MenuData after;
  } cases[] = {
      {"missed: 279 / 5 is 55, not 56", 1, {40, 45, 50, 100, 44}, {}, "0:55",
       "You need to achieve a better result than 0:45!", false, {}},
      {"equal to the target counts", 1, {45, 45, 45, 45, 45}, {}, "0:45", "A new level was unlocked!", true,
       MenuData{{0, 2}, {1}}},
      {"next level already open", 1, {30, 30, 30, 30, 30}, MenuData{{0, 1, 2}, {0, 1}}, "0:30",
       "You have completed the level!", true, MenuData{{0, 1, 2}, {0, 1}}},
      {"last level has no next", 25, {10, 10, 10, 10, 10}, MenuData{{0, 25}, {}}, "0:10",
       "You have completed the level!", false, MenuData{{0, 25}, {25}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSystem::SaveMenuData(c.before);
    // Emptied for each case, because the check below expects the history to hold this one attempt
    // and nothing else.
    SaveSystem::SaveAchievementsData({});
    Open("Level2");
    GameUI& g = ui();
    // Every case runs in the scene of Level2, so the target of the level under test is set by hand
    // to match the id given to PrepareEnd.
    g.achievementToReach = c.levelId == 25 ? 90 : 45;
    g.attempt = Attempt(c.rounds);
    g.PrepareEnd(c.levelId);
    EXPECT_TRUE(Find("EndPanel").shownSelf());
    EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), c.resultText);
    EXPECT_EQ(TextOf("EndPanel/Card/AchievementInfo"), c.verdict);
    EXPECT_EQ(Find("EndPanel/Card/NextButton").control->enabled, c.nextEnabled);
    // The panel over the next button is the reverse of the button: shown exactly while the button
    // is disabled.
    EXPECT_EQ(Find("EndPanel/Card/NextButtonPanel").shownSelf(), !c.nextEnabled);
    EXPECT_EQ(SaveSystem::LoadMenuData(), c.after);
    AchievementsData history = SaveSystem::LoadAchievementsData();
    ASSERT_EQ(history.levelIds, std::vector<std::int32_t>{c.levelId});
    EXPECT_EQ(history.achievementsTexts, std::vector<NullableString>{c.resultText});
  }
}

// A disk that fills up at the end of an attempt: the history, saved first, is not saved, and then
// neither is the progress, so the level never shows as done without the result that did it. The
// player hears of it on screen; the next attempt with room on the disk saves both.
TEST_F(LevelFlowTest, AnAttemptWhoseHistoryIsNotSavedSavesNoProgress) {
  // Two hundred entries make the history file much larger than the progress record, so one size
  // limit can stop the first and still let the second through.
  AchievementsData history;
  for (int i = 0; i < 200; ++i) {
    history.achievementsTexts.push_back("0:50");
    history.achievementsSortingIds.push_back(50);
    history.levelIds.push_back(1);
  }
  SaveSystem::SaveAchievementsData(history);
  SaveSystem::SaveMenuData(MenuData{});
  const std::string historyBefore = testing::ReadFile(SaveSystem::achievementsDataPath());
  int told = 0;
  SaveSystem::OnSaveProblem([&](SaveSystem::SaveProblem) { ++told; });
  Open("Level2");
  GameUI& g = ui();
  g.achievementToReach = 45;
  g.attempt = Attempt({40, 40, 40, 40, 40});
  {
    // Room for the progress record, none for the history.
    ASSERT_LT(historyBefore.size(), 4096u);
    // The limit is the file's present size, so the 201st entry no longer fits. It holds to the end
    // of this block, and the second attempt below saves without it.
    testing::FileSizeLimit full(historyBefore.size());
    g.PrepareEnd(1);
  }
  EXPECT_EQ(testing::ReadFile(SaveSystem::achievementsDataPath()), historyBefore) << "the old history stays";
  EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{}) << "progress saved without its history";
  EXPECT_FALSE(Find("EndPanel/Card/NextButton").control->enabled);
  // One failed save tells the player once, although the progress was held back as well.
  EXPECT_EQ(told, 1);

  g.attempt = Attempt({40, 40, 40, 40, 40});
  g.PrepareEnd(1);
  // 200 old entries and one new: the attempt that could not be saved leaves no entry behind to be
  // written later.
  EXPECT_EQ(SaveSystem::LoadAchievementsData().levelIds.size(), 201u);
  EXPECT_EQ(SaveSystem::LoadMenuData(), (MenuData{{0, 2}, {1}}));
  EXPECT_TRUE(Find("EndPanel/Card/NextButton").control->enabled);
}

// English (UK) spells "colour", English (US) "color", in every level's description.
TEST_F(LevelFlowTest, BritishAndAmericanEnglishEachSpellColourTheirOwnWay) {
  // Levels whose description must contain the word. For the others the test only asks that the
  // foreign spelling is absent, so a description that gains or loses the word needs this set
  // changed.
  const std::set<int> speaksOfColour = {2, 6, 16, 18, 22};
  for (int number = 1; number <= kLevelAmount; ++number) {
    std::string level = "Level" + std::to_string(number);
    // Skips numbers that have no scene built, which could not be opened.
    if (!rt.IsBuilt(level)) continue;
    for (const char* code : {"en", "us"}) {
      SCOPED_TRACE(level + " " + code);
      Settings(5, true, code);
      Open(level);
      std::string text = TextOf("StartPanel/Card/Description");
      bool british = std::string(code) == "en";
      EXPECT_EQ(text.find(british ? "color" : "colour"), std::string::npos) << text;
      if (speaksOfColour.count(number)) {
        EXPECT_NE(text.find(british ? "colour" : "color"), std::string::npos) << text;
      }
    }
  }
}

// The start panel names the level as the menu does, in the player's language; the top bar keeps
// its number alone.
TEST_F(LevelFlowTest, TheStartPanelNamesTheLevelAsTheMenuDoes) {
  struct Case {
    const char* language;
    const char* level;
    std::string title;
    std::string bar;
  } cases[] = {{"en", "Level14", "Level 14 \u00b7 Maths", "Level 14"},
               {"us", "Level14", "Level 14 \u00b7 Math", "Level 14"},
               {"de", "Level2", "Level 2 \u00b7 Farbwechsel", "Level 2"},
               {"pt-br", "Level2", "N\u00edvel 2 \u00b7 Troca de cor", "N\u00edvel 2"},
               {"EN", "Level18", "Level 18 \u00b7 Fast tap", "Level 18"}};
  // The code "EN" matches no language, so its row shows the title in the English the scene was
  // built with.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.level);
    Settings(5, true, c.language);
    Open(c.level);
    EXPECT_EQ(TextOf("StartPanel/Card/Title"), c.title);
    EXPECT_EQ(TextOf("TopBar/Title"), c.bar);
  }
}

TEST_F(LevelFlowTest, TheVerdictSpeaksTheStoredLanguageAndAnUnknownCodeChangesNothing) {
  Settings(5, true, "de");
  Open("Level2");
  EXPECT_EQ(TextOf("StartPanel/Card/StartButton/Label"), "Start");
  EXPECT_EQ(TextOf("TopBar/BreakButton/Label"), "Pause");
  EXPECT_EQ(TextOf("StartPanel/Card/Description"),
            "Klicke so schnell wie möglich auf den Rahmen, sobald sich die Farbe ändert!");
  // The mean is 90 against a target of 45, so the verdict is the sentence for a missed target.
  ui().attempt = Attempt({90, 90, 90, 90, 90});
  ui().PrepareEnd(1);
  EXPECT_EQ(TextOf("EndPanel/Card/AchievementInfo"), "Du musst ein besseres Ergebnis als 0:45 erreichen!");

  for (const char* code : {"EN", ""}) {
    SCOPED_TRACE(code);
    Settings(5, true, code);
    Open("Level2");
    // The texts the scene was built with stay, and the messages are empty.
    EXPECT_EQ(TextOf("StartPanel/Card/Description"), "Click on the frame as soon as the colour changes!");
    EXPECT_EQ(TextOf("EndPanel/Card/RetryButton/Label"), "Retry");
    ui().attempt = Attempt({90, 90, 90, 90, 90});
    ui().PrepareEnd(1);
    // With no language found the sentence around the target is empty, and what remains of the
    // verdict is the target's own time.
    EXPECT_EQ(TextOf("EndPanel/Card/AchievementInfo"), "0:45");
  }

  Settings(5, true, "us");
  Open("Level2");
  EXPECT_EQ(TextOf("EndPanel/Card/NextButton/Label"), "Next Level");
}

TEST_F(LevelFlowTest, CountdownShowsThreeTwoOneZeroThenStartsTheRound) {
  Settings(5, true);
  Open("Level2");
  PressAndRelease("StartPanel/Card/StartButton");
  ASSERT_TRUE(Find("Countdown").shownSelf());
  std::vector<std::string> shown;
  // 0.625 s steps are exact in binary: 2.375, 1.75, 1.125, 0.5, -0.125.
  for (int i = 0; i < 5; ++i) {
    rt.Step(0.625f);
    shown.push_back(TextOf("Countdown/Time"));
  }
  // The time left is shown rounded up: 2.375 reads 3, 1.75 and 1.125 read 2, 0.5 reads 1 and
  // -0.125 reads 0.
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "2", "1", "0"}));
  EXPECT_FALSE(Get<ColorChange>().running);
  // The round starts one step after the time has run below zero, so the 0 is on screen for a
  // frame.
  rt.Step(kDt);
  EXPECT_TRUE(Get<ColorChange>().running);
  EXPECT_FALSE(Find("Countdown").shownSelf());
  EXPECT_FALSE(Find("StartPanel").shownSelf());
}

TEST_F(LevelFlowTest, WithoutTheCountdownTheStartControlStartsTheRoundAtOnce) {
  Settings(5, false);
  Open("Level2");
  bool countdownEverShown = false;
  WaitUntilPressable(Find("StartPanel/Card/StartButton"));
  Vec2 at = CanvasCentre(Find("StartPanel/Card/StartButton"));
  // Press and release are queued by hand, a frame apart, so that the running round is checked
  // right after the frame of the release.
  rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
  rt.Step(kDt);
  rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  rt.Step(kDt);
  EXPECT_TRUE(Get<ColorChange>().running);
  // 400 frames are about 6.7 s, well past the three seconds a countdown would take. The |= keeps a
  // sighting from any one frame.
  for (int i = 0; i < 400; ++i) {
    rt.Step(kDt);
    countdownEverShown |= Find("Countdown").shownSelf();
  }
  EXPECT_FALSE(countdownEverShown);
}

TEST_F(LevelFlowTest, AnEarlyTapFailsAndTheNextRoundWaitsForTheFailNotice) {
  Settings(3, false);
  Open("Level2");
  PressAndRelease("StartPanel/Card/StartButton");
  PressAndRelease("Play/Frame");  // long before any change
  // A failed round is entered as 100, whatever time had passed.
  EXPECT_EQ(ui().attempt.roundAchievements(), std::vector<std::int32_t>{100});
  EXPECT_TRUE(Find("Fail").shownSelf());
  PressAndRelease("Play/Frame");  // the round is over: nothing
  EXPECT_EQ(ui().attempt.roundAchievements().size(), 1u);
  Frames(50);  // 2 frames of the tap + 50 = 0.87 s of notice
  EXPECT_FALSE(Get<ColorChange>().running);
  // Ten frames more make about 1.03 s, so the notice ends somewhere between 0.87 s and here, and
  // the next round starts without a tap.
  Frames(10);
  EXPECT_FALSE(Find("Fail").shownSelf());
  EXPECT_TRUE(Get<ColorChange>().running);
  // Still one: the round that has just started does not count until it is over.
  EXPECT_EQ(ui().attempt.absolvedRounds(), 1);
}

TEST_F(LevelFlowTest, ATapAfterTheChangeReportsTheFramesBeforeIt) {
  Settings(3, false);
  Open("Level2");
  PressAndRelease("StartPanel/Card/StartButton");
  ColorChange& l = Get<ColorChange>();
  while (!l.switched) rt.Step(kDt);
  EXPECT_TRUE(Find("Play/Frame").image->color.Near(ColorChange::kChanged));
  Frames(30);
  PressAndRelease("Play/Frame");
  ASSERT_EQ(ui().attempt.roundAchievements().size(), 1u);
  // 30 frames of 1/60 s: 0.5 s, give or take the float sum.
  EXPECT_GE(ui().attempt.roundAchievements()[0], 49);
  EXPECT_LE(ui().attempt.roundAchievements()[0], 50);
  // Without the countdown the next round starts with the tap, and recolours the frame.
  EXPECT_TRUE(Get<ColorChange>().running);
  EXPECT_TRUE(Find("Play/Frame").image->color.Near(ColorChange::kWaiting));
}

// Sets the time by hand and clicks, so no sum of frames blurs the value. Results are hundredths of
// a second, rounded down: 0.237 s gives 23 and 0.8549 s gives 85.
TEST_F(LevelFlowTest, ResultsAreFlooredInSinglePrecision) {
  Open("Level2");
  ColorChange& l = Get<ColorChange>();
  for (auto [t, want] : {std::pair{0.237f, 23}, {0.8549f, 85}, {0.0f, 0}, {1.0f, 100}}) {
    ui().attempt = Attempt{};
    // A click ends the round, so the state of a round that may be answered has to be put back for
    // the next value.
    l.running = true;
    l.switched = true;
    l.time = t;
    l.ButtonClick();
    ASSERT_EQ(ui().attempt.roundAchievements().size(), 1u);
    EXPECT_EQ(ui().attempt.roundAchievements()[0], want) << t;
  }
}

TEST_F(LevelFlowTest, WaitsLieInTheirRangesAndEveryFieldCanChange) {
  Open("Level2");
  ColorChange& cc = Get<ColorChange>();
  // Both start beyond the far end of the range, so the first draw replaces them.
  float lo = 10, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    cc.StartNewLevel();
    lo = std::min(lo, cc.switchTime);
    hi = std::max(hi, cc.switchTime);
  }
  // Equality rather than a bound: the shortest and the longest wait must both turn up among the
  // 4000 draws, and nothing may lie outside them.
  EXPECT_FLOAT_EQ(lo, 2.00f);
  EXPECT_FLOAT_EQ(hi, 3.99f);

  Open("Level18");
  FastClick& fc = Get<FastClick>();
  std::set<int> fields;
  lo = 10, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    fc.StartNewLevel();
    fields.insert(fc.btnIndex);
    lo = std::min(lo, fc.timeToShow);
    hi = std::max(hi, fc.timeToShow);
  }
  EXPECT_EQ(fields, (std::set<int>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(lo, 1.00f);
  EXPECT_FLOAT_EQ(hi, 2.99f);
}

TEST_F(LevelFlowTest, FastClickFailsAnEarlyTapOnTheRightFieldAndALateTapOnAWrongOne) {
  Settings(5, false);
  Open("Level18");
  PressAndRelease("StartPanel/Card/StartButton");
  FastClick& l = Get<FastClick>();
  // The field is chosen when the round starts, before it is shown, which lets the test tap the
  // right one too early. A new round chooses again, so later taps read btnIndex afresh.
  int right = l.btnIndex;
  PressAndRelease("Play/Field" + std::to_string(right));
  EXPECT_EQ(ui().attempt.roundAchievements(), std::vector<std::int32_t>{100});

  Frames(61);  // past the fail notice: the next round
  ASSERT_TRUE(l.running);
  while (!l.showed) rt.Step(kDt);
  EXPECT_TRUE(Find("Play/Field" + std::to_string(l.btnIndex)).image->color.Near(FastClick::kShown));
  // The remainder wraps field 3 round to field 0, so this is a wrong field whichever one is shown.
  PressAndRelease("Play/Field" + std::to_string((l.btnIndex + 1) % 4));
  EXPECT_EQ(ui().attempt.roundAchievements(), (std::vector<std::int32_t>{100, 100}));

  Frames(61);
  while (!l.showed) rt.Step(kDt);
  Frames(12);
  PressAndRelease("Play/Field" + std::to_string(l.btnIndex));
  ASSERT_EQ(ui().attempt.roundAchievements().size(), 3u);
  // 12 frames are 0.2 s, which is 20 hundredths, or 19 if the float sum falls just short.
  EXPECT_GE(ui().attempt.roundAchievements()[2], 19);
  EXPECT_LE(ui().attempt.roundAchievements()[2], 20);
}

TEST_F(LevelFlowTest, APauseHoldsTheWaitButNotTheCountdown) {
  Settings(5, true);
  Open("Level2");
  PressAndRelease("StartPanel/Card/StartButton");
  PressAndRelease("TopBar/BreakButton");
  EXPECT_TRUE(Find("PauseModal").shownSelf());
  EXPECT_TRUE(Find("PauseModal/Card/ContinueButton").shownSelf());
  EXPECT_FALSE(Find("PauseModal/Card/BreakNotPossible").shownSelf());
  ColorChange& l = Get<ColorChange>();
  // 200 frames are 3.3 s, longer than the three-second countdown.
  Frames(200);  // the countdown runs out behind the dialog and starts the round
  EXPECT_TRUE(l.running);
  EXPECT_TRUE(l.pause);
  Frames(600);  // ten seconds: the wait does not advance
  EXPECT_FALSE(l.switched);
  EXPECT_FLOAT_EQ(l.time, 0);
  PressAndRelease("PauseModal/Card/ContinueButton");
  EXPECT_FALSE(Find("PauseModal").shownSelf());
  int frames = 0;
  // The longest wait is 3.99 s, about 239 frames, so 400 is enough and still ends the loop if the
  // wait never resumes.
  while (!l.switched && frames < 400) {
    rt.Step(kDt);
    ++frames;
  }
  EXPECT_TRUE(l.switched);
  // The whole wait must still lie ahead after the pause, less a few frames spent on the taps: a
  // wait of 2.00 s needs at least 116 frames here.
  EXPECT_GE(frames, static_cast<int>(l.switchTime * 60) - 4);
}

TEST_F(LevelFlowTest, AFullAttemptAppendsOneHistoryEntryAndUnlocksByTheTarget) {
  Settings(3, false);
  Open("Level2");
  PressAndRelease("StartPanel/Card/StartButton");
  ColorChange& l = Get<ColorChange>();
  // Without the countdown a tap starts the next round at once and clears switched, so each pass
  // waits for a new change.
  for (int round = 0; round < 3; ++round) {
    while (!l.switched) rt.Step(kDt);
    Frames(20);  // about 0:33, inside the target of 0:45
    PressAndRelease("Play/Frame");
    rt.Step(kDt);
  }
  ASSERT_TRUE(Find("EndPanel").shownSelf());
  AchievementsData history = SaveSystem::LoadAchievementsData();
  ASSERT_EQ(history.levelIds, std::vector<std::int32_t>{1});
  EXPECT_LE(history.achievementsSortingIds[0], 45);
  // The fresh record has level 0 open; reaching the target in level 1 opens level 2.
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), ResultText(history.achievementsSortingIds[0]));

  // Next opens the scene after this one in the build list, once it is built (see the registry
  // tests for what an unbuilt entry does).
  PressAndRelease("EndPanel/Card/NextButton");
  rt.Step(kDt);  // the load takes effect between frames
  EXPECT_EQ(rt.activeSceneName(), rt.IsBuilt("Level3") ? "Level3" : "Level2");
}

TEST_F(LevelFlowTest, ReturnsToTheMenuCountVisitsAndFollowTheFrequency) {
  struct Case {
    int frequency;
    int visitsBefore;
    bool redirect;
  } cases[] = {{9, 20, false}, {5, 3, false}, {5, 4, true}, {1, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    SaveSystem::SaveInterstitialData({c.frequency, c.visitsBefore});
    Open("Level2");
    ui().Menu();
    EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, c.visitsBefore + 1);
    EXPECT_EQ(Find("RedirectPanel").shownSelf(), c.redirect);
    EXPECT_EQ(platform.recorder.logLines.back(), std::to_string(c.frequency));
    rt.Step(kDt);
    // No advert is ready here, so the menu opens at once either way.
    EXPECT_EQ(rt.activeSceneName(), "Menu");
  }
}

TEST_F(LevelFlowTest, RetryStartsAFreshAttemptAndEscapeIsTheBreakControl) {
  Settings(5, false);
  Open("Level2");
  AfterDialog();
  PressAndRelease("StartPanel/Card/StartButton");
  rt.input().QueueKey("Escape");
  rt.Step(kDt);
  EXPECT_TRUE(Find("PauseModal").shownSelf());
  EXPECT_TRUE(Get<ColorChange>().pause);
  // The dialog's continue control takes no key until it takes taps: a second Escape that soon
  // was part of asking for the break.
  AfterDialog();
  // Confirms that the control is still held back; otherwise the Escape below would not test that
  // an early key is ignored.
  ASSERT_TRUE(rt.PressHeld(Find("PauseModal/Card/ContinueButton")));
  rt.input().QueueKey("Escape");
  rt.Step(kDt);
  EXPECT_TRUE(Find("PauseModal").shownSelf());
  WaitUntilPressable(Find("PauseModal/Card/ContinueButton"));
  rt.input().QueueKey("Escape");
  rt.Step(kDt);
  EXPECT_FALSE(Find("PauseModal").shownSelf());
  EXPECT_FALSE(Get<ColorChange>().pause);

  ui().Retry();
  // A step of no length lets the load take effect without any time passing in the new scene.
  rt.Step(0);
  EXPECT_EQ(rt.activeSceneName(), "Level2");
  EXPECT_TRUE(Find("StartPanel").shownSelf());
  EXPECT_TRUE(ui().attempt.roundAchievements().empty());
}

// The code has to match in full: "pt" and "pt-br" are separate languages, while another case, a
// trailing space or a null finds none.
TEST(Languages, CodesMatchWholeAndCaseSensitive) {
  struct Case {
    NullableString code;
    std::optional<int> index;
  } cases[] = {{"en", 0}, {"us", 1}, {"pt", 8}, {"pt-br", 9}, {"EN", std::nullopt}, {"", std::nullopt},
               {"pt-BR", std::nullopt}, {"de ", std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(LanguageIndex(c.code), c.index) << c.code.value_or("(null)");
}

TEST(Languages, EveryTextExistsInEveryLanguageAndEnglishOnlyWhereMeant) {
  std::set<std::string_view> ids;
  for (const Localized* t : AllTexts()) {
    // insert reports false in second when the id is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(ids.insert(t->id).second) << "duplicate id " << t->id;
    for (int l = 0; l < kLanguageCount; ++l) {
      EXPECT_FALSE((*t)[l].empty()) << t->id << " is empty in " << kLanguageCodes[static_cast<size_t>(l)];
      if (l == kEn) continue;
      bool same = (*t)[l] == (*t)[kEn];
      // Bit l of sameAsEnglish marks language l as meant to equal English: a text marked for
      // language 8 alone holds 1 << 8, or 256. The comparison works both ways, so a mark left on a
      // text that now differs fails too.
      bool meant = (t->sameAsEnglish >> l) & 1u;
      EXPECT_EQ(same, meant) << t->id << " in " << kLanguageCodes[static_cast<size_t>(l)]
                             << (same ? " equals English without being marked" : " is marked but differs");
    }
  }
}

TEST(Catalogue, TargetsReadAsTheirResultTexts) {
  EXPECT_EQ(ResultText(Level(2).achievementToReach), "0:90");
  EXPECT_EQ(ResultText(Level(13).achievementToReach), "1:75");
  // The value is split at the hundreds and the rest padded to two digits: 1234 reads 12:34 and 5
  // reads 0:05. The rest may pass 59, as in 0:90, because these are hundredths and not minutes and
  // seconds.
  for (auto [v, text] : {std::pair{45, "0:45"}, {5, "0:05"}, {100, "1:00"}, {1234, "12:34"}, {0, "0:00"}})
    EXPECT_EQ(ResultText(v), text);
  int breaks = 0;
  // breakPossible is a yes or no and adds 1 for yes, so the sum counts the levels that allow a
  // break.
  for (const LevelInfo& l : kLevels) breaks += l.breakPossible;
  EXPECT_EQ(breaks, 11);
  auto names = SceneBuildList();
  EXPECT_EQ(names[0], "Menu");
  EXPECT_EQ(names[1], "DailyReactionTest");
  EXPECT_EQ(names[2], "Level1");
  // Two scenes come before Level1, so level N stands at index N + 1, here 26 at 27.
  EXPECT_EQ(names[27], "Level26");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {
// The largest value plus 1 wraps to -2147483648, and a fifth of that, cut toward zero, is
// -429496729, which goes into the history as it is. Signed overflow is undefined in C++, so a
// plain int sum could not be relied on for this result.
TEST_F(LevelFlowTest, TheSumOfRoundsWrapsAsThirtyTwoBitArithmeticDoes) {
  Open("Level2");
  ui().attempt = Attempt({std::numeric_limits<std::int32_t>::max(), 1, 0, 0, 0});
  ui().PrepareEnd(1);
  AchievementsData history = SaveSystem::LoadAchievementsData();
  ASSERT_EQ(history.achievementsSortingIds.size(), 1u);
  EXPECT_EQ(history.achievementsSortingIds[0], std::numeric_limits<std::int32_t>::min() / 5);
}
}  // namespace
}  // namespace tav
