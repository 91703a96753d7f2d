// The end panel of a level: its one extra line under the result and what may fill it, its main
// and secondary controls, and how its controls take presses and keys.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levels/visual_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "ui/style.h"
#include "persistence/menu_data.h"
#include "persistence/achievements_data.h"

namespace tav {
namespace {

// A colour as its 8-bit channels, for comparing drawn colours.
struct Rgb {
  int r, g, b;
  explicit Rgb(Color c) : r(static_cast<int>(c.r * 255 + 0.5f)), g(static_cast<int>(c.g * 255 + 0.5f)), b(static_cast<int>(c.b * 255 + 0.5f)) {}
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }
};

class EndPanelTest : public ::testing::Test, public testing::SceneWorld {
 protected:
  EndPanelTest() : SceneWorld(27) {}
  void Settings(int repeat, bool countdown, const char* language = "en") {
    SettingData s;
    s.repeatTraining = repeat;
    s.countdown = countdown;
    s.language = std::string(language);
    SaveSystem::SaveSettingData(s);
  }
  // Opens Level2 and ends an attempt of five rounds at once, the target reached or missed.
  GameUI& EndAttempt(bool reached, const char* language = "en") {
    Settings(5, false, language);
    Open("Level2");
    Frames(1);
    GameUI& g = Get<GameUI>();
    g.achievementToReach = 45;
    g.attempt = Attempt(std::vector<std::int32_t>(5, reached ? 40 : 50));
    g.PrepareEnd(1);
    Frames(1);
    return g;
  }
  float Top(const std::string& path) {
    Placement p = ComputePlacement(Find(path));
    return p.toCanvas.Apply({0, p.size.y / 2}).y;
  }
  float Bottom(const std::string& path) {
    Placement p = ComputePlacement(Find(path));
    return p.toCanvas.Apply({0, -p.size.y / 2}).y;
  }
};

// Whatever the order of the offers, the line of the earliest kind shows; a line of the same kind
// replaces the one there, one of a later kind is turned away.
TEST_F(EndPanelTest, TheExtraLineShowsTheOfferOfTheEarliestKind) {
  using K = EndLineKind;
  struct Offer {
    K kind;
    const char* text;
    bool shows;
  };
  struct Case {
    const char* name;
    std::vector<Offer> offers;
    std::optional<K> kind;
    const char* text;
  } cases[] = {
      {"nothing offered", {}, std::nullopt, ""},
      {"one standing", {{K::Standing, "3rd of 12", true}}, K::Standing, "3rd of 12"},
      {"a new best over a standing",
       {{K::Standing, "3rd of 12", true}, {K::NewBest, "New best!", true}}, K::NewBest, "New best!"},
      {"a badge after a new best is turned away",
       {{K::NewBest, "New best!", true}, {K::Badge, "Badge", false}}, K::NewBest, "New best!"},
      {"the finale over all others, offered last",
       {{K::Standing, "s", true}, {K::Badge, "b", true}, {K::NewBest, "n", true}, {K::Finale, "All done", true}},
       K::Finale, "All done"},
      {"the finale first keeps its place",
       {{K::Finale, "All done", true}, {K::NewBest, "n", false}, {K::Standing, "s", false}}, K::Finale, "All done"},
      {"the same kind again replaces the text",
       {{K::Standing, "5th of 12", true}, {K::Standing, "4th of 12", true}}, K::Standing, "4th of 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameUI& g = EndAttempt(true);
    // The finale of a game not yet done is not in the way.
    ASSERT_FALSE(g.endLineKind());
    const float cardHeight = Find("EndPanel/Card").rect.size.y;
    for (const Offer& o : c.offers) EXPECT_EQ(g.OfferEndLine(o.kind, o.text), o.shows) << o.text;
    Frames(1);
    EXPECT_EQ(g.endLineKind(), c.kind);
    EXPECT_EQ(Shown("EndPanel/Card/EndLine"), c.kind.has_value());
    if (c.kind) {
      EXPECT_EQ(TextOf("EndPanel/Card/EndLine/Text"), c.text);
      // The line takes a row of its own: the card grows by it, and it lies under the result and
      // above the rounds, overlapping neither.
      EXPECT_GT(Find("EndPanel/Card").rect.size.y, cardHeight + 90);
      EXPECT_LT(Top("EndPanel/Card/EndLine"), Bottom("EndPanel/Card/EndPanelInfoText"));
      EXPECT_GT(Bottom("EndPanel/Card/EndLine"), Top("EndPanel/Card/RoundList"));
      EXPECT_GT(Bottom("EndPanel/Card/MenuButton"), Bottom("EndPanel/Card"));
    } else {
      EXPECT_EQ(Find("EndPanel/Card").rect.size.y, cardHeight);
    }
  }
}

// A retry starts with an empty slot: the line belonged to the attempt that earned it.
TEST_F(EndPanelTest, ARetryStartsWithAnEmptySlot) {
  GameUI& g = EndAttempt(true);
  ASSERT_TRUE(g.OfferEndLine(EndLineKind::NewBest, "New best!"));
  g.Retry();
  Frames(1);
  GameUI& again = Get<GameUI>();
  EXPECT_FALSE(again.endLineKind());
  EXPECT_FALSE(Find("EndPanel/Card/EndLine").shownSelf());
}

// The attempt whose pass makes every level done shows the finale in the extra line, in the
// player's language, over any other line; one that leaves a level undone, misses the target, or
// comes after the game was done already shows none.
TEST_F(EndPanelTest, TheAttemptThatCompletesEveryLevelShowsTheFinale) {
  std::vector<std::int32_t> allButThirteen, all;
  for (int id = 0; id < kLevelAmount; ++id) {
    all.push_back(id);
    if (id != 13) allButThirteen.push_back(id);
  }
  std::vector<std::int32_t> allButLast(all.begin(), all.end() - 1);
  struct Case {
    const char* name;
    std::vector<std::int32_t> doneBefore;
    int levelId;
    bool reached;
    const char* language;
    const char* finale;  // null: none
  } cases[] = {
      {"Level14 the last one missing, opened by an advert", allButThirteen, 13, true, "en", "All 26 levels completed!"},
      {"the last level, the others all done", allButLast, 25, true, "de", "Alle 26 Level geschafft!"},
      {"the last level with Level14 still undone", {0, 1, 2, 24}, 25, true, "en", nullptr},
      {"the missing level, its target missed", allButThirteen, 13, false, "en", nullptr},
      {"a replay after the game was done", all, 4, true, "en", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuData progress;
    progress.levelsDone = c.doneBefore;
    progress.levelsUnlocked = c.doneBefore;
    SaveSystem::SaveMenuData(progress);
    Settings(5, false, c.language);
    Open("Level2");
    Frames(1);
    GameUI& g = Get<GameUI>();
    g.achievementToReach = 45;
    g.attempt = Attempt(std::vector<std::int32_t>(5, c.reached ? 40 : 50));
    if (c.finale) g.OfferEndLine(EndLineKind::NewBest, "New best!");
    g.PrepareEnd(c.levelId);
    Frames(1);
    if (c.finale) {
      EXPECT_EQ(g.endLineKind(), EndLineKind::Finale);
      EXPECT_TRUE(Shown("EndPanel/Card/EndLine"));
      EXPECT_EQ(TextOf("EndPanel/Card/EndLine/Text"), c.finale);
    } else {
      EXPECT_FALSE(g.endLineKind());
      EXPECT_FALSE(Shown("EndPanel/Card/EndLine"));
    }
  }
}

// The last round's tap is a quick double tap: its second tap meets the end panel that the first
// one showed, and lands on Retry (or Next, or Menu). It does nothing, nor does a tap the frame
// after, nor a press begun within the end panel's first half second; a tap after it retries. The
// start panel after the retry waits the same, and the level's own target never does.
TEST_F(EndPanelTest, TheSecondTapOfADoubleTapOnTheLastRoundLeavesTheResultOnScreen) {
  for (const char* control : {"RetryButton", "NextButton", "MenuButton"}) {
    SCOPED_TRACE(control);
    Settings(3, false);
    SaveSystem::SaveMenuData(MenuData{{0, 1, 2}, {0}});
    Open("Level2");
    WaitUntilPressable(Find("StartPanel/Card/StartButton"));
    TapAtOnce(Find("StartPanel/Card/StartButton"));
    ColorChange& l = Get<ColorChange>();
    ASSERT_TRUE(l.running);
    for (int round = 0; round < 3; ++round) {
      while (!l.switched) rt.Step(kDt);
      Frames(20);
      // The level's target takes a tap at once, in the frame after the start panel went.
      TapAtOnce(Find("Play/Frame"));
      if (round < 2) rt.Step(kDt);
    }
    ASSERT_TRUE(Find("EndPanel").shownSelf());
    Object& button = Find(std::string("EndPanel/Card/") + control);
    TapAtOnce(button);
    TapAtOnce(button);
    // A press begun in the panel's first half second and released after it.
    Vec2 at = CanvasCentre(button);
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    Frames(static_cast<int>(0.4f / kDt));
    EXPECT_TRUE(rt.PressHeld(button));
    Frames(12);
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(kDt);
    rt.Step(kDt);
    EXPECT_EQ(rt.activeSceneName(), "Level2");
    EXPECT_TRUE(Find("EndPanel").shownSelf());
    EXPECT_EQ(SaveSystem::LoadAchievementsData().levelIds.size(), 1u) << "one attempt, kept";
    EXPECT_FALSE(rt.PressHeld(button));
    SaveSystem::SaveAchievementsData({});
    if (std::string(control) == "RetryButton") {
      Tap(button);
      rt.Step(kDt);
      ASSERT_TRUE(Find("StartPanel").shownSelf());
      // The start panel of the new attempt waits too: a tap at once does not start it.
      TapAtOnce(Find("StartPanel/Card/StartButton"));
      EXPECT_TRUE(Find("StartPanel").shownSelf());
      EXPECT_FALSE(Get<ColorChange>().running);
    }
  }
}

// After a pass that leaves Next open, Next is the filled main control and Retry the secondary
// one; after a miss, or a pass with no next level, the other way round.
TEST_F(EndPanelTest, TheMainControlIsNextAfterAPassAndRetryAfterAMiss) {
  struct Case {
    const char* name;
    int levelId;
    bool reached;
    MenuData before;
    const char* main;
  } cases[] = {
      {"a pass opens the next level", 1, true, {}, "NextButton"},
      {"a pass with the next level open already", 1, true, MenuData{{0, 1, 2}, {0, 1}}, "NextButton"},
      {"a miss", 1, false, {}, "RetryButton"},
      {"a miss with the next level open from before", 1, false, MenuData{{0, 1, 2}, {0, 1}}, "RetryButton"},
      {"a pass on the last level, which has no next", 25, true, MenuData{{0, 25}, {}}, "RetryButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSystem::SaveMenuData(c.before);
    Settings(5, false);
    Open("Level2");
    Frames(1);
    GameUI& g = Get<GameUI>();
    g.achievementToReach = 45;
    g.attempt = Attempt(std::vector<std::int32_t>(5, c.reached ? 40 : 50));
    g.PrepareEnd(c.levelId);
    Frames(1);
    const std::string main = c.main;
    const std::string other = main == "NextButton" ? "RetryButton" : "NextButton";
    Object& mainButton = Find("EndPanel/Card/" + main);
    EXPECT_EQ(g.mainEndButton(), &mainButton);
    EXPECT_EQ(Rgb(mainButton.image->color), Rgb(style::kPrimary));
    EXPECT_EQ(Rgb(Find("EndPanel/Card/" + main + "/Label").text->color), Rgb(style::kOnPrimary));
    EXPECT_EQ(Rgb(Find("EndPanel/Card/" + other).image->color), Rgb(style::kSecondary));
    EXPECT_EQ(Rgb(Find("EndPanel/Card/" + other + "/Label").text->color), Rgb(style::kOnSecondary));
  }
}

// Return on the end panel presses its main control, as a tap would: not in the panel's first
// half second, then once. Escape still leaves for the menu.
TEST_F(EndPanelTest, ReturnPressesTheMainControlOnceThePanelTakesPresses) {
  for (bool reached : {false, true}) {
    SCOPED_TRACE(reached ? "passed: Next" : "missed: Retry");
    SaveSystem::SaveMenuData({});
    GameUI& g = EndAttempt(reached);
    ASSERT_TRUE(Find("EndPanel").shownSelf());
    // Keys wait their quarter second after a dialog, the panel's controls half a second.
    for (int i = 0; i < static_cast<int>(0.45f / kDt); ++i) Key("Return");
    EXPECT_EQ(rt.activeSceneName(), "Level2");
    EXPECT_TRUE(Find("EndPanel").shownSelf());
    (void)g;
    Frames(6);
    Key("Return");
    rt.Step(kDt);
    if (reached) {
      EXPECT_EQ(rt.activeSceneName(), rt.IsBuilt("Level3") ? "Level3" : "Level2");
    } else {
      EXPECT_EQ(rt.activeSceneName(), "Level2");
      EXPECT_TRUE(Find("StartPanel").shownSelf()) << "a new attempt";
      EXPECT_FALSE(Find("EndPanel").shownSelf());
      // Return on the new start panel waits as well, then starts the round.
      Key("Return");
      EXPECT_TRUE(Find("StartPanel").shownSelf());
      Frames(static_cast<int>(0.5f / kDt));
      Key("Return");
      EXPECT_FALSE(Find("StartPanel").shownSelf());
    }
  }
}

TEST(AttemptRules, AllDoneNeedsEveryLevelInAnyOrder) {
  EXPECT_TRUE(Attempt::AllDone({2, 0, 1}, 3));
  EXPECT_TRUE(Attempt::AllDone({2, 0, 1, 1}, 3));
  EXPECT_FALSE(Attempt::AllDone({0, 1, 3}, 3));
  EXPECT_FALSE(Attempt::AllDone({}, 3));
  EXPECT_FALSE(Attempt::AllDone({}, 0));
}

}  // namespace
}  // namespace tav
