// The end panel of a level: its one extra line under the result and what may fill it, its main
// and secondary controls, and how its controls take presses and keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"

namespace tav {
namespace {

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

}  // namespace
}  // namespace tav
