// What a level shows of its attempt through the shared frame: each round's result for the next
// countdown or the fail notice, the top bar's result with the countdown off, the round dots, the
// end panel's list of rounds, and the countdown's veil over every level's play area.
#include <gtest/gtest.h>

#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"
#include "levelflow/round_feedback.h"
#include "levels/sensory_levels.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/scene_world.h"
#include "ui/style.h"

namespace tav {
namespace {

// An object's rectangle on the canvas (none of these is turned).
void Bounds(const Object& o, Vec2& min, Vec2& max) {
  Placement p = ComputePlacement(o);
  min = p.toCanvas.Apply(p.LocalMin());
  max = p.toCanvas.Apply(p.LocalMax());
}

class RoundFeedbackTest : public ::testing::Test, public testing::SceneWorld {
 protected:
  void Settings(int repeat, bool countdown) {
    SettingData s;
    s.repeatTraining = repeat;
    s.countdown = countdown;
    SaveSystem::SaveSettingData(s);
  }
  GameUI& ui() { return Get<GameUI>(); }
  // Starts the attempt and waits for the first round.
  void StartAttempt() {
    PressAndRelease("StartPanel/Card/StartButton");
    for (int i = 0; i < 400 && Find("Countdown").shownSelf(); ++i) Frames(1);
  }
  bool CardShown() { return Find("RoundResultCard").ShownInHierarchy(); }
  bool BarShown() { return Find("TopBar/RoundResult").ShownInHierarchy(); }
  // Frames until the countdown that follows a round ends; whether the card stayed up throughout.
  bool CardStaysForTheCountdown() {
    bool always = true;
    int n = 0;
    for (; n < 400 && Find("Countdown").shownSelf(); ++n) {
      always = always && CardShown();
      Frames(1);
    }
    return always && n > 150;
  }
  std::vector<Color> DotColours() {
    std::vector<Color> out;
    for (const auto& d : Find("TopBar/RoundDots").children()) out.push_back(d->image->color);
    return out;
  }
};

TEST_F(RoundFeedbackTest, EachResultShowsForTheNextCountdownAndAFailForItsNotice) {
  Settings(5, true);
  Open("Level2");
  StartAttempt();
  EXPECT_FALSE(CardShown()) << "nothing before the first result";
  ui().EndRound(37, 1);
  Frames(1);
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(TextOf("RoundResultCard/Value"), "0:37");
  EXPECT_EQ(Find("RoundResultCard/Value").text->color, style::kText);
  EXPECT_TRUE(CardStaysForTheCountdown());
  EXPECT_FALSE(CardShown()) << "gone with the countdown, before the stimulus";

  ui().Fail(100, 1);
  Frames(1);
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(TextOf("RoundResultCard/Value"), "\u2716 +1:00");
  EXPECT_EQ(Find("RoundResultCard/Value").text->color, style::kDangerText);
  int noticeFrames = 0;
  while (ui().attempt.failActive() && noticeFrames < 200) {
    EXPECT_TRUE(CardShown());
    Frames(1);
    ++noticeFrames;
  }
  EXPECT_GE(noticeFrames, 59);
  EXPECT_TRUE(CardStaysForTheCountdown());
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(BarShown()) << "the top bar's place is for a run without countdown";
}

TEST_F(RoundFeedbackTest, WithoutTheCountdownTheResultStandsInTheTopBarAndNeverOverThePlayArea) {
  Settings(5, false);
  Open("Level2");
  StartAttempt();
  ui().EndRound(52, 1);
  Frames(1);
  EXPECT_TRUE(BarShown());
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(TextOf("TopBar/RoundResult"), "0:52");
  // Inside the top bar, clear of the play area where the next round already runs.
  Vec2 bmin, bmax, tmin, tmax, pmin, pmax;
  Bounds(Find("TopBar/RoundResult"), bmin, bmax);
  Bounds(Find("TopBar"), tmin, tmax);
  Bounds(Find("Play"), pmin, pmax);
  EXPECT_GE(bmin.y, tmin.y);
  EXPECT_LE(bmax.y, tmax.y);
  EXPECT_GE(bmin.y, pmax.y);
  EXPECT_TRUE(Get<TimedLevel>().running) << "the next round runs meanwhile";
  Frames(static_cast<int>(RoundFeedback::kBarSeconds * 60) + 2);
  EXPECT_FALSE(BarShown());

  // A fail shows for the notice's second, and the card never comes up.
  ui().Fail(100, 1);
  Frames(1);
  EXPECT_EQ(TextOf("TopBar/RoundResult"), "\u2716 +1:00");
  while (ui().attempt.failActive()) {
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(CardShown());
    Frames(1);
  }
  EXPECT_FALSE(BarShown());
}

TEST_F(RoundFeedbackTest, DotsShowTheRoundsOfTheAttemptAndTheEndPanelListsThem) {
  Settings(3, true);
  Open("Level2");
  EXPECT_EQ(DotColours().size(), 3u);
  StartAttempt();
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kPrimary, style::kCover, style::kCover}));
  ui().Fail(100, 1);
  Frames(1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kDanger, style::kPrimary, style::kCover}));
  while (ui().attempt.failActive() || Find("Countdown").shownSelf()) Frames(1);
  ui().EndRound(40, 1);
  while (Find("Countdown").shownSelf()) Frames(1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kDanger, style::kSuccess, style::kPrimary}));
  ui().EndRound(44, 1);
  Frames(1);
  ASSERT_TRUE(Find("EndPanel").shownSelf());
  EXPECT_FALSE(CardShown()) << "the end panel speaks for the last round";
  // The Part's own result text stays the average alone; the rounds stand apart.
  EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), "0:61");
  EXPECT_EQ(TextOf("EndPanel/Card/RoundList"), "\u2716 1:00 \u00b7 0:40 \u00b7 0:44");
  AchievementsData history = SaveSystem::LoadAchievementsData();
  EXPECT_EQ(history.achievementsSortingIds, std::vector<std::int32_t>{61});
  EXPECT_EQ(history.achievementsTexts, std::vector<NullableString>{std::string("0:61")});
}

TEST_F(RoundFeedbackTest, TheCountdownVeilHidesThePlayAreaOfEveryLevel) {
  Settings(5, true);
  for (const BuiltScene& s : BuiltScenes()) {
    if (s.levelId < 0) continue;
    std::string name = "Level" + std::to_string(s.levelId + 1);
    SCOPED_TRACE(name);
    Open(name);
    Frames(1);
    ui().StartLevel();
    Frames(1);
    Object& veil = Find("Countdown/Veil");
    ASSERT_TRUE(veil.ShownInHierarchy());
    EXPECT_EQ(veil.image->color.a, 1.0f);
    Vec2 vmin, vmax, pmin, pmax;
    Bounds(veil, vmin, vmax);
    Object& play = Find("Play");
    Bounds(play, pmin, pmax);
    EXPECT_LE(vmin.x, pmin.x);
    EXPECT_LE(vmin.y, pmin.y);
    EXPECT_GE(vmax.x, pmax.x);
    EXPECT_GE(vmax.y, pmax.y);
    // Drawn after the play area.
    const auto& kids = rt.activeScene()->root().children();
    size_t playAt = 0, countdownAt = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      if (kids[i].get() == &play) playAt = i;
      if (kids[i].get() == &Find("Countdown")) countdownAt = i;
    }
    EXPECT_LT(playAt, countdownAt);
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The stopwatch says beside each round's result whether the press came early or late, in the
// player's language, on the card with the countdown and in the top bar without it; a press right
// at ten seconds is neither.
TEST_F(RoundFeedbackTest, TheStopwatchSaysWhetherThePressWasEarlyOrLate) {
  struct Case {
    const char* language;
    bool countdown;
    float at;
    std::string result;
    std::string note;
  } cases[] = {{"en", true, 9.5f, "0:50", "early"},      {"en", true, 10.75f, "0:75", "late"},
               {"de", true, 8.0f, "2:00", "früh"},    {"de", false, 11.0f, "1:00", "spät"},
               {"pl", false, 9.0f, "1:00", "wcześnie"}, {"en", true, 10.0f, "0:00", ""},
               {"EN", true, 9.5f, "0:50", "early"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.at));
    SettingData s;
    s.repeatTraining = 5;
    s.countdown = c.countdown;
    s.language = c.language;
    SaveSystem::SaveSettingData(s);
    Open("Level21");
    StartAttempt();
    auto* level = rt.activeScene()->FindComponent<Stopwatch>();
    ASSERT_NE(level, nullptr);
    level->time = c.at;
    Tap(Find("PressButton"));
    Frames(1);
    if (c.countdown) {
      EXPECT_EQ(TextOf("RoundResultCard/Value"), c.result);
      EXPECT_EQ(TextOf("RoundResultCard/Note"), c.note);
      EXPECT_EQ(Find("RoundResultCard/Note").ShownInHierarchy(), !c.note.empty());
    } else {
      EXPECT_EQ(TextOf("TopBar/RoundResult"), c.note.empty() ? c.result : c.result + " " + c.note);
    }
  }
  // A level without a word of its own shows its result alone.
  Settings(5, true);
  Open("Level2");
  StartAttempt();
  ui().EndRound(52, 1);
  Frames(1);
  EXPECT_EQ(TextOf("RoundResultCard/Value"), "0:52");
  EXPECT_FALSE(Find("RoundResultCard/Note").ShownInHierarchy());
}

}  // namespace
}  // namespace tav
