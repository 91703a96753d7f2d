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
#include "persistence/achievements_data.h"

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
  bool FailShown() { return Find("TopBar/Fail").ShownInHierarchy(); }
  // Inside the top bar, right of the title and the dots and left of the break control: over
  // nothing of the play area.
  bool InTopBar(const std::string& path) {
    Vec2 omin, omax, tmin, tmax, pmin, pmax, dmin, dmax, bmin, bmax, hmin, hmax;
    Bounds(Find(path), omin, omax);
    Bounds(Find("TopBar"), tmin, tmax);
    Bounds(Find("Play"), pmin, pmax);
    Bounds(Find("TopBar/RoundDots"), dmin, dmax);
    Bounds(Find("TopBar/BreakButton"), bmin, bmax);
    Bounds(Find("TopBar/Title"), hmin, hmax);
    return omin.y >= tmin.y && omax.y <= tmax.y && omin.y >= pmax.y && omin.x > dmax.x && omin.x > hmax.x &&
           omax.x < bmin.x;
  }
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

TEST_F(RoundFeedbackTest, EachResultShowsForTheNextCountdownAndAFailInTheTopBarForItsNotice) {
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

  // The fail's penalty stands in the top bar for the notice, the play area stays in view; the
  // card takes the penalty over the countdown's veil.
  ui().Fail(100, 1);
  Frames(1);
  EXPECT_TRUE(FailShown());
  EXPECT_EQ(TextOf("TopBar/Fail/Text"), "\u2716 +1:00");
  EXPECT_TRUE(InTopBar("TopBar/Fail"));
  int noticeFrames = 0;
  while (ui().attempt.failActive() && noticeFrames < 200) {
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(FailShown());
    Frames(1);
    ++noticeFrames;
  }
  EXPECT_GE(noticeFrames, 59);
  EXPECT_FALSE(FailShown());
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(TextOf("RoundResultCard/Value"), "\u2716 +1:00");
  EXPECT_EQ(Find("RoundResultCard/Value").text->color, style::kDangerText);
  EXPECT_TRUE(CardStaysForTheCountdown());
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(BarShown()) << "the top bar's place is for a run without countdown";
}

TEST_F(RoundFeedbackTest, WithoutTheCountdownTheResultStaysInTheTopBarBesideTheDots) {
  Settings(5, false);
  Open("Level2");
  StartAttempt();
  ui().EndRound(52, 1);
  Frames(1);
  EXPECT_TRUE(BarShown());
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(TextOf("TopBar/RoundResult"), "0:52");
  EXPECT_GE(Find("TopBar/RoundResult").text->fontSize, style::kHeading) << "larger than a label";
  EXPECT_TRUE(InTopBar("TopBar/RoundResult"));
  EXPECT_TRUE(Get<TimedLevel>().running) << "the next round runs meanwhile";
  // It stays while the next round runs, until the next result takes its place.
  Frames(180);
  EXPECT_TRUE(BarShown());
  ui().EndRound(30, 1);
  Frames(1);
  EXPECT_EQ(TextOf("TopBar/RoundResult"), "0:30");

  // A fail's notice takes the slot for its second, then the penalty stays as the result.
  ui().Fail(100, 1);
  Frames(1);
  EXPECT_EQ(TextOf("TopBar/Fail/Text"), "\u2716 +1:00");
  while (ui().attempt.failActive()) {
    EXPECT_TRUE(FailShown());
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(CardShown());
    Frames(1);
  }
  Frames(1);
  EXPECT_FALSE(FailShown());
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(TextOf("TopBar/RoundResult"), "\u2716 +1:00");
  EXPECT_EQ(Find("TopBar/RoundResult").text->color, style::kDangerText);
}

TEST_F(RoundFeedbackTest, DotsShowEachRoundAgainstTheTargetAndTheEndPanelListsThem) {
  Settings(4, true);
  Open("Level2");  // the target is 0:45
  EXPECT_EQ(DotColours().size(), 4u);
  StartAttempt();
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kPrimary, style::kCover, style::kCover, style::kCover}));
  ui().Fail(100, 1);
  Frames(1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kDangerText, style::kPrimary, style::kCover, style::kCover}));
  while (ui().attempt.failActive() || Find("Countdown").shownSelf()) Frames(1);
  ui().EndRound(40, 1);
  while (Find("Countdown").shownSelf()) Frames(1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kDangerText, style::kSuccess, style::kPrimary, style::kCover}));
  ui().EndRound(46, 1);  // over the target by a hundredth
  while (Find("Countdown").shownSelf()) Frames(1);
  ui().EndRound(45, 1);  // the target itself is reached
  Frames(1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{style::kDangerText, style::kSuccess, style::kDangerText, style::kSuccess}));
  ASSERT_TRUE(Find("EndPanel").shownSelf());
  EXPECT_FALSE(CardShown()) << "the end panel speaks for the last round";
  // The Part's own result text stays the average alone; the rounds stand apart.
  EXPECT_EQ(TextOf("EndPanel/Card/EndPanelInfoText"), "0:57");
  EXPECT_EQ(TextOf("EndPanel/Card/RoundList"), "\u2716 1:00 \u00b7 0:40 \u00b7 0:46 \u00b7 0:45");
  AchievementsData history = SaveSystem::LoadAchievementsData();
  EXPECT_EQ(history.achievementsSortingIds, std::vector<std::int32_t>{57});
}

TEST_F(RoundFeedbackTest, TwentyRoundsOfDotsKeepToTheTitlesColumn) {
  Settings(20, true);
  Open("Level2");
  Vec2 dmin, dmax, rmin, rmax;
  for (const auto& d : Find("TopBar/RoundDots").children()) {
    Bounds(*d, dmin, dmax);
    Bounds(Find("TopBar/RoundResult"), rmin, rmax);
    EXPECT_LT(dmax.x, rmin.x) << d->name << " runs into the result's slot";
  }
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
      EXPECT_EQ(TextOf("TopBar/RoundResult"), c.note.empty() ? c.result : c.result + "\n" + c.note);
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
